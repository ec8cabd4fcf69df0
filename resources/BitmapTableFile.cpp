/*
 * Reads the text form of bitmap and toolbar tables and collects faults with their lines, so one
 * pass can report several. Parse hands each line to ParseLine, where m_open says that a toolbar
 * has begun and the last entry of m_toolBars takes the buttons until END. A bitmap goes either by
 * number, with an empty name, or by name, and both the lookup and the repeat check rely on that
 * split. The checks across entries run once the lines are read.
 */
#include "BitmapTableFile.h"
#include "ResourceFileErrors.h"
#include "ResourceName.h"

#include "StringTableFile.h"
#include "TabFields.h"

#include <algorithm>
#include <map>

namespace {

// "cx cy": two numbers from 1 to 256.
bool ParseSize(std::string_view text, int& cx, int& cy)
{
    // "16 15" gives cx 16 and cy 15; "16 300" is refused, since 300 is above 256. The outputs are
    // written only when both numbers pass.
    const size_t blank = text.find(' ');
    if (blank == std::string_view::npos)
        return false;
    UINT x = 0, y = 0;
    if (!StringTableFile::ParseId(text.substr(0, blank), x) || !StringTableFile::ParseId(text.substr(blank + 1), y) ||
        x > 256 || y > 256)
        return false;
    cx = static_cast<int>(x);
    cy = static_cast<int>(y);
    return true;
}

} // namespace

bool BitmapTableFile::Parse(std::string_view text)
{
    m_bitmaps.clear();
    m_toolBars.clear();
    m_errors.clear();
    m_open = false;
    const int lines =
        StringTableFile::ForEachLine(text, [this](std::string_view line, int number) { ParseLine(line, number); });
    if (m_open)
        m_errors.push_back({lines, "toolbar " + std::to_string(m_toolBars.back().resource.id) + " is not closed with END"});

    RepeatedKeys<Error, std::string> bitmaps(m_errors);
    for (const Bitmap& bitmap : m_bitmaps) {
        // A bitmap without a name uses its number as text, so both kinds go through one repeat
        // check.
        const std::string key = bitmap.name.empty() ? std::to_string(bitmap.id) : bitmap.name;
        bitmaps.Add(key, bitmap.line, "bitmap " + key);
    }
    RepeatedKeys<Error, UINT> toolBars(m_errors);
    for (const ToolBar& toolBar : m_toolBars) {
        const std::string id = std::to_string(toolBar.resource.id);
        toolBars.Add(toolBar.resource.id, toolBar.line, "toolbar " + id);
        // Looked up only now, so a TOOLBAR may stand before its BITMAP in the text.
        if (!FindBitmap(toolBar.resource.id))
            m_errors.push_back({toolBar.line, "toolbar " + id + " has no bitmap " + id});
    }
    // The checks above append their errors after those of the lines, so the list needs sorting by
    // line.
    return SortByLine(m_errors);
}

// The pointer leads into m_bitmaps, so the next Parse invalidates it. Where an id is repeated, the
// first one read is returned.
const BitmapTableFile::Bitmap* BitmapTableFile::FindBitmap(UINT id) const
{
    for (const Bitmap& bitmap : m_bitmaps) {
        if (bitmap.name.empty() && bitmap.id == id)
            return &bitmap;
    }
    return nullptr;
}

int BitmapTableFile::PictureCount(const ToolBarResource& toolBar)
{
    // An id of 0 is a separator and has no picture: buttons 100, 0, 101 count as 2.
    return static_cast<int>(std::count_if(toolBar.buttons.begin(), toolBar.buttons.end(), [](UINT id) { return id != 0; }));
}

void BitmapTableFile::ParseLine(std::string_view line, int lineNumber)
{
    const size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] == '#')
        return;
    line.remove_prefix(first);
    const auto fail = [&](std::string message) { m_errors.push_back({lineNumber, std::move(message)}); };
    const std::vector<std::string_view> fields = TabFields(line);
    const std::string_view keyword = fields.front();

    if (keyword == "BITMAP") {
        Bitmap bitmap;
        bitmap.line = lineNumber;
        if (m_open)
            fail("BITMAP inside toolbar " + std::to_string(m_toolBars.back().resource.id) + "; close it with END first");
        else if (fields.size() != 3 || fields[2].empty())
            fail("BITMAP needs an id or a name and a picture");
        else if (!StringTableFile::ParseId(fields[1], bitmap.id) && !IsResourceName(fields[1]))
            fail("\"" + std::string(fields[1]) + "\" is neither an id from 1 to 65535 nor a name");
        else {
            // Still 0 means the field was not a number, so it is the name, stored in the form
            // ResourceNameKey gives.
            if (bitmap.id == 0)
                bitmap.name = ResourceNameKey(fields[1]);
            bitmap.picture = std::string(fields[2]);
            m_bitmaps.push_back(std::move(bitmap));
        }
        return;
    }
    if (keyword == "TOOLBAR") {
        // Filled in locally and added only when the whole line is accepted. After a refused
        // TOOLBAR line with no toolbar open, the lines that belong to it are reported as outside a
        // toolbar.
        ToolBar toolBar;
        toolBar.line = lineNumber;
        if (m_open)
            fail("TOOLBAR inside toolbar " + std::to_string(m_toolBars.back().resource.id) + "; close it with END first");
        else if (fields.size() != 3 || !StringTableFile::ParseId(fields[1], toolBar.resource.id))
            fail("TOOLBAR needs an id from 1 to 65535 and a picture size");
        else if (!ParseSize(fields[2], toolBar.resource.cx, toolBar.resource.cy))
            fail("the picture size \"" + std::string(fields[2]) + "\" is not \"cx cy\" from 1 to 256");
        else {
            m_toolBars.push_back(std::move(toolBar));
            m_open = true;
        }
        return;
    }
    // Past this check a toolbar is open, so m_toolBars.back() is valid below.
    if (!m_open) {
        fail("\"" + std::string(keyword) + "\" outside a toolbar");
        return;
    }
    ToolBarResource& toolBar = m_toolBars.back().resource;
    if (keyword == "END") {
        // A toolbar of separators alone is refused, as they do not count as pictures. A refused
        // END leaves the toolbar open.
        if (fields.size() != 1)
            fail("END takes nothing after it");
        else if (PictureCount(toolBar) == 0)
            fail("toolbar " + std::to_string(toolBar.id) + " has no buttons");
        else
            m_open = false;
        return;
    }
    if (keyword == "SEPARATOR") {
        // The 0 stored for a separator cannot be mistaken for a command, as BUTTON ids start at 1.
        if (fields.size() != 1)
            fail("SEPARATOR takes nothing after it");
        else
            toolBar.buttons.push_back(0);
        return;
    }
    if (keyword == "BUTTON") {
        UINT id = 0;
        if (fields.size() != 2 || !StringTableFile::ParseId(fields[1], id))
            fail("BUTTON needs a command id from 1 to 65535");
        else
            toolBar.buttons.push_back(id);
        return;
    }
    // Reached only inside a toolbar; elsewhere an unknown word is reported as outside one.
    fail("unknown keyword \"" + std::string(keyword) + "\"");
}
