/*
 * Prepares command texts for display: one function shortens a command's string for a menu by
 * dropping a leading drawing phrase, the other fetches its tool tip.
 */
#include "BarTexts.h"

#include "platform/services/StringTable.h"
#include "platform/ui/CommandTexts.h"

#include <QString>

namespace {

// The first count characters of the text, code points counted.
std::string Left(const std::string& text, int count)
{
    return QString::fromStdString(text).left(count).toStdString();
}

std::string From(const std::string& text, int position)
{
    return QString::fromStdString(text).mid(position).toStdString();
}

std::string Upper(const std::string& text)
{
    return QString::fromStdString(text).toUpper().toStdString();
}

} // namespace

std::string BitmapMenuText(UINT commandId)
{
    if (commandId == 0)
        return {};
    const std::string text = LoadString(commandId);
    // Only the copy used for comparing is upper-cased, so the match ignores case and the result
    // keeps its own: "Draw a Circle" gives "Circle".
    const std::string head = Upper(Left(text, 7));
    if (head == "DRAW A ")
        return From(text, 7);
    if (head == "DRAW AN")
        return From(text, 8);
    // Tested last, since the longer heads begin with the same five characters. "Draw Text" gives
    // "Text".
    if (Upper(Left(text, 5)) == "DRAW ")
        return From(text, 5);
    return text;
}

BOOL OnToolTipNeedText(UINT id, std::string& text)
{
    // The request counts as answered whatever text comes back.
    text = CommandTipText(id);
    return TRUE;
}
