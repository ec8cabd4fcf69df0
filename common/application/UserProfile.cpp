#include "UserProfile.h"
#include "kSettings.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfileFile.h"

namespace {

bool UserProfilePath(std::string& path)
{
    std::string folder;
    if (!kSettings::GetPerUserFolder(folder))
        return false;
    path = folder + "\\" + DeliverableProfileFileName();
    return true;
}

} // namespace

std::string GetUserProfileString(const std::string& section, const std::string& key, const std::string& def)
{
    std::string path;
    return UserProfilePath(path) ? CProfileFile(path).GetString(section, key, def) : def;
}

bool WriteUserProfileString(const std::string& section, const std::string& key, const char* text)
{
    std::string path;
    return UserProfilePath(path) && CProfileFile(path).WriteString(section.c_str(), key.c_str(), text);
}
