// The formatted text editor as Edit Text opens it when "Visual"/"SimpleTextEdit" is 0: it
// covers the window it is opened over, lays its edit box over the shape's text frame in
// the shape's font, and its tool bar and lists set what the bars would set (the same
// saved bytes); the text goes in on OK, cut to 255 characters, trailing blanks kept; a
// click on the drawing outside the box is OK; Cancel leaves the shape as it was.
#include "PropertyBarTestSupport.h"

#include "common/application/FontNames.h"
#include "common/application/kSettings.h"
#include "common/bars/CFormattedTextWnd.h"
#include "common/bars/CTextBoxEdit.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CShapePreview.h"
#include "common/model/kFontCommand.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// A face the machine has (the list offers only those), and another one.
std::string Face(bool other = false)
{
    const std::vector<std::string>& faces = GetTrueTypeFontNames();
    if (faces.empty())
        return "Arial";
    return other && faces.size() > 1 ? faces.front() : faces.back();
}

// A rectangle with a text style of its own: Face() 12, centred both ways, "Old".
kCfWrap* MakeBox()
{
    auto* shape = new kCfWrap(SRect(0, 1000, 2000, 0));
    kFontRec font;
    font.SetFaceName(Face());
    ksText* text = shape->GetStyle().GetOrAddText(font, 1, 1);
    text->SetFont(font);
    text->SetText("Old");
    return shape;
}

std::vector<BYTE> ShapeBytes(kShape& shape)
{
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    shape.Serialize(ar);
    ar.Close();
    return file.Bytes();
}

class CFormattedTextWndTest : public PropertyBarWorld
{
protected:
    void SetUp() override
    {
        PropertyBarWorld::SetUp();
        m_settings.Store().WriteInt("Visual", "SimpleTextEdit", 0);
        m_frame.resize(900, 600);
        m_id = Add(MakeBox());
        m_drawing->SelectByPath(Path(m_id), m_context);
    }
    // The editor's next run, shown, given to act.
    void OnEditor(std::function<int(CFormattedTextWnd&)> act)
    {
        m_ui.dialogs.push_back([act](QDialog& dialog) {
            auto* editor = dynamic_cast<CFormattedTextWnd*>(&dialog);
            if (!editor)
                return int(IDCANCEL);
            editor->show();
            QApplication::setActiveWindow(editor);
            QApplication::processEvents();
            return act(*editor);
        });
    }
    static void Click(CFormattedTextWnd& editor, UINT id)
    {
        CBarToolBar* bar = editor.ToolBar();
        QTest::mouseClick(bar->widgetForAction(bar->Button(id)), Qt::LeftButton);
    }
    // The item of the text chosen by the keyboard.
    static void ChooseText(QComboBox* list, const QString& text)
    {
        const int target = list->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        list->setFocus();
        for (int step = 0; step <= list->count() && list->currentIndex() != target; ++step)
            QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    static void ChooseColour(CColorCombo* list, COLORREF colour)
    {
        int target = -1;
        for (int i = 0; i < list->count() && target < 0; ++i) {
            if (list->GetItemData(i) == colour)
                target = i;
        }
        ASSERT_GE(target, 0);
        list->setFocus();
        for (int step = 0; step <= list->count() && list->currentIndex() != target; ++step)
            QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
    int m_id = 0;
};

// The editor's choices and typed text give the shape the bytes the bars' steps give it.
TEST_F(CFormattedTextWndTest, ChoicesGiveTheBytesTheBarsWouldGive)
{
    QRect covered;
    OnEditor([&](CFormattedTextWnd& editor) {
        covered = editor.geometry();
        EXPECT_EQ(editor.windowTitle().toStdString(), "Edit Text");
        EXPECT_TRUE(editor.TextBox()->hasFocus());
        EXPECT_EQ(editor.TextBox()->toPlainText().toStdString(), "Old");
        EXPECT_EQ(editor.Sizes()->currentText().toStdString(), "12");
        EXPECT_TRUE(editor.Faces()->currentText().startsWith(QString::fromStdString(Face()), Qt::CaseInsensitive));
        // The box lies over the shape's frame in the middle of the preview, inside it.
        const QRect box = editor.TextBox()->geometry();
        const QRect preview = editor.Preview()->geometry();
        EXPECT_TRUE(preview.contains(box)) << box.x() << "," << box.y() << " " << box.width() << "x" << box.height();
        EXPECT_LE(std::abs(box.center().x() - preview.center().x()), 2);
        Click(editor, kCmdIdBold);
        ChooseText(editor.Faces(), QString::fromStdString(Face(true)));
        ChooseText(editor.Sizes(), "18");
        Click(editor, kCmdIdTextAlignRight);
        Click(editor, kCmdIdTextAlignBottom);
        EXPECT_TRUE(editor.ToolBar()->Button(kCmdIdBold)->isChecked());
        EXPECT_TRUE(editor.ToolBar()->Button(kCmdIdTextAlignRight)->isChecked());
        EXPECT_FALSE(editor.ToolBar()->Button(kCmdIdTextAlignLeft + 1)->isChecked());
        // A colour leaves the box and its caret as they were.
        CTextBoxEdit* before = editor.TextBox();
        ChooseColour(editor.TextColors(), kTestRed);
        EXPECT_EQ(editor.TextBox(), before);
        editor.TextBox()->selectAll();
        QTest::keyClicks(editor.TextBox(), "Car 1");
        SaveScreenshot(editor, "CFormattedTextWnd_chosen");
        QTest::mouseClick(qobject_cast<QPushButton*>(CDialogTemplate::GetDlgItem(editor, IDOK)), Qt::LeftButton);
        return editor.result();
    });
    ExpectOneStep([&] { Command(kCmdIdEditText); }, "Edit Text");
    Command(kCmdIdRedo);
    EXPECT_EQ(covered.size(), m_frame.size());

    // The same changes as the bars send them, to the same shape in a drawing of its own.
    kDrawing other("Drawing", m_drawing->GetScale(), ModuleEnvironment());
    kLayer* layer = other.AddLayerByName("Sketch");
    kShape* twin = MakeBox();
    layer->AddShape(twin, false);
    const kIndexPath path{DWORD(layer->GetId()), DWORD(twin->GetId())};
    const auto send = [&](kCmdRecord record) { EXPECT_NE(other.ExecuteOnPath(record, path), 0) << record.m_strVerb; };
    send(MakeFontCommand(other, path, nullptr, [](kFontRec& font) { ToggleFont(font, kFontToggle::Bold); }));
    send(MakeFontCommand(other, path, nullptr, [](kFontRec& font) { font.SetFaceName(Face(true)); }));
    send(MakeFontCommand(other, path, nullptr, [](kFontRec& font) { font.lfHeight = -360; }));
    kCmdRecord horizontal(nullptr, "TEXTALIGN");
    horizontal.m_strArg1 = "HORZ";
    horizontal.m_nValue1 = 2;
    send(horizontal);
    kCmdRecord vertical(nullptr, "TEXTALIGN");
    vertical.m_strArg1 = "VERT";
    vertical.m_nValue1 = 2;
    send(vertical);
    kCmdRecord colour(nullptr, "TEXTCOLOR");
    colour.m_nValue1 = static_cast<int>(kTestRed);
    send(colour);
    kCmdRecord text(nullptr, "SETTEXT");
    text.m_strArg2 = "Car 1";
    send(text);
    m_layer->ClearSelection(m_context);
    EXPECT_EQ(ShapeBytes(*Shape(m_id)), ShapeBytes(*twin));
}

// A bottom-aligned box grows upward line by line and never leaves the preview; the text
// keeps its trailing blanks and is cut to 255 characters; a click on the drawing outside
// the box is OK.
TEST_F(CFormattedTextWndTest, TheBoxGrowsByItsAlignmentAndAClickOutsideIsOk)
{
    Shape(m_id)->GetStyle().FindText()->SetVAlign(2);
    OnEditor([&](CFormattedTextWnd& editor) {
        CTextBoxEdit* box = editor.TextBox();
        const QRect first = box->geometry();
        box->moveCursor(QTextCursor::End);
        QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, "two");
        const QRect second = box->geometry();
        EXPECT_EQ(second.bottom(), first.bottom());
        EXPECT_LT(second.top(), first.top());
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(box, Qt::Key_Return);
        EXPECT_TRUE(editor.Preview()->geometry().contains(box->geometry()));
        box->selectAll();
        QTest::keyClicks(box, QString(300, 'x') + "  ");
        SaveScreenshot(editor, "CFormattedTextWnd_grown");
        // A click on the drawing beside the box.
        const QRect preview = editor.Preview()->geometry();
        QTest::mouseClick(editor.Preview(), Qt::LeftButton, {}, QPoint(5, preview.height() - 5));
        return editor.result();
    });
    Command(kCmdIdEditText);
    EXPECT_EQ(Shape(m_id)->GetStyle().FindText()->Text(), std::string(255, 'x'));

    OnEditor([&](CFormattedTextWnd& editor) {
        editor.TextBox()->selectAll();
        QTest::keyClicks(editor.TextBox(), "Car 1  ");
        editor.accept();
        return editor.result();
    });
    Command(kCmdIdEditText);
    EXPECT_EQ(Shape(m_id)->GetStyle().FindText()->Text(), "Car 1  ");

    // Cancel: the size chosen and the text typed are gone.
    const std::vector<BYTE> before = Bytes();
    OnEditor([&](CFormattedTextWnd& editor) {
        Click(editor, kCmdIdItalic);
        QTest::keyClicks(editor.TextBox(), "more");
        editor.reject();
        return editor.result();
    });
    Command(kCmdIdEditText);
    EXPECT_EQ(Bytes(), before);
}

// A text sized as a length (18 in, scaled with the drawing: 150 logical units here) shows
// its height over 20 in the point list, put among the sizes in numeric order, and a face
// the machine does not have selects no name. Showing them changes nothing: the text keeps
// its length and its face through another choice and OK.
TEST_F(CFormattedTextWndTest, ALengthSizeShowsInThePointListAndStaysALength)
{
    int height = 0;
    ASSERT_TRUE(m_drawing->GetScale().TextToLogical("18 in", height, true));
    ASSERT_EQ(height, 150);
    ksText* style = Shape(m_id)->GetStyle().FindText();
    kFontRec font;
    style->GetFont(font);
    font.lfHeight = height;
    font.SetFaceName("No Such Face");
    style->SetFont(font);
    OnEditor([&](CFormattedTextWnd& editor) {
        QComboBox* sizes = editor.Sizes();
        EXPECT_EQ(sizes->currentText().toStdString(), "7");
        EXPECT_EQ(sizes->itemText(sizes->currentIndex() - 1).toStdString(), "6");
        EXPECT_EQ(sizes->itemText(sizes->currentIndex() + 1).toStdString(), "8");
        EXPECT_EQ(editor.Faces()->currentText().toStdString(), "No Such Face") << "the style's face, installed or not";
        Click(editor, kCmdIdBold);
        editor.TextBox()->selectAll();
        QTest::keyClicks(editor.TextBox(), "Car 1");
        SaveScreenshot(editor, "CFormattedTextWnd_length");
        editor.accept();
        return editor.result();
    });
    Command(kCmdIdEditText);
    kFontRec after;
    Shape(m_id)->GetStyle().FindText()->GetFont(after);
    EXPECT_EQ(after.lfHeight, height);
    EXPECT_STREQ(after.lfFaceName, "No Such Face");
    EXPECT_EQ(after.lfWeight, 700);
    EXPECT_EQ(Shape(m_id)->GetStyle().FindText()->Text(), "Car 1");
}

// The menu: its alignment items act like the buttons, Font has no handler and shows
// disabled, Cut and Copy follow the box's selection.
TEST_F(CFormattedTextWndTest, MenuItemsFollowTheBoxAndTheTextStyle)
{
    OnEditor([&](CFormattedTextWnd& editor) {
        QMenuBar* bar = editor.MenuBar();
        EXPECT_NE(bar, nullptr);
        if (!bar)
            return int(IDCANCEL);
        std::vector<std::string> titles;
        for (QAction* menu : bar->actions())
            titles.push_back(menu->text().toStdString());
        EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "Text"}));
        QMenu* text = bar->actions()[2]->menu();
        QMenu* edit = bar->actions()[1]->menu();
        Q_EMIT text->aboutToShow();
        QAction* font = text->actions().back();
        EXPECT_EQ(font->text().toStdString(), "Font");
        EXPECT_FALSE(font->isEnabled());
        editor.TextBox()->moveCursor(QTextCursor::End);
        Q_EMIT edit->aboutToShow();
        EXPECT_FALSE(edit->actions()[0]->isEnabled()); // Cut
        editor.TextBox()->selectAll();
        Q_EMIT edit->aboutToShow();
        EXPECT_TRUE(edit->actions()[0]->isEnabled());
        // Text > Horizontal Alignment > Left.
        QMenu* horizontal = text->actions()[0]->menu();
        horizontal->actions()[0]->trigger();
        BYTE align = 9;
        editor.TextStyle()->GetHAlign(align);
        EXPECT_EQ(align, 0);
        SaveScreenshot(editor, "CFormattedTextWnd_left");
        // File > Close Text Window is OK.
        bar->actions()[0]->menu()->actions()[0]->trigger();
        return editor.result();
    });
    ExpectOneStep([&] { Command(kCmdIdEditText); }, "Edit Text");
}

} // namespace
