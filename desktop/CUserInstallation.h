#pragma once
// What the set-up installs for the user (scripts/install-desktop-entry, run by `make run`)
// and its removal by `corvane /Unregister`: the desktop entry, the ".qvd" file type and the
// drawing server's registration for embedding. Only these go; whatever else the user's
// folders and registry hold stays.
#include <string>
#include <vector>

class CUserInstallation
{
public:
    // Under the user's data folder.
    static constexpr const char* kDesktopEntry = "applications/corvane.desktop";
    static constexpr const char* kFileType = "mime/packages/corvane-drawing.xml";

    // $XDG_DATA_HOME when it is an absolute path, else $HOME/.local/share; empty without
    // either.
    static std::string DataFolder();
    // The installed files, whether they exist or not.
    static std::vector<std::string> InstalledFiles();

    // Removes the files and the server's registration, then has the desktop's caches read
    // the folders again. False, with the reasons in problems, when any of it remains.
    static bool Unregister(std::vector<std::string>& problems);
};
