#include "TemplateIconCache.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kCacheName = "icons.qvi";

// The folder's cache file in the user's cache folder: the folder's last name (for the
// reader) and a stable hash of its whole path (so two folders of one name never share),
// under "TemplateIcons".
std::string UserCachePath(const std::string& folder, bool make)
{
    std::string root;
    if (!GetPerUserFolder(UserFolder::Cache, root))
        return {};
    // Separators of either kind, a trailing one and letter case do not make another folder.
    std::string key;
    for (char c : folder)
        key += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (key.size() > 1 && key.back() == '\\')
        key.pop_back();
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a
    for (unsigned char c : key) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    const std::size_t cut = key.find_last_of('\\');
    std::string name = cut == std::string::npos ? key : key.substr(cut + 1);
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    char tag[20];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
    const std::string place = root + "\\TemplateIcons\\" + name + "-" + tag;
    if (make && !CreateFolders(place))
        return {};
    return place + "\\" + kCacheName;
}

} // namespace

std::string TemplateIconCacheToRead(const std::string& folder)
{
    const std::string user = UserCachePath(folder, false);
    if (!user.empty() && IsRegularFile(user))
        return user;
    return folder + "\\" + kCacheName;
}

std::string TemplateIconCacheToWrite(const std::string& folder)
{
    return UserCachePath(folder, true);
}
