#pragma once
// A shape that draws one of the primitives drawings are made of (a filled rectangle, a
// filled ellipse, a zigzag line, a line of text) in its own style through the scaled
// context, for the rendering tests and the rendering benchmark.
#include "common/context/Sdc.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/styles/ksFill.h"
#include <string>

class SceneShape : public kShape
{
public:
    enum Kind { kBox, kRound, kZigzag, kLabel };

    SceneShape(Kind kind, const SRect& box, COLORREF line, COLORREF fill, WORD width = 0, std::string text = {})
        : m_kind(kind), m_box(box), m_text(std::move(text))
    {
        m_style.SetLineColor(line);
        m_style.SetLineWidth(width);
        m_style.SetFill(fill, fill == kNoFill ? ksFill::kPatternNone : ksFill::kPatternSolid);
    }
    static constexpr COLORREF kNoFill = 0xFFFFFFFF;

    void Draw(Sdc& dc) override
    {
        ScopedStyle scope(dc, m_style);
        switch (m_kind) {
        case kBox:
            dc.Rectangle(m_box);
            break;
        case kRound:
            dc.Ellipse(m_box);
            break;
        case kZigzag: {
            const int step = (m_box.right - m_box.left) / 4;
            const SPoint points[] = {SPoint(m_box.left, m_box.bottom), SPoint(m_box.left + step, m_box.top),
                                     SPoint(m_box.left + 2 * step, m_box.bottom),
                                     SPoint(m_box.left + 3 * step, m_box.top), SPoint(m_box.right, m_box.bottom)};
            dc.Polyline(points, 5);
            break;
        }
        case kLabel:
            dc.TextOut(m_box.left, m_box.top, m_text);
            break;
        }
    }
    void GetBounds(SRect& bounds) const override { bounds = m_box; }
    void MoveBy(const SSize& offset) override { m_box.Offset(offset); }
    kShape* Clone() const override
    {
        auto* copy = new SceneShape(m_kind, m_box, 0, kNoFill, 0, m_text);
        copy->GetStyle().CopyFrom(m_style);
        return copy;
    }

private:
    Kind m_kind;
    SRect m_box;
    std::string m_text;
};
