/*
 * Reads dialog templates line by line into DialogResource objects, collecting errors instead of
 * stopping at the first. ParseLine acts on a small state: a valid DIALOG line opens a template,
 * control lines are added to the last one, and END closes it. Parse resets that state, feeds the
 * lines, and afterwards checks for a template left open and for repeated ids. The helpers above it
 * convert single fields and reject anything left over after the value.
 */
#include "DialogTemplateFile.h"
#include "ResourceFileErrors.h"

#include "StringTableFile.h"
#include "TabFields.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <map>

namespace {

// A whole decimal number from 0 to the limit.
bool ParseCount(std::string_view digits, int limit, int& value)
{
    if (digits.empty())
        return false;
    // from_chars accepts a minus sign and stops at the first character that does not fit, so both
    // the end position and the lower bound must be checked: "12a" stops early and "-5" is below 0.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return ec == std::errc() && end == digits.data() + digits.size() && value >= 0 && value <= limit;
}

// Four dialog-unit numbers separated by single blanks, sizes at least 1 for a dialog.
bool ParseRect(std::string_view text, std::array<int, 4>& rect)
{
    // Far beyond any screen in dialog units; keeps the pixel arithmetic in range.
    constexpr int kLargest = 4096;
    // The first three numbers are cut off at the next blank and the fourth takes all that is left.
    // In "0 0 180 60 5" the last part is "60 5", which ParseCount refuses; a double blank gives an
    // empty part, refused as well. Zero passes here, so a caller that needs a size checks it.
    for (int i = 0; i < 4; ++i) {
        const size_t blank = text.find(' ');
        const std::string_view part = i < 3 ? text.substr(0, blank) : text;
        if ((i < 3 && blank == std::string_view::npos) || !ParseCount(part, kLargest, rect[i]))
            return false;
        if (i < 3)
            text.remove_prefix(blank + 1);
    }
    return true;
}

bool ParseStyle(std::string_view text, DWORD& style)
{
    // Allows one to eight digits after "0x", as many as 32 bits hold: "0x50010000" has the full
    // ten characters. The prefix is skipped below because from_chars does not take it in base 16.
    if (text.size() < 3 || text.size() > 10 || text.substr(0, 2) != "0x")
        return false;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), style, 16);
    return ec == std::errc() && end == text.data() + text.size();
}

bool ParseItemId(std::string_view text, UINT& id)
{
    // Handled before ParseId, whose range starts at 1.
    if (text == "-1") {
        id = IDC_STATIC;
        return true;
    }
    return StringTableFile::ParseId(text, id);
}

} // namespace

bool DialogTemplateFile::IsKnownKind(std::string_view kind)
{
    static constexpr std::string_view kKinds[] = {"BUTTON",  "DEFPUSHBUTTON", "CHECKBOX", "RADIOBUTTON",
                                                  "GROUPBOX", "EDITTEXT",     "LTEXT",    "CTEXT",
                                                  "RTEXT",    "COMBOBOX",     "LISTBOX",  "SCROLLBAR",
                                                  "CONTROL"};
    return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool DialogTemplateFile::Parse(std::string_view text)
{
    m_dialogs.clear();
    m_firstLines.clear();
    m_errors.clear();
    m_open = false;
    const int lines =
        StringTableFile::ForEachLine(text, [this](std::string_view line, int number) { ParseLine(line, number); });
    // An open template implies that m_dialogs is not empty, since m_open is set right after the
    // push.
    if (m_open)
        m_errors.push_back({lines, "dialog " + std::to_string(m_dialogs.back().id) + " is not closed with END"});
    RepeatedKeys<Error, UINT> repeats(m_errors);
    // m_firstLines runs parallel to m_dialogs, because DialogResource is filled without a line
    // number; both must grow together.
    for (size_t i = 0; i < m_dialogs.size(); ++i)
        repeats.Add(m_dialogs[i].id, m_firstLines[i], "dialog " + std::to_string(m_dialogs[i].id));
    // The checks after reading append their errors at the end, so the list has to be sorted to
    // follow the file.
    return SortByLine(m_errors);
}

void DialogTemplateFile::ParseLine(std::string_view line, int lineNumber)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#')
        return;
    line.remove_prefix(first);
    const auto fail = [&](std::string message) { m_errors.push_back({lineNumber, std::move(message)}); };
    const std::vector<std::string_view> fields = TabFields(line);
    const std::string_view keyword = fields.front();
    std::array<int, 4> rect{};
    // DecodeText can return false and leave this empty, which here means that the text itself is
    // empty. Each caller decides whether that is an error: a font face and a control's text need
    // characters, a caption does not.
    std::string error;

    if (keyword == "DIALOG") {
        DialogResource dialog;
        int fontSize = 0;
        // The conditions below run in order and stop at the first failure, so a line gives one
        // error at most. A refused DIALOG changes neither the list nor m_open.
        if (m_open) {
            fail("DIALOG inside dialog " + std::to_string(m_dialogs.back().id) + "; close it with END first");
        } else if (fields.size() != 6) {
            fail("DIALOG needs an id, a rectangle, a font size, a font face and a caption");
        } else if (!StringTableFile::ParseId(fields[1], dialog.id)) {
            fail("DIALOG needs an id from 1 to 65535");
        } else if (!ParseRect(fields[2], rect) || rect[2] == 0 || rect[3] == 0) {
            fail("the rectangle \"" + std::string(fields[2]) + "\" is not \"x y cx cy\" with a size");
        } else if (!ParseCount(fields[3], 72, fontSize) || fontSize < 4) {
            fail("the font size \"" + std::string(fields[3]) + "\" is not a number from 4 to 72");
        } else if (!StringTableFile::DecodeText(fields[4], dialog.fontFace, error)) {
            fail(error.empty() ? "the dialog needs a font face" : error);
        } else if (!StringTableFile::DecodeText(fields[5], dialog.caption, error) && !error.empty()) {
            // An empty caption is a window without a title bar.
            fail(error);
        } else {
            // Reached once all fields are valid, so a stored template has a complete header.
            dialog.x = rect[0];
            dialog.y = rect[1];
            dialog.cx = rect[2];
            dialog.cy = rect[3];
            dialog.fontSize = fontSize;
            m_dialogs.push_back(std::move(dialog));
            m_firstLines.push_back(lineNumber);
            m_open = true;
        }
        return;
    }
    if (!m_open) {
        fail("\"" + std::string(keyword) + "\" outside a dialog");
        return;
    }
    if (keyword == "END") {
        // An END with extra fields leaves the template open, and the lines after it still belong
        // to it.
        if (fields.size() != 1)
            fail("END takes nothing after it");
        else
            m_open = false;
        return;
    }
    DialogItemResource item;
    if (!IsKnownKind(keyword)) {
        fail("unknown control kind \"" + std::string(keyword) + "\"");
    } else if (fields.size() != 4 && fields.size() != 5) {
        fail(std::string(keyword) + " needs an id, a rectangle, a style and may have a text");
    } else if (!ParseItemId(fields[1], item.id)) {
        fail("the id \"" + std::string(fields[1]) + "\" is not -1 or a number from 1 to 65535");
    } else if (!ParseRect(fields[2], rect)) {
        fail("the rectangle \"" + std::string(fields[2]) + "\" is not \"x y cx cy\"");
    } else if (!ParseStyle(fields[3], item.style)) {
        fail("the style \"" + std::string(fields[3]) + "\" is not a hexadecimal number 0x...");
    } else if (fields.size() == 5 && !StringTableFile::DecodeText(fields[4], item.text, error)) {
        fail(error.empty() ? "a tab after the style needs a text" : error);
    } else {
        item.kind = std::string(keyword);
        item.x = rect[0];
        item.y = rect[1];
        item.cx = rect[2];
        item.cy = rect[3];
        // The last template is the open one, as the m_open check above has made sure; controls
        // keep the order of their lines.
        m_dialogs.back().items.push_back(std::move(item));
    }
}
