#pragma once
// Dialog data exchange: moves values between a dialog's members and its controls, found by
// id. Towards the controls it writes every field; from them it reads and checks each field
// in turn, and at the first text that is not a number of the member's kind it shows the
// standard prompt, puts the focus back on that field with its text selected and stops:
// Fail() is then set, the later fields are not read, and the dialog must stay open.
#include "platform/base/WinTypes.h"
#include <string>

class QWidget;

class CDataExchange
{
public:
    // The standard prompts.
    static constexpr const char* kPromptInteger = "Please enter an integer.";
    static constexpr const char* kPromptPositiveInteger = "Please enter a positive integer.";
    static constexpr const char* kPromptNumber = "Please enter a number.";
    // %1 and %2 are the bounds.
    static constexpr const char* kPromptIntegerRange = "Please enter an integer between %1 and %2.";

    CDataExchange(QWidget& dialog, bool saveAndValidate) : m_dialog(dialog), m_bSaveAndValidate(saveAndValidate) {}

    bool Failed() const { return m_bFailed; }

    // Edit fields (line edits, editable combo boxes, labels on the way out). A multi-line
    // edit's text has its line breaks as carriage return and line feed.
    void Text(UINT id, int& value);
    void Text(UINT id, UINT& value);
    void Text(UINT id, double& value);
    void Text(UINT id, std::string& value);
    // After reading the field: a value outside min..max fails it with the range prompt.
    void MinMax(UINT id, UINT value, UINT min, UINT max);
    // The same for a signed field.
    void MinMaxInt(UINT id, int value, int min, int max);
    // A check box: 0 clear, 1 checked, 2 indeterminate.
    void Check(UINT id, int& value);
    // A list's selection: the 0-based row chosen, -1 for none (an editable list's text
    // that is no row counts as none).
    void ListIndex(UINT id, int& value);
    // A group of radio buttons starting at the id, in the dialog's order up to the next
    // control that is not one: the 0-based position of the checked one, -1 for none.
    void Radio(UINT id, int& value);

private:
    QWidget* Control(UINT id) const;
    std::string GetText(QWidget* control) const;
    void SetText(QWidget* control, const std::string& text) const;
    void Fail(QWidget* control, const std::string& prompt);

    QWidget& m_dialog;
    bool m_bSaveAndValidate;
    bool m_bFailed = false;
};
