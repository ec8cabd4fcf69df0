/*
 * Hands out format numbers as 0xC000 plus the name's position in a shared list, so names must
 * never be removed or reordered while the program runs.
 */
#include "ClipboardFormats.h"
#include <QString>
#include <vector>

namespace {

constexpr UINT kFirstFormat = 0xC000;
constexpr UINT kLastFormat = 0xFFFF;

std::vector<std::string>& Names()
{
    static std::vector<std::string> names;
    return names;
}

} // namespace

UINT RegisterClipboardFormat(const std::string& name)
{
    if (name.empty())
        return 0;
    std::vector<std::string>& names = Names();
    // Names are matched without regard to case, as the system did.
    QString wanted = QString::fromStdString(name);
    for (size_t i = 0; i < names.size(); ++i) {
        // A match returns the first number, and the first spelling stays the stored one.
        if (QString::fromStdString(names[i]).compare(wanted, Qt::CaseInsensitive) == 0)
            return kFirstFormat + UINT(i);
    }
    // The range holds 16384 numbers; once all are used, a new name gets 0.
    if (names.size() > kLastFormat - kFirstFormat)
        return 0;
    names.push_back(name);
    return kFirstFormat + UINT(names.size() - 1);
}

std::string GetClipboardFormatName(UINT format)
{
    const std::vector<std::string>& names = Names();
    // The lower bound is tested first because the unsigned subtraction would wrap below it.
    if (format < kFirstFormat || format - kFirstFormat >= names.size())
        return {};
    return names[format - kFirstFormat];
}

std::string FormatMimeType(const std::string& formatName)
{
    // Without a blank the whole name is taken; a leading blank leaves nothing and gives an empty
    // result.
    std::string type = formatName.substr(0, formatName.find(' '));
    if (type.empty())
        return {};
    for (char& c : type) {
        if (c == '_')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return "application/x-" + type;
}
