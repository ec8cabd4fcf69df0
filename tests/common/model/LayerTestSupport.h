#pragma once
// Shapes and a recording drawing context for the layer and drawing tests.
#include "ShapeTestSupport.h"

#include "common/context/Sdc.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "tests/common/context/SdcTestSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// A vertical stroke at x, 10 units long: Draw puts it at y 0 in the shape's own style,
// the overlay at y 20 in its own style, the drag image at y 40 in whatever the caller
// selected.
class StrokeShape : public kShape
{
public:
    static constexpr int kDrawY = 0;
    static constexpr int kOverlayY = 20;
    static constexpr int kDragY = 40;

    explicit StrokeShape(int x, COLORREF color = RGB(255, 0, 0)) : m_x(x) { m_style.SetLineColor(color); }

    void Draw(Sdc& dc) override { Stroke(dc, kDrawY, true); }
    void DrawOverlay(Sdc& dc) override { Stroke(dc, kOverlayY, true); }
    void DrawDragImage(Sdc& dc) override { Stroke(dc, kDragY, false); }
    void GetBounds(SRect& bounds) const override { bounds = SRect(m_x, 10, m_x + 1, 0); }
    double Distance(const SPoint& p) const override { return std::abs(p.x - m_x) + std::max(0, p.y - 10); }
    void MoveBy(const SSize& offset) override { m_x += offset.dx; }
    kShape* Clone() const override
    {
        auto* copy = new StrokeShape(m_x);
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }

    int m_x;

private:
    void Stroke(Sdc& dc, int y, bool ownStyle)
    {
        std::unique_ptr<ScopedStyle> scope;
        if (ownStyle)
            scope = std::make_unique<ScopedStyle>(dc, m_style);
        dc.MoveToXY(m_x, y);
        dc.LineToXY(m_x, y + 10);
    }
};

// One stroke as the recording context saw it: where it ended and the colour and raster
// operation it was drawn with.
struct DrawnStroke {
    int x;
    int y;
    COLORREF color;
    int rop;
    bool operator==(const DrawnStroke&) const = default;
};

inline void PrintTo(const DrawnStroke& s, std::ostream* os)
{
    *os << "(" << s.x << ", " << s.y << ", 0x" << std::hex << s.color << std::dec << ", rop " << s.rop << ")";
}

inline std::vector<int> StrokeXs(const std::vector<DrawnStroke>& strokes)
{
    std::vector<int> xs;
    for (const DrawnStroke& s : strokes)
        xs.push_back(s.x);
    return xs;
}

// A recording context with a US scale at zoom 1 and its own settings world.
class RecordingDrawingTest : public ScaledSdcTest
{
protected:
    // Every line drawn since the last look, with the pen colour and raster operation in
    // force when it was drawn.
    std::vector<DrawnStroke> Strokes()
    {
        std::vector<DrawnStroke> strokes;
        unsigned color = 0;
        int rop = R2_COPYPEN;
        for (const std::string& line : Lines()) {
            int style = 0, width = 0, x = 0, y = 0;
            if (std::sscanf(line.c_str(), "SelectObject(pen %d %d 0x%x)", &style, &width, &color) == 3)
                continue;
            if (std::sscanf(line.c_str(), "SetROP2(%d)", &rop) == 1)
                continue;
            if (std::sscanf(line.c_str(), "LineTo(%d,%d)", &x, &y) == 2)
                strokes.push_back({x, y, color & 0xFFFFFF, rop});
        }
        Recorder().Clear();
        return strokes;
    }
};

// The layers' names in list order.
inline std::vector<std::string> LayerNames(kDrawing& drawing)
{
    std::vector<std::string> names;
    drawing.GetLayerNames(names);
    return names;
}
