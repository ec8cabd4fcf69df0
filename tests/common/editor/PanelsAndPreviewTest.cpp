#include "common/editor/CShapePreview.h"
#include "common/editor/CStaticLink.h"
#include "common/editor/kHelpPanelWnd.h"
#include "common/figures/olLn.h"
#include "common/application/UnitRatios.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/streets/kFrStrp.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QFontMetrics>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

const kScale kPreviewScale(kPaperInch, kWorldFoot, 20.0, 24);

// A drawing whose drawn bounds grow once it has been drawn (as a text laid out while it is
// drawn would), counting how often it is asked.
class GrowingDrawing : public kDrawing
{
public:
    GrowingDrawing() : kDrawing("Drawing", kPreviewScale, ModuleEnvironment()) {}
    void GetBoundsWithHandles(SRect& bounds, Sdc&, bool withHandles) override
    {
        ++asked;
        bounds = withHandles ? before : after;
    }
    SRect before;
    SRect after;
    int asked = 0;
};

// The box around the pixels that are not the background.
QRect Drawn(const QImage& image)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                box |= QRect(x, y, 1, 1);
    return box;
}

} // namespace

TEST(CShapePreview, FitsTheDrawnBoundsAndRefitsOnceWhenTheyGrow)
{
    ScreenAt96Dpi screen;
    SettingsWorld settings;
    GrowingDrawing drawing;
    kLayer* layer = drawing.AddLayerByName("Layer1");
    // A stripe across the grown bounds.
    layer->AddShape(new kFrStrp(new olLn(SPoint(-2000, 0), SPoint(2000, 0))), false);
    drawing.before = SRect(-500, 300, 500, -300);
    drawing.after = SRect(-2000, 300, 2000, -300);
    CShapePreview preview;
    preview.resize(200, 100);
    preview.m_pDrawing = &drawing;
    preview.show();
    const QImage image = preview.grab().toImage();
    EXPECT_EQ(drawing.asked, 2); // the bounds to fit, then those drawn; no third time
    // Fitted to the grown bounds: the stripe ends the margin from the sides.
    const QRect drawn = Drawn(image);
    EXPECT_NEAR(drawn.left(), 10, 2);
    EXPECT_NEAR(drawn.right(), 189, 2);
    SaveScreenshot(preview, "CShapePreview_refit");

    // Bounds that do not change are fitted once.
    drawing.asked = 0;
    drawing.before = drawing.after;
    preview.grab();
    EXPECT_EQ(drawing.asked, 2);

    // A fixed centre is kept in the middle, not fitted.
    preview.SetCenter(SPoint(2000, 0));
    const QRect centred = Drawn(preview.grab().toImage());
    EXPECT_LE(centred.right(), 101);
    EXPECT_GT(centred.left(), -1);
}

TEST(CShapePreview, AnEmptyDrawingIsCentredOnItsOrigin)
{
    ScreenAt96Dpi screen;
    SettingsWorld settings;
    GrowingDrawing drawing; // reports no bounds at all
    kLayer* layer = drawing.AddLayerByName("Layer1");
    layer->AddShape(new kFrStrp(new olLn(SPoint(0, -30), SPoint(0, 30))), false);
    CShapePreview preview;
    preview.resize(120, 80);
    preview.m_pDrawing = &drawing;
    preview.m_background = 0x00FFFF;
    const QImage image = preview.grab().toImage();
    const QRect drawn = Drawn(image.convertToFormat(QImage::Format_RGB32));
    // Yellow everywhere but the stripe through the middle.
    EXPECT_EQ(image.pixel(2, 2) & 0xFFFFFF, 0xFFFF00u);
    int stripe = 0;
    for (int x = 0; x < image.width(); ++x)
        if ((image.pixel(x, 40) & 0xFFFFFF) != 0xFFFF00)
            stripe += std::abs(x - 60) <= 2 ? 1 : 100;
    EXPECT_GT(stripe, 0);
    EXPECT_LT(stripe, 100);
    (void)drawn;
}

TEST(kHelpPanelWnd, FitsItsTextFromWhereThePalettePlacedIt)
{
    ScreenAt96Dpi screen;
    SettingsWorld settings;
    TestEnvironment environment;
    kHelpPanelWnd panel;
    ASSERT_TRUE(panel.Create(environment.Settings()));
    const QFontMetrics metrics(panel.GetFont());
    const int border = kHelpPanelWnd::kBorder;

    // Blank lines and carriage returns go.
    panel.setGeometry(300, 300, 200, 200);
    panel.SetWindowText("a\r\n\r\nb");
    EXPECT_EQ(panel.GetLines(), (std::vector<std::string>{"a", "b"}));

    // One short paragraph: the left edge and the top stay, the height shrinks to the text's.
    panel.setGeometry(300, 300, 200, 200);
    panel.SetWindowText("Street");
    const int line = metrics.boundingRect(QRect(0, 0, 194, 1000), Qt::TextWordWrap, "Street").height();
    EXPECT_EQ(panel.geometry(), QRect(300, 300, 200, line + 6).adjusted(-border, -border, border, border));

    // A long paragraph in a flat panel grows left in steps of 25 while the left edge is
    // at least 10, at most 24 times, then upward.
    const std::string words = "Drag a street onto the drawing and drop it where the lanes should run; "
                              "the streets cut each other where they meet.";
    panel.setGeometry(60, 500, 100, 10);
    panel.SetWindowText(words);
    // 60 -> 35 -> 10 -> -15: three steps, then up.
    EXPECT_EQ(panel.geometry().left(), -15 - border);
    EXPECT_EQ(panel.geometry().bottom() + 1, 510 + border);
    EXPECT_GT(panel.geometry().height(), 10);
    panel.setGeometry(2000, 500, 100, 10);
    panel.SetWindowText(words);
    EXPECT_EQ(panel.geometry().left(), 2000 - 24 * 25 - border);

    // Several lines: right and bottom kept, up and left by the widest line.
    panel.setGeometry(300, 300, 40, 40);
    panel.SetWindowText("Line one\nA much longer second line");
    const int widest = metrics.horizontalAdvance("A much longer second line");
    const int gap = panel.GetParagraphGap();
    EXPECT_EQ(panel.geometry().left(), 340 - widest - 6 - border);
    EXPECT_EQ(panel.geometry().top(), 340 - gap - 2 * metrics.height() - 6 - border);
    EXPECT_EQ(panel.geometry().right() + 1, 340 + border);
    // ... never left of 0.
    panel.setGeometry(10, 300, 40, 40);
    panel.SetWindowText("Line one\nA much longer second line");
    EXPECT_EQ(panel.geometry().left(), -border);
    panel.Show();
    EXPECT_TRUE(panel.IsShown());
    EXPECT_FALSE(panel.isActiveWindow());
    SaveScreenshot(panel, "kHelpPanelWnd_lines");
    panel.Hide();
    EXPECT_FALSE(panel.IsShown());
}

TEST(CStaticLink, OpensOnlyWebAddressesAndTurnsPurpleOnceOpened)
{
    std::vector<std::string> opened;
    int beeps = 0;
    const CStaticLink::Opener opener = [&](const std::string& address) {
        opened.push_back(address);
        return address.find("fail") == std::string::npos;
    };
    const auto beeper = [&] { ++beeps; };
    CStaticLink link;
    link.SetOpener(opener);
    link.SetBeeper(beeper);
    link.setText("https://example.com/help");
    link.resize(200, 20);
    link.show();
    EXPECT_EQ(link.TextColor(), CStaticLink::kLinkColor);
    EXPECT_TRUE(link.font().underline());
    QTest::mouseClick(&link, Qt::LeftButton);
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/help"});
    EXPECT_EQ(link.TextColor(), CStaticLink::kVisitedColor);

    // Anything but a web address beeps and is never handed on; a failed open beeps too.
    for (const char* target : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)", "mailto:a@b.c",
                               "http://fail.example.com"}) {
        CStaticLink other;
        other.SetOpener(opener);
        other.SetBeeper(beeper);
        other.m_link = target;
        EXPECT_FALSE(other.OpenLink()) << target;
        EXPECT_EQ(other.TextColor(), CStaticLink::kLinkColor) << target;
    }
    EXPECT_EQ(beeps, 5);

    // A picture static keeps its own look.
    QWidget dialog;
    DialogResource resource;
    resource.id = 9303;
    resource.cx = 100;
    resource.cy = 40;
    resource.items = {{1020, "LTEXT", 5, 5, 60, 10, 0x50000003, "www"}, {1021, "LTEXT", 5, 20, 60, 10, 0x50000000, "www"}};
    CDialogTemplate::Create(resource, dialog);
    auto* icon = new CStaticLink;
    ASSERT_TRUE(icon->SubclassDlgItem(1020, &dialog));
    EXPECT_FALSE(icon->font().underline());
    auto* text = new CStaticLink;
    ASSERT_TRUE(text->SubclassDlgItem(1021, &dialog));
    EXPECT_TRUE(text->font().underline());
    EXPECT_EQ(text->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    EXPECT_EQ(opened.size(), 2u); // only the failing web address went out
}
