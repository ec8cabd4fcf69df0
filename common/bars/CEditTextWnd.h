#pragma once
// The window of the simple "Edit Text" dialog: one multi-line field over the shape's own
// text style (given to the shape when it has none). OK stores the text with its trailing
// blanks, tabs and line breaks removed; Cancel stores nothing.
#include "platform/base/WinTypes.h"
#include <QDialog>
#include <string>

class CEditTextDlg;
class QPlainTextEdit;
class ksText;

class CEditTextWnd : public QDialog
{
public:
    enum : UINT { kTextId = 1001 };

    explicit CEditTextWnd(CEditTextDlg& dlg, QWidget* parent = nullptr);

    QPlainTextEdit* Field() const;
    // Whether the shape has the text style to edit.
    bool HasTextStyle() const { return m_pText != nullptr; }

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    ksText* m_pText = nullptr;
    std::string m_strText;
};
