/*
 * Cuts a command's string at its newlines into prompt and tooltip.
 */
#include "CommandTexts.h"
#include "platform/services/StringTable.h"
#include <QString>

namespace {

constexpr int kLongestString = 256;
constexpr int kLongestTip = 80;

// The first count characters of the text, code points counted.
std::string Left(const std::string& text, int count)
{
    return QString::fromStdString(text).left(count).toStdString();
}

} // namespace

std::string CommandPromptText(UINT id)
{
    const std::string whole = Left(LoadString(id), kLongestString);
    // Without a newline find() gives npos and substr() takes the whole string.
    return whole.substr(0, whole.find('\n'));
}

std::string CommandTipText(UINT id)
{
    const std::string whole = Left(LoadString(id), kLongestString);
    const size_t newline = whole.find('\n');
    std::string tip;
    if (newline != std::string::npos) {
        // For "Open a file\nOpen" the newline is at 11, so the tip starts at 12 and, with no
        // second newline, runs to the end.
        const size_t end = whole.find('\n', newline + 1);
        tip = whole.substr(newline + 1, end == std::string::npos ? std::string::npos : end - newline - 1);
    }
    if (tip.empty())
        tip = whole;
    return Left(tip, kLongestTip);
}
