// The simple text editor as Edit Text opens it: the shape's text with the caret at its
// start; OK stores it with trailing blanks and line breaks removed as one "Edit Text"
// step whose undo gives back the bytes; Cancel leaves the shape as it was, also a shape
// that had no text style.
#include "PropertyBarTestSupport.h"

#include "common/application/kSettings.h"
#include "common/bars/CEditTextWnd.h"
#include "common/shapes/kCfWrap.h"
#include "common/styles/ksText.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QPlainTextEdit>
#include <QPushButton>

namespace {

class CEditTextWndTest : public PropertyBarWorld
{
protected:
    int AddBox(const char* text)
    {
        auto* shape = new kCfWrap(SRect(0, 1000, 2000, 0));
        if (text)
            shape->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText(text);
        const int id = Add(shape);
        m_layer->ClearSelection(m_context);
        m_drawing->SelectByPath(Path(id), m_context);
        return id;
    }
    // The editor's next run, shown, given to act.
    void OnEditor(std::function<int(CEditTextWnd&)> act)
    {
        m_ui.dialogs.push_back([act](QDialog& dialog) {
            auto* editor = dynamic_cast<CEditTextWnd*>(&dialog);
            if (!editor)
                return int(IDCANCEL);
            editor->show();
            QApplication::setActiveWindow(editor);
            QApplication::processEvents();
            return act(*editor);
        });
    }
    std::string TextOf(int id)
    {
        const ksText* text = Shape(id)->GetStyle().FindText();
        return text ? text->Text() : "(no text style)";
    }
};

TEST_F(CEditTextWndTest, OkStoresTheTrimmedTextAsOneStep)
{
    m_settings.Store().WriteInt("Visual", "SimpleTextEdit", 1);
    const int id = AddBox("  Car 1\r\nnorth");
    int caret = -1;
    std::string shown;
    OnEditor([&](CEditTextWnd& editor) {
        EXPECT_EQ(editor.windowTitle().toStdString(), "Edit Text");
        EXPECT_TRUE(editor.Field()->hasFocus());
        caret = editor.Field()->textCursor().position();
        shown = editor.Field()->toPlainText().toStdString();
        // Typed at the start, then trailing blanks and an empty line at the end.
        QTest::keyClicks(editor.Field(), "\t");
        editor.Field()->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor.Field(), "bound  ");
        QTest::keyClick(editor.Field(), Qt::Key_Return);
        QTest::keyClick(editor.Field(), Qt::Key_Return);
        SaveScreenshot(editor, "CEditTextWnd_typed");
        QTest::mouseClick(editor.findChild<QPushButton*>(), Qt::LeftButton); // OK comes first
        return editor.result();
    });
    ExpectOneStep([&] { Command(kCmdIdEditText); }, "Edit Text");
    EXPECT_EQ(caret, 0);
    EXPECT_EQ(shown, "  Car 1\nnorth");
    Command(kCmdIdRedo);
    EXPECT_EQ(TextOf(id), "\t  Car 1\r\nnorthbound");
}

TEST_F(CEditTextWndTest, CancelAndBlankTextsLeaveNoText)
{
    m_settings.Store().WriteInt("Visual", "SimpleTextEdit", 1);
    const int id = AddBox(nullptr);
    const std::vector<BYTE> before = Bytes();
    OnEditor([&](CEditTextWnd& editor) {
        EXPECT_TRUE(editor.HasTextStyle());
        QTest::keyClicks(editor.Field(), "Gone");
        editor.reject();
        return editor.result();
    });
    Command(kCmdIdEditText);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Shape(id)->GetStyle().FindText(), nullptr);

    // Blanks only: stored as no text.
    const int other = AddBox("Old");
    OnEditor([&](CEditTextWnd& editor) {
        editor.Field()->selectAll();
        QTest::keyClicks(editor.Field(), "   ");
        QTest::keyClick(editor.Field(), Qt::Key_Return);
        editor.accept();
        return editor.result();
    });
    Command(kCmdIdEditText);
    EXPECT_EQ(TextOf(other), "");
}

} // namespace
