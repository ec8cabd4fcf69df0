#pragma once
// A program's profile: the shared profile file and, when laid over it, the user's own
// profile of the same name. With the user's profile laid over it the shared file is
// read-only input: a read answers the user's value where the user's file has the key,
// else the shared file's; every write goes to the user's file. An empty user's path lays
// an empty profile over it that takes no writes (no per-user folder): the shared file is
// still never written. Without a layer, reads and writes are the shared file's.
//
// A value object: each settings store holds its own, so that two environments of one
// process read and write only their own files. It names the deliverable it belongs to,
// which places the user's profile: a process may hold profiles of several.
#include "AppProfile.h"
#include "platform/base/WinTypes.h"
#include <optional>
#include <string>

class CProfile
{
public:
    // Over the shared file of that path (a stored text: may hold backslashes), with no
    // user's profile laid over it; the desktop program's unless another is named.
    explicit CProfile(std::string path, Deliverable deliverable = Deliverable::DesktopProgram);

    const std::string& GetFilePath() const { return m_path; }
    Deliverable GetDeliverable() const { return m_deliverable; }
    // Another shared file: takes away the user's profile laid over the old one.
    void SetFilePath(const std::string& path);

    // Lays the user's profile of that path over the shared one (empty: a layer that takes
    // no writes).
    void SetUserFilePath(const std::string& path);
    bool HasUserLayer() const { return m_userPath.has_value(); }
    // The user's profile's path (empty when none is laid or none could be had).
    const std::string& GetUserFilePath() const;
    // Where the user's profile of this shared file lives (its folder made): the
    // deliverable's per-user config folder, under the shared file's name. A shared file
    // outside the system folder has a sub-folder of its own there, named after its folder
    // (FolderTag), so that shared files of one name in two folders never share the user's
    // file. False when there is no per-user folder.
    bool GetUserProfilePath(std::string& path) const;
    // Lays that user's profile over it; false (and an empty layer that takes no writes)
    // when there is no per-user folder.
    bool LayUserProfileOver();

    // The private-profile calls on this profile.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultText) const;
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    // A null text deletes the key.
    BOOL WriteString(const std::string& section, const std::string& key, const char* text) const;
    BOOL WriteInt(const std::string& section, const std::string& key, int value) const;

private:
    std::string m_path;
    Deliverable m_deliverable;
    // The user's profile over the shared one, when laid (an empty text: none can be had).
    std::optional<std::string> m_userPath;
};
