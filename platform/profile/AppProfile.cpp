#include "AppProfile.h"
#include "CProfileFile.h"
#include "ProfileFolders.h"
#include <optional>

namespace {

Deliverable g_deliverable = Deliverable::DesktopProgram;
std::optional<std::string> g_profilePath;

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
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultText)
{
    return CProfileFile(GetProfileFilePath()).GetString(section, key, defaultText);
}

int GetProfileInt(const std::string& section, const std::string& key, int defaultValue)
{
    return CProfileFile(GetProfileFilePath()).GetInt(section, key, defaultValue);
}

BOOL WriteProfileString(const std::string& section, const std::string& key, const char* text)
{
    return CProfileFile(GetProfileFilePath()).WriteString(section.c_str(), key.c_str(), text);
}

BOOL WriteProfileInt(const std::string& section, const std::string& key, int value)
{
    return WriteProfileString(section, key, std::to_string(value).c_str());
}
