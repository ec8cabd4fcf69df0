// What the text bars share, on a bar made of the line text bar's template: the size field
// read as points or as a length, stepped by its spinner; bold, italic and underline; the
// text colour list. Each edit one "Set Font" or "Set Color" step; what does not read
// sends nothing.
#include "PropertyBarTestSupport.h"
#include "common/application/kEnvironment.h"
#include "common/editor/CBarConstructors.h"

#include "common/application/kSettings.h"
#include "common/bars/CTextBar.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QLineEdit>

namespace {

// The text bar rules alone: the size field and spinner, the colour list and the font
// buttons of template 7102.
class RulesBar : public CTextBar
{
public:
    RulesBar(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path, kIntContext* context,
             QWidget* host)
        : CTextBar(7102, document, drawingName, path, context, host)
    {
    }

protected:
    bool OnInitDialog() override
    {
        CreateSizeSpinner();
        return AttachLists({{kTextColorId, ListValue::TextColor, false, false}}) &&
               CreateToolBar(210, {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline},
                             {kCmdIdBold, kCmdIdItalic, kCmdIdUnderline}) &&
               SizeSpinner() && AttachMore(5101) && (LayOutRightEnd(SizeSpinner()->y(), {MoreButton()}), true) &&
               (OnDrawingChanged(), true);
    }
    void OnDrawingChanged() override { ReloadText(); }
};

const std::string kSizeMessage =
    "Enter the font size in inches, centimeters or points. \n\nExamples:\n\n\t14 in\n\t33 cm\n\t8 Pts";

class CTextBarTest : public PropertyBarWorld
{
protected:
    void SetUp() override
    {
        PropertyBarWorld::SetUp();
        // The program's bars, but the rules bar for closed shapes, through the context.
        m_bars.Set(kCfWrap::kShapeBarId, &CPropertyBar::Construct<RulesBar>);
        m_settings.Environment().Provide(&m_bars);
    }
    void TearDown() override
    {
        m_settings.Environment().Provide<CBarConstructors>(nullptr);
        PropertyBarWorld::TearDown();
    }
    // A rectangle whose text has the font, and its bar.
    RulesBar* Make(const kFontRec& font)
    {
        auto* shape = new kCfWrap(SRect(0, 1000, 2000, 0));
        shape->GetStyle().GetOrAddText(font, 0, 0)->SetFont(font);
        m_id = Add(shape);
        return Select<RulesBar>(m_id);
    }
    kFontRec Font()
    {
        kFontRec font;
        m_drawing->GetPathTextStyle(Path(m_id))->GetFont(font);
        return font;
    }
    QLineEdit* SizeField(RulesBar& bar) { return qobject_cast<QLineEdit*>(bar.Item(CTextBar::kSizeId)); }
    // A click on the upper or lower half of the spinner.
    static void ClickSpinner(kSpinnerWnd& spinner, bool up)
    {
        const QPoint at(spinner.width() / 2, up ? spinner.height() / 4 : spinner.height() * 3 / 4);
        QTest::mousePress(&spinner, Qt::LeftButton, {}, at);
        QTest::mouseRelease(&spinner, Qt::LeftButton, {}, at);
    }

    int m_id = 0;

    CBarConstructors m_bars{*kEnvironment::Module().Find<CBarConstructors>()};
};

TEST_F(CTextBarTest, TheSizeReadsAsPointsOrALengthAndStepsByItsSpinner)
{
    enum class Act { Type, Up, Down };
    const struct
    {
        bool metric;
        const char* typed;
        Act act;
        int height; // 0: nothing sent
        const char* shown;
    } cases[] = {
        {false, "12 pts", Act::Type, -240, "12 Pts"},
        {false, "12 Pt", Act::Type, -240, "12 Pts"},
        {false, "12 POINT", Act::Type, -240, "12 Pts"},
        {false, "3 pts", Act::Type, -80, "4 Pts"},
        {false, "4 Pts", Act::Down, -80, "4 Pts"},
        {false, "10 Pts", Act::Up, -220, "11 Pts"},
        {false, "10 Pts", Act::Down, -180, "9 Pts"},
        // Bare numbers: inches, or centimetres for a metric user, scaled with the drawing.
        {false, "14", Act::Type, 117, "1' 2\""},
        {true, "14", Act::Type, 46, "14 cm"},
        {false, "0", Act::Type, 1, "0.1\""},
        {false, "2 in", Act::Up, 25, "3\""},
        // What does not read: no number is no size, not the smallest one.
        {false, "1e999 in", Act::Type, 0, "1e999 in"},
        {false, "1e999 in", Act::Up, 0, "1e999 in"},
        {false, "big", Act::Type, 0, "big"},
        {true, "in", Act::Type, 0, "in"},
        {false, "big in", Act::Up, 0, "big in"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + (c.metric ? " metric" : " US"));
        m_settings.Store().WriteInt("WorldSettings", "UnitType", c.metric ? 1 : 0);
        m_messages.messages.clear();
        kFontRec start;
        start.lfHeight = -200;
        RulesBar* bar = Make(start);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(SizeField(*bar)->text(), "10 Pts");
        const std::vector<BYTE> before = Bytes();
        const int steps = Steps();
        QLineEdit* field = SizeField(*bar);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, c.typed);
        // Enter commits nothing.
        QTest::keyClick(field, Qt::Key_Return);
        EXPECT_EQ(Steps(), steps);
        if (c.act == Act::Type)
            bar->List(CTextBar::kTextColorId)->setFocus();
        else
            ClickSpinner(*bar->SizeSpinner(), c.act == Act::Up);
        QApplication::processEvents();
        if (c.height != 0) {
            EXPECT_EQ(Font().lfHeight, c.height);
        } else {
            EXPECT_EQ(Bytes(), before);
            EXPECT_EQ(Steps(), steps);
        }
        EXPECT_EQ(field->text().toStdString(), c.shown);
        const bool refused = c.height == 0;
        if (refused && c.act == Act::Type) {
            // The field's check names the form and takes the focus back.
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, kSizeMessage);
            EXPECT_TRUE(field->hasFocus());
        } else if (refused) {
            // A spinner step says nothing itself; the focus leaves for the colour list, so
            // the field's own check speaks and takes the focus back.
            ASSERT_EQ(m_messages.messages.size(), 1u);
            EXPECT_EQ(m_messages.messages[0].text, kSizeMessage);
            EXPECT_TRUE(field->hasFocus());
        } else {
            EXPECT_TRUE(m_messages.messages.empty());
            EXPECT_EQ(Steps(), steps + 1);
            EXPECT_EQ(UndoText(), "Undo Set Font");
            Undo();
            EXPECT_EQ(Bytes(), before);
            EXPECT_EQ(field->text(), "10 Pts");
        }
        field->setText("10 Pts");
        bar->List(CTextBar::kTextColorId)->setFocus();
        EXPECT_EQ(Bytes(), before);
        m_messages.messages.clear();
    }
}

TEST_F(CTextBarTest, FontButtonsSwitchOnePropertyAndShowTheFont)
{
    kFontRec start;
    start.lfWeight = 600;
    RulesBar* bar = Make(start);
    ASSERT_NE(bar, nullptr);
    CBarToolBar* tools = bar->ToolBar();
    ASSERT_NE(tools, nullptr);
    const struct
    {
        UINT command;
        int weight;
        int italic;
        int underline;
    } rows[] = {
        {kCmdIdBold, 700, 0, 0},      {kCmdIdBold, 400, 0, 0},
        {kCmdIdItalic, 400, 1, 0},    {kCmdIdUnderline, 400, 1, 1},
        {kCmdIdItalic, 400, 0, 1},    {kCmdIdBold, 700, 0, 1},
    };
    int steps = Steps();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.command);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        QAction* button = tools->Button(row.command);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled());
        QTest::mouseClick(tools->widgetForAction(button), Qt::LeftButton);
        EXPECT_EQ(Steps(), ++steps);
        EXPECT_EQ(UndoText(), "Undo Set Font");
        const kFontRec font = Font();
        EXPECT_EQ(font.lfWeight, row.weight);
        EXPECT_EQ(font.lfItalic, row.italic);
        EXPECT_EQ(font.lfUnderline, row.underline);
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        EXPECT_EQ(tools->Button(kCmdIdBold)->isChecked(), row.weight == 700);
        EXPECT_EQ(tools->Button(kCmdIdItalic)->isChecked(), row.italic != 0);
        EXPECT_EQ(tools->Button(kCmdIdUnderline)->isChecked(), row.underline != 0);
    }
    // Only the switched property changed: the size and face are the start's.
    EXPECT_EQ(Font().lfHeight, start.lfHeight);
    EXPECT_EQ(std::string(Font().lfFaceName), std::string(start.lfFaceName));
}

TEST_F(CTextBarTest, TheTextColourListOffersColoursOnlyAndSetsTheTextColour)
{
    RulesBar* bar = Make(kFontRec());
    ASSERT_NE(bar, nullptr);
    auto* colours = dynamic_cast<CColorCombo*>(bar->List(CTextBar::kTextColorId));
    ASSERT_NE(colours, nullptr);
    EXPECT_FALSE(colours->m_bShowNames);
    EXPECT_EQ(colours->count(), 35);
    EXPECT_EQ(colours->findData(QVariant::fromValue(quint32(0xFFFFFFFF))), -1);
    for (int i = 0; i < colours->count(); ++i)
        EXPECT_NE(colours->GetItemData(i), 0xFFFFFFFFu);
    ExpectOneStep([&] {
        ChooseNext(colours);
        COLORREF color = 0;
        ASSERT_TRUE(m_drawing->GetPathTextStyle(Path(m_id))->GetTextColor(color));
        EXPECT_EQ(color, colours->GetItemData(colours->currentIndex()));
    }, "Set Color");
    // The undo shows the colour in effect again.
    COLORREF color = 1;
    m_drawing->GetPathTextStyle(Path(m_id))->GetTextColor(color);
    EXPECT_EQ(colours->GetItemData(colours->currentIndex()), color);
}

} // namespace
