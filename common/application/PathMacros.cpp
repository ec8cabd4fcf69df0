#include "PathMacros.h"
#include "platform/profile/AppProfile.h"

std::string ExpandFirstPathMacro(const std::string& text)
{
    const size_t amp = text.find('&');
    if (amp == std::string::npos)
        return text;
    const std::string prefix = text.substr(0, amp);
    const size_t stop = text.find_first_of(":;\\\r\n", amp);
    std::string name;
    std::string tail;
    if (stop == std::string::npos) {
        name = text.substr(amp + 1);
    } else {
        name = text.substr(amp + 1, stop - amp - 1);
        const bool lineBreak = text[stop] == '\r' || text[stop] == '\n';
        tail = text.substr(lineBreak ? stop + 1 : stop);
    }
    // Straight from the file: macros may change while the settings cache holds old values.
    return prefix + GetProfileString("Symbolics", name, "") + tail;
}

std::string ExpandPathMacros(const std::string& text)
{
    std::string result = text;
    for (int round = 0; round < kMaxPathMacroExpansions; ++round) {
        if (result.find('&') == std::string::npos)
            break;
        result = ExpandFirstPathMacro(result);
    }
    return result;
}
