/*
 * Moves values between a dialog's controls and the caller's variables, one call per control, in
 * the direction m_bSaveAndValidate sets: true reads and checks the controls, false fills them. The
 * first input that fails sets m_bFailed, and every later exchange or range check then returns at
 * once, so the user sees one prompt and the focus stays on the first bad field. A range check
 * belongs after the Text call for the same id, because it tests the variable and not the control.
 */
#include "CDataExchange.h"
#include "platform/services/StringTable.h"

#include "CDialogTemplate.h"
#include "platform/services/MessageSink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Accepts a whole number with blanks around it and nothing else: " +12 " gives 12, while "12x"
// stops short of the end and fails. The plus sign is skipped by hand because from_chars does not
// take one. Parsing in long long lets the limits catch what the target type cannot hold:
// 3000000000 parses but exceeds INT_MAX.
bool ParseInt(const std::string& text, long long low, long long high, long long& value)
{
    const std::string t = Trimmed(text);
    const char* begin = t.data();
    if (!t.empty() && t[0] == '+')
        ++begin;
    const auto [end, ec] = std::from_chars(begin, t.data() + t.size(), value);
    return !t.empty() && ec == std::errc() && end == t.data() + t.size() && value >= low && value <= high;
}

// Follows the same whole-text rule as ParseInt. The isfinite test is needed because from_chars
// also reads "inf" and "nan" as numbers.
bool ParseDouble(const std::string& text, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    const auto [end, ec] = std::from_chars(t.data() + (t[0] == '+' ? 1 : 0), t.data() + t.size(), value);
    return ec == std::errc() && end == t.data() + t.size() && std::isfinite(value);
}

// Doubles as the number fields show them: up to 15 significant digits, no exponent for
// ordinary sizes.
std::string FormatDouble(double value)
{
    // Ample for the longest %.15g result, such as -1.79769313486232e+308 with its 22 characters.
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

} // namespace

QWidget* CDataExchange::Control(UINT id) const
{
    return CDialogTemplate::GetDlgItem(m_dialog, id);
}

// The button case comes last and covers check boxes and radio buttons too, giving their captions.
// A null or other control gives an empty text.
std::string CDataExchange::GetText(QWidget* control) const
{
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        return edit->text().toStdString();
    // A multi-line edit gives its line breaks as carriage return and line feed.
    if (auto* edit = qobject_cast<QPlainTextEdit*>(control))
        return edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n")).toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText().toStdString();
    if (auto* label = qobject_cast<QLabel*>(control))
        return label->text().toStdString();
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        return button->text().toStdString();
    return {};
}

// Picks the setter by control type. An editable combo box takes any text, while a fixed list can
// only select a matching item; with no match findText gives -1, which clears the selection.
void CDataExchange::SetText(QWidget* control, const std::string& text) const
{
    const QString q = QString::fromStdString(text);
    // A field that already shows the text is left alone, its cursor and selection too.
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        if (edit->text() != q)
            edit->setText(q);
    }
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(control)) {
        QString shown = q;
        // The edit holds bare line feeds, so the text is converted before the comparison;
        // otherwise any text with line breaks would look changed and be set again.
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (lines->toPlainText() != shown)
            lines->setPlainText(shown);
    }
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable())
        combo->setEditText(q);
    else if (combo)
        combo->setCurrentIndex(combo->findText(q));
    else if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(q);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(q);
}

// Callers pass a control they have already found, as it is used without a null test. Selecting the
// text lets the user's next typing replace the rejected input.
void CDataExchange::Fail(QWidget* control, const std::string& prompt)
{
    m_bFailed = true;
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    control->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(control))
        edit->selectAll();
    else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

void CDataExchange::Text(UINT id, int& value)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control)
        return;
    if (!m_bSaveAndValidate) {
        SetText(control, std::to_string(value));
        return;
    }
    // Parsed into a local, so rejected input leaves the caller's variable as it was.
    long long parsed = 0;
    if (!ParseInt(GetText(control), INT_MIN, INT_MAX, parsed))
        return Fail(control, kPromptInteger);
    value = static_cast<int>(parsed);
}

// Acts only when saving, and both limits are allowed: with 1 to 10, 10 passes and 11 prompts. Text
// has stored the value by then, so a failure shows in m_bFailed and not in a restored variable.
void CDataExchange::MinMax(UINT id, UINT value, UINT min, UINT max)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control || !m_bSaveAndValidate || (value >= min && value <= max))
        return;
    Fail(control, FormatMessageText(kPromptIntegerRange, std::to_string(min), std::to_string(max)));
}

void CDataExchange::MinMaxInt(UINT id, int value, int min, int max)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control || !m_bSaveAndValidate || (value >= min && value <= max))
        return;
    Fail(control, FormatMessageText(kPromptIntegerRange, std::to_string(min), std::to_string(max)));
}

void CDataExchange::Text(UINT id, UINT& value)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control)
        return;
    if (!m_bSaveAndValidate) {
        SetText(control, std::to_string(value));
        return;
    }
    long long parsed = 0;
    // The lower limit of 0 turns "-1" away before the cast below could wrap it to a huge value.
    if (!ParseInt(GetText(control), 0, UINT_MAX, parsed))
        return Fail(control, kPromptPositiveInteger);
    value = static_cast<UINT>(parsed);
}

void CDataExchange::Text(UINT id, double& value)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control)
        return;
    if (!m_bSaveAndValidate) {
        SetText(control, FormatDouble(value));
        return;
    }
    double parsed = 0;
    if (!ParseDouble(GetText(control), parsed))
        return Fail(control, kPromptNumber);
    value = parsed;
}

void CDataExchange::Text(UINT id, std::string& value)
{
    QWidget* control = Control(id);
    if (m_bFailed || !control)
        return;
    if (m_bSaveAndValidate)
        value = GetText(control);
    else
        SetText(control, value);
}

// The value is 0 for unchecked, 1 for checked and 2 for partially checked; when filling, any other
// number shows as unchecked.
void CDataExchange::Check(UINT id, int& value)
{
    auto* box = qobject_cast<QCheckBox*>(Control(id));
    if (m_bFailed || !box)
        return;
    if (m_bSaveAndValidate) {
        value = box->checkState() == Qt::Checked ? 1 : box->checkState() == Qt::PartiallyChecked ? 2 : 0;
    } else {
        // The third state is offered only when the value starts as 2; otherwise clicks switch
        // between checked and unchecked.
        box->setTristate(value == 2);
        box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
    }
}

void CDataExchange::ListIndex(UINT id, int& value)
{
    auto* combo = qobject_cast<QComboBox*>(Control(id));
    if (m_bFailed || !combo)
        return;
    if (m_bSaveAndValidate) {
        // Typing in an editable combo box need not move currentIndex, so the index counts only if
        // its item has the text shown. Otherwise the text is looked up, giving -1 for one not in
        // the list. Keeping a matching index matters with duplicates: the second of two equal
        // items stays 1, where a lookup would give 0.
        value = combo->currentIndex();
        if (combo->isEditable() && (value < 0 || combo->currentText() != combo->itemText(value)))
            value = combo->findText(combo->currentText(), Qt::MatchExactly);
    } else {
        // An index outside the list clears the selection.
        combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
    }
}

// The value is the position of the checked button within its group, counted from 0, or -1 for
// none. The id must be that of the group's first button; for any other kind of control nothing
// happens.
void CDataExchange::Radio(UINT id, int& value)
{
    QWidget* first = Control(id);
    if (m_bFailed || !qobject_cast<QRadioButton*>(first))
        return;
    // The group: the radio buttons that follow the first in the dialog's order.
    std::vector<QRadioButton*> group;
    bool inGroup = false;
    // Children before the first button and those that are not widgets, such as layouts, are
    // skipped; the first widget that is no radio button ends the group. With children label, A, B,
    // layout, C, edit, D and A as the first, the group is A, B, C, and value 2 means C.
    for (QObject* child : m_dialog.children()) {
        if (child == first)
            inGroup = true;
        if (!inGroup || !child->isWidgetType())
            continue;
        auto* radio = qobject_cast<QRadioButton*>(child);
        if (!radio)
            break;
        group.push_back(radio);
    }
    if (m_bSaveAndValidate) {
        value = -1;
        for (size_t i = 0; i < group.size(); ++i) {
            if (group[i]->isChecked())
                value = static_cast<int>(i);
        }
        return;
    }
    // Qt refuses to uncheck the checked button of an auto-exclusive group, so a value of -1 could
    // not clear it. Exclusivity is off while the states are set and comes back afterwards for the
    // user's clicks.
    for (QRadioButton* radio : group)
        radio->setAutoExclusive(false);
    for (size_t i = 0; i < group.size(); ++i)
        group[i]->setChecked(static_cast<int>(i) == value);
    for (QRadioButton* radio : group)
        radio->setAutoExclusive(true);
}
