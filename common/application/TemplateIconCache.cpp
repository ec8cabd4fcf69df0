#include "TemplateIconCache.h"
#include "platform/profile/ProfileFolders.h"
#include <cctype>

namespace {

constexpr const char* kCacheName = "icons.qvi";

// The folder's cache file in the deliverable's cache folder: named after the folder's
// last name (for the reader) and its whole path (so two folders of one name never share),
// under "TemplateIcons".
std::string UserCachePath(Deliverable deliverable, const std::string& folder, bool make)
{
    std::string root;
    if (!GetPerUserFolder(deliverable, UserFolder::Cache, root))
        return {};
    // Separators of either kind, a trailing one and letter case do not make another folder.
    std::string key;
    for (char c : folder)
        key += c == '/' ? '\\' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    while (key.size() > 1 && key.back() == '\\')
        key.pop_back();
    const std::string place = root + "\\TemplateIcons\\" + FolderTag(key);
    if (make && !CreateFolders(place))
        return {};
    return place + "\\" + kCacheName;
}

} // namespace

std::string TemplateIconCacheToRead(Deliverable deliverable, const std::string& folder)
{
    const std::string user = UserCachePath(deliverable, folder, false);
    if (!user.empty() && IsRegularFile(user))
        return user;
    return folder + "\\" + kCacheName;
}

std::string TemplateIconCacheToWrite(Deliverable deliverable, const std::string& folder)
{
    return UserCachePath(deliverable, folder, true);
}
