/*
 * Lays a user's profile over a shared one by choosing a CProfileFile for each call; no file
 * contents are kept here. m_userPath carries three states: unset means no layer, empty means a
 * layer that refuses writes, and a path means a working layer. LayUserProfileOver derives that
 * path from the shared file's name and the deliverable, then sets the state.
 */
#include "CProfile.h"
#include "AppProfile.h"
#include "CProfileFile.h"
#include "ProfileFolders.h"

CProfile::CProfile(std::string path, Deliverable deliverable)
    : m_path(std::move(path)), m_deliverable(deliverable)
{
}

void CProfile::SetFilePath(const std::string& path)
{
    m_path = path;
    m_userPath.reset();
}

void CProfile::SetUserFilePath(const std::string& path)
{
    m_userPath = path;
}

const std::string& CProfile::GetUserFilePath() const
{
    // The empty text is static because the method returns a reference, which must outlive the
    // call.
    static const std::string none;
    return m_userPath ? *m_userPath : none;
}

bool CProfile::GetUserProfilePath(std::string& path) const
{
    const std::size_t cut = m_path.find_last_of("\\/");
    const std::string fileName = cut == std::string::npos ? m_path : m_path.substr(cut + 1);
    std::string folder;
    if (fileName.empty() || !GetPerUserFolder(m_deliverable, UserFolder::Config, folder))
        return false;
    // The system folder's files keep the place their users' files always had; a bare
    // name is the system folder's.
    if (cut != std::string::npos) {
        // A cut at 0 means the file lies in the root, as in "/a.ini"; the slash itself is then the
        // folder, since an empty text would name none.
        const std::string sharedFolder = CanonicalPath(cut == 0 ? m_path.substr(0, 1) : m_path.substr(0, cut));
        if (sharedFolder.empty())
            return false;
        if (sharedFolder != CanonicalPath(GetWindowsDirectory())) {
            folder += "\\" + FolderTag(sharedFolder);
            if (!CreateFolder(folder))
                return false;
        }
    }
    path = folder + "\\" + fileName;
    return true;
}

bool CProfile::LayUserProfileOver()
{
    std::string path;
    const bool found = GetUserProfilePath(path);
    // This runs on failure too: path is then still empty, which sets the layer that refuses writes
    // instead of leaving writes to the shared file.
    SetUserFilePath(path);
    return found;
}

namespace {

// The file a read of the key answers from: the user's where it has the key.
CProfileFile ReadingFile(const std::string& shared, const std::optional<std::string>& user,
                         const std::string& section, const std::string& key)
{
    // An empty layer has no file to ask, so reads fall through to the shared file.
    if (user && !user->empty()) {
        CProfileFile userFile(*user);
        // Presence of the key decides, not its value: an empty entry in the user's file still
        // hides the shared one.
        if (userFile.HasKey(section, key))
            return userFile;
    }
    return CProfileFile(shared);
}

} // namespace

std::string CProfile::GetString(const std::string& section, const std::string& key,
                                const std::string& defaultText) const
{
    return ReadingFile(m_path, m_userPath, section, key).GetString(section, key, defaultText);
}

int CProfile::GetInt(const std::string& section, const std::string& key, int defaultValue) const
{
    return ReadingFile(m_path, m_userPath, section, key).GetInt(section, key, defaultValue);
}

BOOL CProfile::WriteString(const std::string& section, const std::string& key, const char* text) const
{
    if (m_userPath) {
        if (m_userPath->empty())
            return FALSE;
        return CProfileFile(*m_userPath).WriteString(section.c_str(), key.c_str(), text);
    }
    return CProfileFile(m_path).WriteString(section.c_str(), key.c_str(), text);
}

BOOL CProfile::WriteInt(const std::string& section, const std::string& key, int value) const
{
    return WriteString(section, key, std::to_string(value).c_str());
}
