#pragma once
// The settings store: every setting of the program, read through a cache and written
// through to its profile at once. One store belongs to the owner of the engine (the
// program, a module, a test), which makes it over its own profile and gives it to the
// engine in its environment; two stores over two profiles never see each other's values.
#include "platform/base/WinTypes.h"
#include "platform/profile/CProfile.h"
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class kIconLibraryReader;
class kTemplateLists;

// A cache key: the section and the key kept apart, so that ("AB", "C") and ("A", "BC")
// never meet in one entry. Text() joins them as the settings listing shows them.
struct SettingsKey
{
    std::string section;
    std::string key;

    std::string Text() const { return section + key; }
    bool operator==(const SettingsKey&) const = default;
};

struct SettingsKeyHash
{
    std::size_t operator()(const SettingsKey& k) const noexcept;
};

// Cached settings: key to value text (integers as their decimal text).
using kSettingsMap = std::unordered_map<SettingsKey, std::string, SettingsKeyHash>;

class kSettings
{
public:
    // Over its own copy of the profile: laying the user's profile over it later changes
    // this store's only.
    explicit kSettings(CProfile profile);
    // A store over no file, for an environment given none: every read answers the default
    // it names, every write is refused (false) and nothing is kept, so that nothing of
    // another owner's file reaches what it serves.
    static std::unique_ptr<kSettings> OverNoFile();
    virtual ~kSettings();
    kSettings(const kSettings&) = delete;
    kSettings& operator=(const kSettings&) = delete;

    // The first read of a key fixes its value for the run: a later read with another
    // default answers the cached value.
    int GetInt(const std::string& section, const std::string& key, int def);
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def);
    // A null default counts as an empty text.
    std::string GetString(const std::string& section, const std::string& key, const char* def);
    // The profile write's success flag; the cache keeps the new value either way.
    BOOL WriteInt(const std::string& section, const std::string& key, int value);
    // A null text deletes the key from the file and caches an empty text.
    BOOL WriteString(const std::string& section, const std::string& key, const char* text);
    BOOL WriteString(const std::string& section, const std::string& key, const std::string& text);

    // A copy of the whole cache, owned by the caller.
    std::unique_ptr<kSettingsMap> Snapshot();
    // Puts the map's values into the cache where missing or different; entries the map
    // lacks stay, and the file is not written.
    void MergeIntoCache(const kSettingsMap& map);

    // Grows at every change of what a read may answer: a write, a merge that changes an
    // entry, a cache emptied. A reader that keeps a value it reads for every shape drawn
    // compares this instead of reading again. Looks for the installation first, as a read
    // does, so that what a read would find there counts too.
    unsigned long long Changes()
    {
        if (!m_firstUseDone)
            CheckFirstUse();
        return m_changes;
    }

    // The profile itself, for reads that must see the file as it is now, past the cache
    // (path macros, the template groups); the user's profile is laid over it first as a
    // read through the store would.
    CProfile& Profile();
    // The shared file the store reads (its user's layer aside); empty over no file.
    const std::string& FilePath() const { return m_profile.GetFilePath(); }
    // The deliverable the store's profile belongs to: it places the user's files.
    Deliverable GetDeliverable() const { return m_profile.GetDeliverable(); }
    // The user's own profile of the store's shared file (laid over it or not yet); false
    // when there is no per-user folder.
    bool GetUserProfilePath(std::string& path) const { return m_profile.GetUserProfilePath(path); }
    // Whether the store stands over no file (an environment's given no store).
    bool IsOverNoFile() const { return m_overNoFile; }
    // The store as made anew over the profile: nothing read, looked at or said before is
    // kept (a program started again).
    void Restart(CProfile profile);

    // Once "Symbolics"/"SysFldr" is present: lay the user's profile over the shared one
    // (when the application has not yet), which is never written.
    void CheckFirstUse();
    // For the writer of the installation itself: the profile in use is the one being
    // made, with no user's profile laid over it, ever.
    void UseOnlyTheProfileSet() { m_firstUseDone = TRUE; }
    // Once per run: when the first template folder lies in the installation or cannot be
    // written or listed, copy the templates into the per-user folder (named through the
    // reader, see CopyTemplatesToUserFolder) and let the lists reload.
    void CheckTemplateFolders(kTemplateLists& templateLists, kIconLibraryReader* reader);
    // Lays the user's profile over the shared one and reads every value again; says once
    // when there is no per-user folder to keep changes in.
    void UsePerUserProfile();
    // The templates each template folder's icon library names (read through the reader,
    // which the drawing model gives in the environment; without one none are named).
    void CopyTemplatesToUserFolder(kIconLibraryReader* reader);
    // Writes "Symbolics"/"TemplUser" (the user's template folder) to the user's profile
    // when the profile has none, and makes the private template folders inside it.
    void EnsureUserTemplateFolder();

    // The per-user config folder of the store's deliverable (made when missing): the XDG
    // config folder + "\Halvorn\QVD<major>\<deliverable>". False when there is no such
    // folder.
    bool GetPerUserFolder(std::string& folder) const;
    // The user's template folder: "Template" in the deliverable's per-user data folder
    // (made).
    bool GetPerUserTemplateFolder(std::string& folder) const;

private:
    void Store(const std::string& section, const std::string& key, std::string text);
    // Empties the cache: every value is read again.
    void ForgetCache();

    unsigned long long m_changes = 0;

    CProfile m_profile;
    kSettingsMap m_cache;
    // The last look for the installed profile that found none: the profile file then, the
    // profile writes made by then and when (steady clock, nanoseconds; 0: none yet).
    std::string m_lookedPath;
    unsigned long long m_lookedWrites = 0;
    long long m_lookedAt = 0;
    bool m_overNoFile = false;
    BOOL m_firstUseDone = FALSE;
    BOOL m_templateFoldersDone = FALSE;
    // The warning about a shared file that takes no changes is shown once.
    BOOL m_reportedNoCopy = FALSE;
};
