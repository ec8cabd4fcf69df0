/*
 * Reads and writes single values in the user's profile, asking the settings for its path at each
 * call and making a CProfileFile just for that access. Without a path, no file is touched.
 */
#include "UserProfile.h"
#include "kSettings.h"
#include "platform/profile/CProfileFile.h"

std::string GetUserProfileString(const kSettings& settings, const std::string& section, const std::string& key,
                                 const std::string& def)
{
    std::string path;
    return settings.GetUserProfilePath(path) ? CProfileFile(path).GetString(section, key, def) : def;
}

bool WriteUserProfileString(const kSettings& settings, const std::string& section, const std::string& key,
                            const char* text)
{
    std::string path;
    return settings.GetUserProfilePath(path) && CProfileFile(path).WriteString(section.c_str(), key.c_str(), text);
}
