#include "kSettings.h"
#include "OptionText.h"
#include "PathMacros.h"
#include "TemplateIconCache.h"
#include "kEnvironment.h"
#include "kIconLibraryReader.h"
#include "kTemplateLists.h"
#include "platform/base/CFile.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/CProfileFile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include <chrono>
#include <functional>

namespace {

// How long a look that found no installed profile holds.
constexpr long long kLookAgainNs = 250'000'000;

// The template lists name their templates through it.
const CSeam g_iconReaderSeam("the icon library's reader", CSeam::kAlways, {}, kEnvironment::Lacks<kIconLibraryReader>);

// Both separators count: stored paths carry backslashes, paths of this system slashes.
std::size_t LastSeparator(const std::string& path)
{
    return path.find_last_of("\\/");
}

} // namespace

std::size_t SettingsKeyHash::operator()(const SettingsKey& k) const noexcept
{
    std::size_t h = std::hash<std::string>()(k.section);
    return h ^ (std::hash<std::string>()(k.key) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
}

kSettings::kSettings(CProfile profile) : m_profile(std::move(profile))
{
    m_cache.reserve(100);
}

std::unique_ptr<kSettings> kSettings::OverNoFile()
{
    // An empty user's layer takes no writes, should anything write the profile itself.
    CProfile none{std::string()};
    none.SetUserFilePath({});
    auto settings = std::make_unique<kSettings>(std::move(none));
    settings->m_overNoFile = true;
    // Nothing is installed there to look for.
    settings->m_firstUseDone = TRUE;
    return settings;
}

kSettings::~kSettings() = default;

void kSettings::Restart(CProfile profile)
{
    m_profile = std::move(profile);
    m_overNoFile = false;
    ForgetCache();
    m_firstUseDone = FALSE;
    m_templateFoldersDone = FALSE;
    m_reportedNoCopy = FALSE;
    m_lookedPath.clear();
    m_lookedWrites = 0;
    m_lookedAt = 0;
}

CProfile& kSettings::Profile()
{
    CheckFirstUse();
    return m_profile;
}

void kSettings::Store(const std::string& section, const std::string& key, std::string text)
{
    m_cache[SettingsKey{section, key}] = std::move(text);
}

void kSettings::ForgetCache()
{
    m_cache.clear();
    ++m_changes;
}

int kSettings::GetInt(const std::string& section, const std::string& key, int def)
{
    if (m_overNoFile)
        return def;
    CheckFirstUse();
    auto it = m_cache.find(SettingsKey{section, key});
    if (it != m_cache.end())
        return CProfileFile::TextToInt(it->second);
    int value = m_profile.GetInt(section, key, def);
    Store(section, key, std::to_string(value));
    return value;
}

std::string kSettings::GetString(const std::string& section, const std::string& key,
                                 const std::string& def)
{
    if (m_overNoFile)
        return def;
    CheckFirstUse();
    auto it = m_cache.find(SettingsKey{section, key});
    if (it != m_cache.end())
        return it->second;
    std::string value = m_profile.GetString(section, key, def);
    Store(section, key, value);
    return value;
}

std::string kSettings::GetString(const std::string& section, const std::string& key,
                                 const char* def)
{
    return GetString(section, key, std::string(def ? def : ""));
}

BOOL kSettings::WriteInt(const std::string& section, const std::string& key, int value)
{
    if (m_overNoFile)
        return FALSE;
    CheckFirstUse();
    Store(section, key, std::to_string(value));
    ++m_changes;
    return m_profile.WriteInt(section, key, value);
}

BOOL kSettings::WriteString(const std::string& section, const std::string& key,
                            const char* text)
{
    if (m_overNoFile)
        return FALSE;
    CheckFirstUse();
    Store(section, key, text ? std::string(text) : std::string());
    ++m_changes;
    return m_profile.WriteString(section, key, text);
}

BOOL kSettings::WriteString(const std::string& section, const std::string& key,
                            const std::string& text)
{
    return WriteString(section, key, text.c_str());
}

std::unique_ptr<kSettingsMap> kSettings::Snapshot()
{
    CheckFirstUse();
    return std::make_unique<kSettingsMap>(m_cache);
}

void kSettings::MergeIntoCache(const kSettingsMap& map)
{
    if (m_overNoFile)
        return;
    CheckFirstUse();
    for (const auto& [key, text] : map) {
        auto it = m_cache.find(key);
        if (it == m_cache.end())
            m_cache.emplace(key, text);
        else if (it->second != text)
            it->second = text;
        else
            continue;
        ++m_changes;
    }
}

void kSettings::CheckFirstUse()
{
    if (m_firstUseDone)
        return;
    // Until the installation has written its system folder the profile is not set up;
    // look again at a later access. A look reads the whole file, and without an
    // installation every setting read asks (a drawing's shapes read many), so the next
    // look waits until this process wrote a profile, the profile file moved, or a
    // quarter of a second passed (another process installing).
    const long long now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                              std::chrono::steady_clock::now().time_since_epoch())
                              .count();
    if (m_lookedAt != 0 && m_lookedWrites == CProfileFile::Writes() && now - m_lookedAt < kLookAgainNs &&
        m_lookedPath == m_profile.GetFilePath())
        return;
    m_lookedPath = m_profile.GetFilePath();
    m_lookedWrites = CProfileFile::Writes();
    m_lookedAt = now;
    if (m_profile.GetString("Symbolics", "SysFldr", "(*)") == "(*)")
        return;
    m_firstUseDone = TRUE;
    // The shared profile is read-only input, whether the file system lets it be written
    // or not: what this user changes goes to the user's own profile laid over it.
    if (!m_profile.HasUserLayer() || m_profile.GetUserFilePath().empty())
        UsePerUserProfile();
    else
        EnsureUserTemplateFolder();
}

void kSettings::CheckTemplateFolders(kTemplateLists& templateLists, kIconLibraryReader* reader)
{
    if (m_templateFoldersDone)
        return;
    m_templateFoldersDone = TRUE;
    CheckFirstUse();

    const std::string folder = ExpandPathMacros(m_profile.GetString("BaseDrawings", "Folder1", ""), m_profile);
    if (folder.empty())
        return;
    // A folder of the installation is read-only input, writable or not: the user's
    // templates and their icon caches go to the user's own folders. Elsewhere the file
    // system decides.
    std::string temp;
    bool usable = !IsInsideFolder(folder, GetWindowsDirectory()) && CreateTempFileIn(folder, "QVD", temp);
    if (usable)
        RemoveFile(temp);
    // A folder that can be searched at all counts as found, empty or not.
    if (!usable || !CanListFolder(folder)) {
        CopyTemplatesToUserFolder(reader);
        templateLists.ReloadFolders();
    }
}

void kSettings::UsePerUserProfile()
{
    // Without a per-user folder the shared values are still read; nothing is written.
    if (!m_profile.LayUserProfileOver() && !m_reportedNoCopy) {
        m_reportedNoCopy = TRUE;
        // A store may serve several environments at once: it tells the user through the
        // process's message boxes, which an environment given no others uses too.
        MessageSink().MessageBox("The settings file \"" + CFile::NativePath(m_profile.GetFilePath()) +
                                     "\" is shared, and no personal settings file could be made. "
                                     "Settings changed now will not be kept.",
                                 {}, MB_OK | MB_ICONWARNING);
    }
    ForgetCache();
    EnsureUserTemplateFolder();
}

void kSettings::EnsureUserTemplateFolder()
{
    // "&TemplUser" names the user's template folder; the shipped profile keeps the
    // user's saved templates below it.
    std::string folder;
    if (!GetPerUserTemplateFolder(folder))
        return;
    if (m_profile.GetString("Symbolics", "TemplUser", "").empty())
        m_profile.WriteString("Symbolics", "TemplUser", folder.c_str());
    // The private template folders in the user's own folder are made, so that the
    // template dialogs offer them from the first run on.
    for (int n = 1;; ++n) {
        const std::string privateFolder =
            ExpandPathMacros(m_profile.GetString("PrivTemplates", "Folder" + std::to_string(n), ""), m_profile);
        if (privateFolder.empty())
            break;
        if (!IsFolder(privateFolder) && IsInsideFolder(privateFolder, folder))
            CreateFolders(privateFolder);
    }
}

bool kSettings::GetPerUserTemplateFolder(std::string& folder) const
{
    std::string data;
    if (!::GetPerUserFolder(GetDeliverable(), UserFolder::Data, data))
        return false;
    folder = data + "\\Template";
    return CreateFolder(folder);
}

void kSettings::CopyTemplatesToUserFolder(kIconLibraryReader* reader)
{
    std::string templateRoot;
    if (!GetPerUserTemplateFolder(templateRoot))
        return;
    m_profile.WriteString("Symbolics", "TemplUser", templateRoot.c_str());

    for (int n = 1;; ++n) {
        const std::string key = "Folder" + std::to_string(n);
        std::string folder = ExpandPathMacros(m_profile.GetString("BaseDrawings", key, ""), m_profile);
        if (folder.empty())
            break;
        // A trailing separator does not make the last name empty.
        std::string trimmed = folder;
        while (trimmed.size() > 1 && (trimmed.back() == '\\' || trimmed.back() == '/'))
            trimmed.pop_back();
        const std::size_t cut = LastSeparator(trimmed);
        const std::string lastName = cut == std::string::npos ? trimmed : trimmed.substr(cut + 1);

        std::vector<std::string> texts;
        if (cut != std::string::npos && reader && !reader->ReadIconTexts(TemplateIconCacheToRead(GetDeliverable(), trimmed), texts))
            texts.clear();

        const std::string target = templateRoot + "\\" + lastName;
        CreateFolder(target);
        for (const std::string& text : texts) {
            const std::string file = GetOptionValue(ExpandPathMacros(text, m_profile), "File", "");
            const std::size_t fileCut = LastSeparator(file);
            if (fileCut == std::string::npos)
                continue;
            const std::string fileName = file.substr(fileCut + 1);
            if (fileName.empty())
                continue;
            const std::string copy = target + "\\" + fileName;
            CopyFileNoOverwrite(trimmed + "\\" + fileName, copy);
            if (IsReadOnlyFile(copy))
                ClearReadOnly(copy);
        }
        if (!texts.empty())
            m_profile.WriteString("BaseDrawings", key, ("&TemplUser\\" + lastName).c_str());
    }
    ForgetCache();
}

bool kSettings::GetPerUserFolder(std::string& folder) const
{
    return ::GetPerUserFolder(GetDeliverable(), UserFolder::Config, folder);
}
