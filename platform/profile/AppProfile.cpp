/*
 * Holds the process-wide deliverable setting and maps each deliverable to its folder and file
 * names. GetPerUserFolder takes the deliverable as an argument instead of reading the setting, so
 * one process can place files for several.
 */
#include "AppProfile.h"
#include "ProfileFolders.h"

namespace {

Deliverable g_deliverable = Deliverable::DesktopProgram;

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

std::string DeliverableFolderName(Deliverable kind)
{
    switch (kind) {
    case Deliverable::Control: return "XS";
    case Deliverable::InternetControl: return "XI";
    // The desktop program shares the return below the switch with values outside the enumeration.
    case Deliverable::DesktopProgram: break;
    }
    return "DE";
}

std::string DeliverableProfileFileName(Deliverable kind)
{
    switch (kind) {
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

bool GetPerUserFolder(Deliverable deliverable, UserFolder kind, std::string& folder)
{
    std::string path;
    const bool found = kind == UserFolder::Config ? GetUserAppDataFolder(path)
                       : kind == UserFolder::Data ? GetUserDataFolder(path)
                                                  : GetUserCacheFolder(path);
    if (!found)
        return false;
    // A base folder ending in either kind of slash gets no second separator.
    if (path.empty() || (path.back() != '\\' && path.back() != '/'))
        path += '\\';
    path += "Halvorn\\QVD" + std::to_string(ProgramVersionMajor()) + "\\" + DeliverableFolderName(deliverable);
    if (!CreateFolders(path))
        return false;
    // The output is assigned only once the folders exist, so a false result leaves the caller's
    // string unchanged.
    folder = path;
    return true;
}
