// Text in the window's paints: every kind of text a scene holds (text boxes upright and
// turned, a callout, a street's name, a dimension line, a tape's labels) is laid out once
// and kept, so that a repaint asks the font system nothing until a text, its style, the
// zoom or the device changes.
#include "common/application/kEnvironment.h"
#include "common/editor/kDrawingIntWnd.h"
#include "common/application/UnitRatios.h"
#include "common/figures/olArc.h"
#include "common/figures/olLn.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnTp.h"
#include "common/streets/kStrt.h"
#include "common/styles/ksText.h"
#include "platform/gdi/GdiFont.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "common/application/CommandIds.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// 1 in = 20 ft at 24 units a foot.
const kScale kTextScene(kPaperInch, kWorldFoot, 20.0, 24);

class kDrawingIntWndTextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Fonts an earlier test in this process kept may already hold this test's texts:
        // start with none kept, so that what a paint measures is this test's own.
        GdiFont::ForgetKept();
        m_drawing = std::make_unique<kDrawing>("Drawing", kTextScene, ModuleEnvironment());
        kLayer* streets = m_drawing->AddLayerByName(kLayer::kStreetsName);
        kLayer* symbols = m_drawing->AddLayerByName(kLayer::kSymbolsName);
        auto* street = new kStrt(SPoint(-2400, -900), SPoint(2400, -900), kTextScene, m_drawing->Environment().Settings(), 2,
                                 240, 1, 96);
        streets->AddShape(street, false);
        kCmdRecord name(nullptr, "SETNAME");
        name.m_strArg2 = "Main St";
        ASSERT_NE(m_drawing->ExecuteOnPath(name, {DWORD(streets->GetId()), DWORD(street->GetId())}), 0);

        kFontRec font;
        font.lfHeight = -240;
        font.SetFaceName("Arial");
        const ksText style(font, Sdc::kAlignCentre, Sdc::kAlignMiddle, RGB(0, 0, 0), kNoColor, 3);
        m_box = new kCfTxt(style, SRect(-2000, 1200, -400, 400), 0.0);
        m_box->GetStyle().FindText()->SetText("Vehicle 1 northbound at 35 mph");
        symbols->AddShape(m_box, false);
        auto* turned = new kCfTxt(style, SRect(200, 1200, 1800, 400), 0.5);
        turned->GetStyle().FindText()->SetText("Point of rest");
        symbols->AddShape(turned, false);
        symbols->AddShape(new kCallout(SPoint(0, 0), SPoint(600, 600), "Skid marks"), false);
        symbols->AddShape(new kLnDimLine(new olLn(SPoint(-2000, -300), SPoint(1500, -300))), false);
        symbols->AddShape(new kLnTp(olArc(SPoint(-2000, 200), SPoint(1000, 200), olArc::kStraight, SPoint(0, 0)),
                                   m_drawing->Environment().Settings()),
                          false);

        m_parent.resize(420, 320);
        m_window = new kDrawingIntWnd(ModuleEnvironment());
        ASSERT_TRUE(m_window->Create(nullptr, "Drawing", 0, QRect(0, 0, 400, 300), &m_parent, 1));
        m_parent.show();
        m_window->GetContext()->SetDrawing(m_drawing.get());
        m_window->GetSdc().SetScale(m_drawing->GetScale(), 1.0);
        m_window->SetCurrentLayer(kLayer::kSymbolsName);
        Command(kCmdIdZoomToFit);
        QApplication::processEvents();
    }

    void Command(UINT id) { SendWndMessage(m_window, WM_COMMAND, id, 0); }

    // The whole window painted again, as after being uncovered.
    QImage Paint()
    {
        const RECT client{0, 0, m_window->viewport()->width(), m_window->viewport()->height()};
        m_window->InvalidateRect(client, true);
        m_window->viewport()->repaint();
        return m_window->BackBuffer().copy();
    }

    // How often the font system is asked to measure during a full paint.
    std::uint64_t MeasuredByPaint()
    {
        const std::uint64_t before = GdiFont::Measurements();
        Paint();
        return GdiFont::Measurements() - before;
    }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    std::unique_ptr<kDrawing> m_drawing;
    kCfTxt* m_box = nullptr;
    QWidget m_parent;
    kDrawingIntWnd* m_window = nullptr;
};

} // namespace

TEST_F(kDrawingIntWndTextTest, ASecondPaintMeasuresNoText)
{
    const QImage first = Paint();
    SaveScreenshot(m_parent, "kDrawingIntWnd_texts");
    EXPECT_EQ(MeasuredByPaint(), 0u);
    // And draws the same.
    EXPECT_EQ(Paint(), first);
}

TEST_F(kDrawingIntWndTextTest, ATextIsMeasuredAgainWhenItsTextStyleOrZoomChanges)
{
    const struct
    {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"the text", [&] { m_box->GetStyle().FindText()->SetText("Vehicle 2 southbound at 25 mph"); }},
        {"the style",
         [&] {
             kFontRec font = m_box->GetStyle().FindText()->Font();
             font.lfHeight = -300;
             m_box->GetStyle().FindText()->SetFont(font);
         }},
        {"the zoom", [&] { Command(kCmdIdZoomIn); }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        Paint();
        change.apply();
        EXPECT_GT(MeasuredByPaint(), 0u);
        // Kept again from then on.
        EXPECT_EQ(MeasuredByPaint(), 0u);
    }
}
