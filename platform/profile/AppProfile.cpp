#include "AppProfile.h"
#include "CProfileFile.h"
#include "ProfileFolders.h"
#include <optional>

namespace {

Deliverable g_deliverable = Deliverable::DesktopProgram;
std::optional<std::string> g_profilePath;
// The user's profile over the shared one, when laid (an empty text: none can be had).
std::optional<std::string> g_userPath;

} // namespace

void SetDeliverable(Deliverable kind)
{
    g_deliverable = kind;
}

Deliverable GetDeliverable()
{
    return g_deliverable;
}

bool IsControlBuild()
{
    return g_deliverable != Deliverable::DesktopProgram;
}

std::string DeliverableFolderName()
{
    switch (g_deliverable) {
    case Deliverable::Control: return "XS";
    case Deliverable::InternetControl: return "XI";
    case Deliverable::DesktopProgram: break;
    }
    return "DE";
}

std::string DeliverableProfileFileName()
{
    switch (g_deliverable) {
    case Deliverable::Control: return "qvd2xs.ini";
    case Deliverable::InternetControl: return "qvd2xi.ini";
    case Deliverable::DesktopProgram: break;
    }
    return "qvd2de.ini";
}

int ProgramVersionMajor()
{
    // The one place the release number lives.
    return 2;
}

const std::string& GetProfileFilePath()
{
    if (!g_profilePath)
        g_profilePath = GetWindowsDirectory() + "\\" + DeliverableProfileFileName();
    return *g_profilePath;
}

void SetProfileFilePath(const std::string& path)
{
    g_profilePath = path;
    g_userPath.reset();
}

bool GetPerUserFolder(UserFolder kind, std::string& folder)
{
    std::string path;
    const bool found = kind == UserFolder::Config ? GetUserAppDataFolder(path)
                       : kind == UserFolder::Data ? GetUserDataFolder(path)
                                                  : GetUserCacheFolder(path);
    if (!found)
        return false;
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    path += "Halvorn\\QVD" + std::to_string(ProgramVersionMajor()) + "\\" + DeliverableFolderName();
    if (!CreateFolders(path))
        return false;
    folder = path;
    return true;
}

void SetUserProfileFilePath(const std::string& path)
{
    g_userPath = path;
}

bool HasUserProfileLayer()
{
    return g_userPath.has_value();
}

const std::string& GetUserProfileFilePath()
{
    static const std::string none;
    return g_userPath ? *g_userPath : none;
}

bool LayUserProfileOver()
{
    const std::string& shared = GetProfileFilePath();
    const std::size_t cut = shared.find_last_of("\\/");
    const std::string fileName = cut == std::string::npos ? shared : shared.substr(cut + 1);
    std::string folder;
    if (fileName.empty() || !GetPerUserFolder(UserFolder::Config, folder)) {
        SetUserProfileFilePath({});
        return false;
    }
    SetUserProfileFilePath(folder + "\\" + fileName);
    return true;
}

namespace {

// The file a read of the key answers from: the user's where it has the key.
CProfileFile ReadingFile(const std::string& section, const std::string& key)
{
    if (g_userPath && !g_userPath->empty()) {
        CProfileFile user(*g_userPath);
        if (user.HasKey(section, key))
            return user;
    }
    return CProfileFile(GetProfileFilePath());
}

} // namespace

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultText)
{
    return ReadingFile(section, key).GetString(section, key, defaultText);
}

int GetProfileInt(const std::string& section, const std::string& key, int defaultValue)
{
    return ReadingFile(section, key).GetInt(section, key, defaultValue);
}

BOOL WriteProfileString(const std::string& section, const std::string& key, const char* text)
{
    if (g_userPath) {
        if (g_userPath->empty())
            return FALSE;
        return CProfileFile(*g_userPath).WriteString(section.c_str(), key.c_str(), text);
    }
    return CProfileFile(GetProfileFilePath()).WriteString(section.c_str(), key.c_str(), text);
}

BOOL WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    return WriteProfileString(section, key, std::to_string(value).c_str());
}
