#include "PathMacros.h"
#include "platform/profile/CProfile.h"
#include <strings.h>

namespace {

bool IsAbsolutePath(const std::string& path)
{
    return !path.empty() && (path[0] == '/' || path[0] == '\\' || (path.size() > 1 && path[1] == ':'));
}

// The system folder as the profile names it. The shipped profile names it relative to
// itself ("." for the folder it lies in), so that a tree copied or installed elsewhere
// finds its own content and never that of the tree it was made in.
std::string SystemFolderValue(const std::string& value, const CProfile& owner)
{
    if (value.empty() || IsAbsolutePath(value))
        return value;
    const std::string& profile = owner.GetFilePath();
    const std::size_t cut = profile.find_last_of("\\/");
    if (cut == std::string::npos)
        return value;
    const std::string folder = profile.substr(0, cut);
    return value == "." ? folder : folder + "\\" + value;
}

} // namespace

std::string ExpandFirstPathMacro(const std::string& text, const CProfile& profile)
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
    std::string value = profile.GetString("Symbolics", name, "");
    if (strcasecmp(name.c_str(), kSystemFolderMacro) == 0)
        value = SystemFolderValue(value, profile);
    return prefix + value + tail;
}

std::string ExpandPathMacros(const std::string& text, const CProfile& profile)
{
    std::string result = text;
    for (int round = 0; round < kMaxPathMacroExpansions; ++round) {
        if (result.find('&') == std::string::npos)
            break;
        result = ExpandFirstPathMacro(result, profile);
    }
    return result;
}
