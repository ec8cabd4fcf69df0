/*
 * Builds lists of paths and names from numbered keys, read from the profile, from an option text
 * or from both. The list loaders hand LoadList a ListKeys row with the section and key prefixes to
 * read; LoadList clears the list, appends the profile's entries when the text calls for them, then
 * those of the text itself. Numbering starts at 1 and the first empty value ends a list. The
 * folder text is kept so that ReloadFolders can repeat its load, while name lists are stored as
 * whole option texts and parsed at each query.
 */
#include "kTemplateLists.h"
#include "FileServices.h"
#include "OptionText.h"
#include "PathMacros.h"
#include "kSettings.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/CProfileFile.h"

namespace {

std::string TrimTrailingWhiteSpace(std::string text)
{
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n' || text.back() == '\v' || text.back() == '\f'))
        text.pop_back();
    return text;
}

// An empty option text, or one that starts with "+", takes the profile's entries.
bool TakesProfile(const std::string& trimmedText)
{
    // Callers strip trailing blanks only, so a text such as " +Folder1=x" starts with a blank and
    // counts as an explicit list.
    return trimmedText.empty() || trimmedText[0] == '+';
}

std::string Numbered(const char* prefix, int n)
{
    return prefix + std::to_string(n);
}

// Appends the numbered profile entries of a section up to the first empty one; with a
// labels list, each entry's label is the key + "Name". Folders only when they exist.
void AppendFromProfile(const CProfile& profile, const char* section, const char* prefix, bool foldersOnly,
                       std::vector<std::string>& list, std::vector<std::string>* labels)
{
    // Folder1 and Folder3 without a Folder2 yield one entry: keys behind a gap are not seen.
    for (int n = 1;; ++n) {
        const std::string key = Numbered(prefix, n);
        std::string value = profile.GetString(section, key, "");
        if (value.empty())
            break;
        value = ExpandPathMacros(value, profile);
        // A folder that does not exist is skipped rather than taken as the end, so Folder2 is
        // still read when Folder1 is gone.
        if (foldersOnly && !IsDirectory(value))
            continue;
        list.push_back(value);
        // Pushed only together with its entry, and even when empty, which keeps labels[i] beside
        // list[i].
        if (labels)
            labels->push_back(profile.GetString(section, key + "Name", ""));
    }
}

} // namespace

// The loaders fill this by position, so the order of the fields matters.
struct kTemplateLists::ListKeys
{
    const char* section;       // profile section of the numbered entries
    const char* profilePrefix; // "Folder", "Set", "Group"
    const char* optionPrefix;  // numbered keys of an option text
    bool withPrivateFolders;   // the template folders also take "PrivTemplates"
    const char* otherOptionPrefix = nullptr; // numbered keys read where the first has none
};

// Each loader gets an empty text and so reads the profile; m_folderText stays empty, which lets
// ReloadFolders load again.
kTemplateLists::kTemplateLists(kSettings& settings) : m_pSettings(&settings)
{
    LoadTemplateFolders({});
    LoadDefaultTemplate({});
    LoadSymbolGroups({});
    LoadStreetToolSets({});
}

void kTemplateLists::LoadList(const std::string& optionText, const ListKeys& keys,
                              std::vector<std::string>& list, std::vector<std::string>* labels)
{
    list.clear();
    if (labels)
        labels->clear();
    const std::string trimmed = TrimTrailingWhiteSpace(optionText);
    const CProfile& profile = m_pSettings->Profile();
    // A text with "+" runs both blocks, an explicit list only the second, an empty text only this
    // one.
    if (TakesProfile(trimmed)) {
        AppendFromProfile(profile, keys.section, keys.profilePrefix, false, list, labels);
        if (keys.withPrivateFolders)
            AppendFromProfile(profile, "PrivTemplates", "Folder", true, list, labels);
    }
    if (!trimmed.empty()) {
        for (int n = 1;; ++n) {
            const std::string key = Numbered(keys.optionPrefix, n);
            std::string value = GetOptionValue(trimmed, key, "");
            // The second prefix is tried for each number: "Group1=a;Set2=b" gives a and b, and
            // Group1 wins over a Set1 beside it.
            if (value.empty() && keys.otherOptionPrefix)
                value = GetOptionValue(trimmed, Numbered(keys.otherOptionPrefix, n), "");
            if (value.empty())
                break;
            list.push_back(ExpandPathMacros(value, profile));
            // The label key ends differently from the profile's: "Folder1Label" here,
            // "Folder1Name" there.
            if (labels)
                labels->push_back(GetOptionValue(trimmed, key + "Label", ""));
        }
    }
}

void kTemplateLists::LoadTemplateFolders(const std::string& optionText)
{
    // ReloadFolders passes m_folderText itself; assigning a string to itself leaves it as it was,
    // so optionText is still good for the load below.
    m_folderText = optionText;
    LoadList(optionText, ListKeys{"BaseDrawings", "Folder", "Folder", true}, m_templateFolders,
             &m_folderLabels);
}

// The text is the path itself, not a list of numbered keys, and a leading "+" has no special
// meaning here.
void kTemplateLists::LoadDefaultTemplate(const std::string& optionText)
{
    const CProfile& profile = m_pSettings->Profile();
    m_defaultTemplate =
        ExpandPathMacros(optionText.empty() ? profile.GetString("BaseDrawings", "Default", "") : optionText, profile);
}

void kTemplateLists::LoadStreetToolSets(const std::string& optionText)
{
    LoadList(optionText, ListKeys{"StreetToolSets", "Set", "Set", false}, m_streetToolSets, nullptr);
}

void kTemplateLists::LoadSymbolGroups(const std::string& optionText)
{
    LoadList(optionText, ListKeys{"Symbols", "Group", "Group", false, "Set"}, m_symbolGroups, nullptr);
}

void kTemplateLists::ReloadFolders()
{
    // The same test the loader applies, so a text of blanks (read as the profile) reloads.
    if (TakesProfile(TrimTrailingWhiteSpace(m_folderText)))
        LoadTemplateFolders(m_folderText);
}

void kTemplateLists::SetNotifyNames(const std::string& optionText)
{
    const std::string classKey = GetOptionValue(optionText, "Class", "");
    if (classKey.empty())
        return;
    // The whole text is stored in place of the class's earlier one; GetNameList picks the names
    // out later.
    if (GetOptionValue(optionText, "Name1", "").empty())
        m_nameLists.erase(classKey);
    else
        m_nameLists[classKey] = optionText;
}

void kTemplateLists::GetNameList(const std::string& classKey,
                                 std::vector<std::string>& names) const
{
    names.clear();
    auto it = m_nameLists.find(classKey);
    if (it == m_nameLists.end())
        return;
    for (int n = 1;; ++n) {
        std::string name = GetOptionValue(it->second, Numbered("Name", n), "");
        if (name.empty())
            break;
        names.push_back(name);
    }
}

std::string kTemplateLists::GetNextName(const std::string& classKey,
                                        const std::string& current) const
{
    std::vector<std::string> names;
    GetNameList(classKey, names);
    if (names.empty())
        return {};
    // With the names A, B and C, the one after C is at (2 + 1) % 3 = 0, which is A. The match is
    // exact, case included, and the first match counts when a name is repeated.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == current)
            return names[(i + 1) % names.size()];
    return names.front();
}

bool kTemplateLists::SamePath(const std::string& a, const std::string& b)
{
    const auto unify = [](std::string s) {
        for (char& c : s)
            if (c == '/')
                c = '\\';
        return s;
    };
    // Only copies are changed, so the entries keep their spelling while "Maps/Town" equals
    // "maps\town".
    return CProfileFile::FoldCase(unify(a)) == CProfileFile::FoldCase(unify(b));
}
