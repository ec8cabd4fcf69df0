// In the editor every kind of shape of a layer that is not the current one draws grey, as
// the drawing's colour mode asks; the current layer keeps its colours, and the layer of the
// field measurements is never greyed.
#include "MeasureTestSupport.h"
#include "ToolDragWorld.h"

#include "common/figures/olLn.h"
#include "common/model/kStationLn.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kLnWrap.h"

#include <gtest/gtest.h>

namespace {

class kDrawingInactiveLayersTest : public ToolDragWorld
{
protected:
    // The picture of the whole drawing as the editor paints it.
    QImage Painted()
    {
        m_image.fill(Qt::white);
        SRect all(-10000, 10000, 10000, -10000);
        m_drawing->DrawClippedPasses(*m_sheet, all, true);
        return Picture();
    }
    static kStationLn* StationLine(const SPoint& zero)
    {
        auto* line = new kStationLn;
        line->m_zeroPoint = zero;
        line->m_nForwardLength = 400;
        line->m_nBackLength = 50;
        line->m_cForwardLetter = 'E';
        line->m_nIncrement = 100;
        return line;
    }
    // Pixels that are not white: how many, and how many of them are not grey.
    static std::pair<int, int> Coloured(const QImage& image, const QRect& area)
    {
        int drawn = 0, coloured = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c == Qt::white)
                    continue;
                ++drawn;
                // Grey of the inactive layers: equal parts, never black.
                if (c.red() != c.green() || c.green() != c.blue() || c.red() < 0x60)
                    ++coloured;
            }
        }
        return {drawn, coloured};
    }
};

} // namespace

TEST_F(kDrawingInactiveLayersTest, EveryShapeOfAnInactiveLayerDrawsGrey)
{
    kLayer* sketch = m_drawing->AddLayerByName("Sketch");
    sketch->AddShape(new kCfWrap(SRect(-400, 400, -100, 100)), false);
    sketch->AddShape(new kLnWrap(new olLn(SPoint(-400, -100), SPoint(-100, -400))), false);
    sketch->AddShape(new kTrigBase(SPoint(100, 400), SPoint(400, 400)), false);
    sketch->AddShape(StationLine(SPoint(100, -200)), false);
    m_drawing->AddLayerByName("Field Measurements")->AddShape(StationLine(SPoint(100, -700)), false);
    // Device areas: the sketch's shapes above the field measurements' line.
    SRect sketchArea(-420, 420, 560, -280);
    SRect fieldArea(-420, -650, 560, -760);
    m_sheet->LPtoDPRect(sketchArea);
    m_sheet->LPtoDPRect(fieldArea);
    const QRect sketchRect = QRect(QPoint(sketchArea.left, sketchArea.top), QPoint(sketchArea.right, sketchArea.bottom)).normalized();
    const QRect fieldRect = QRect(QPoint(fieldArea.left, fieldArea.top), QPoint(fieldArea.right, fieldArea.bottom)).normalized();

    const QImage inactive = Painted();
    const auto [drawn, coloured] = Coloured(inactive, sketchRect);
    EXPECT_GT(drawn, 200) << "the inactive layer's shapes are drawn";
    EXPECT_EQ(coloured, 0) << "an inactive layer's shape keeps its colour";
    EXPECT_GT(Coloured(inactive, fieldRect).second, 0) << "the field measurements are never grey";
    if (HasFailure())
        inactive.save("kDrawingInactiveLayers_inactive.png");

    // Made current, the same shapes show their colours.
    m_drawing->SetCurrentLayerByName("Sketch", *m_context);
    const QImage active = Painted();
    EXPECT_GT(Coloured(active, sketchRect).second, 100);
}
