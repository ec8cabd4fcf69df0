/*
 * Keeps a per-user registry of classes, ProgIDs, type libraries and component categories in one
 * text file of bracketed sections and key=value lines. Nothing is cached between calls: a lookup
 * loads and parses the file afresh, and the Register and Unregister functions go through Update,
 * which loads, applies one change and saves. Parse and Format are the two halves of the file
 * format and must stay in step, since the file is rewritten whole from what Parse kept. The
 * registering functions therefore refuse text that would not read back as it was written. A
 * malformed line is reported on stderr and skipped, while a file that cannot be read fails the
 * whole operation.
 */
#include "CRegistry.h"

#include "platform/base/CException.h"
#include "platform/base/CReplacementFile.h"
#include "platform/profile/CProfileFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The leading semicolon makes Parse pass over this line when the file is read back.
constexpr char kHeader[] = "; Classes registered for this user. Written by the automation layer.\n";

// What the lines after a section header belong to: None holds until the first header, Skipped
// follows a header that was refused.
enum class SectionKind { None, Skipped, Class, ProgId, TypeLib, Category };

// The file holds one value per line, so a value with a break in it would come back cut short, its
// remainder read as a line of its own.
bool HasLineBreak(const std::string& text) { return text.find_first_of("\r\n") != std::string::npos; }

// Accepts the whole text or nothing, and leaves out untouched on failure. Ten characters are
// enough for the largest decimal value, 4294967295.
bool ParseUnsigned(const std::string& text, int base, std::uint32_t& out)
{
    if (text.empty() || text.size() > 10)
        return false;
    char* end = nullptr;
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, base);
    // strtoul takes a sign and wraps negative numbers, so signs are refused here. 4294967296 also
    // has ten digits and passes the length check; where unsigned long is 64 bits wide only the
    // comparison stops it.
    if (errno || *end || value > 0xFFFFFFFFul || text[0] == '-' || text[0] == '+' || text[0] == ' ')
        return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// Upper-case digits without a prefix, which ParseUnsigned reads back in base 16: 1033 becomes 409.
std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%X", value);
    return text;
}

// Adds an identifier once and keeps the list sorted, so the order in the saved file does not
// depend on the order of registration.
void AddCategory(std::vector<CATID>& list, const CATID& catid)
{
    if (std::find(list.begin(), list.end(), catid) == list.end()) {
        list.push_back(catid);
        std::sort(list.begin(), list.end());
    }
}

// Applies one key of a class section; false when the value is malformed.
bool ApplyClassKey(RegistryClass& entry, const std::string& key, const std::string& value)
{
    // Keys are matched with regard to case. A repeated key overwrites the earlier value, except
    // Category, which adds to the list. An unknown key counts as malformed, so the caller reports
    // it.
    std::uint32_t number = 0;
    if (key == "Library") {
        // An empty path is accepted here but not for LocalServer below; one that is given must be
        // absolute.
        if (!value.empty() && value[0] != '/')
            return false;
        entry.library = value;
    } else if (key == "LocalServer") {
        if (value.empty() || value[0] != '/')
            return false;
        entry.localServer = value;
    } else if (key == "ProgID") {
        entry.progId = value;
    } else if (key == "TypeName") {
        entry.typeName = value;
    } else if (key == "ThreadingModel") {
        entry.threadingModel = value;
    } else if (key == "MiscStatus") {
        if (!ParseUnsigned(value, 10, number))
            return false;
        entry.miscStatus = number;
    } else if (key == "ToolboxBitmap") {
        // The field is an int, so values above its positive range are refused before the cast.
        if (!ParseUnsigned(value, 10, number) || number > 0x7FFFFFFF)
            return false;
        entry.toolboxBitmap = static_cast<int>(number);
    } else if (key == "Control") {
        if (value != "0" && value != "1")
            return false;
        entry.control = value == "1";
    } else if (key == "TypeLib") {
        const auto guid = GUID::Parse(value);
        if (!guid)
            return false;
        entry.typeLib = *guid;
    } else if (key == "Version") {
        entry.typeLibVersion = value;
    } else if (key == "Category") {
        const auto guid = GUID::Parse(value);
        if (!guid)
            return false;
        AddCategory(entry.categories, *guid);
    } else {
        return false;
    }
    return true;
}

bool ApplyTypeLibKey(RegistryTypeLib& entry, const std::string& key, const std::string& value)
{
    std::uint32_t number = 0;
    if (key == "Library") {
        if (!value.empty() && value[0] != '/')
            return false;
        entry.library = value;
    } else if (key == "HelpString") {
        entry.helpString = value;
    } else if (key == "HelpFile") {
        entry.helpFile = value;
    } else if (key == "Lcid") {
        // Locales are written in hexadecimal by Format, unlike the decimal numbers of a class
        // section.
        if (!ParseUnsigned(value, 16, number))
            return false;
        entry.lcid = number;
    } else {
        return false;
    }
    return true;
}

void Complain(const std::vector<std::string>& messages)
{
    for (const std::string& message : messages)
        std::fprintf(stderr, "registry %s: %s\n", CRegistry::GetPath().c_str(), message.c_str());
}

// Reads the whole file, or says why not; a missing file is empty.
bool ReadFile(const std::string& path, std::string& text)
{
    // A missing file gives true with empty text, so the first registration can start from nothing.
    // An empty path, meaning no location could be determined, is a failure.
    text.clear();
    if (path.empty())
        return false;
    // O_NONBLOCK keeps the open from hanging when the path names a pipe with no writer; the
    // S_ISREG check then turns such a file away.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return errno == ENOENT;
    struct stat st{};
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && std::uint64_t(st.st_size) <= CRegistry::kMaxFileBytes;
    if (ok) {
        char buffer[65536];
        for (;;) {
            const ssize_t n = read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            // The size is checked again while reading because the file may grow after fstat.
            if (n < 0 || text.size() + std::size_t(n) > CRegistry::kMaxFileBytes) {
                ok = false;
                break;
            }
            if (n == 0)
                break;
            text.append(buffer, std::size_t(n));
        }
    }
    close(fd);
    if (!ok)
        std::fprintf(stderr, "registry %s: not a regular file of at most %zu bytes; not read\n", path.c_str(),
                     CRegistry::kMaxFileBytes);
    return ok;
}

// Loads, changes and saves; a registry that cannot be read is left alone.
template <class Change>
HRESULT Update(Change change)
{
    // change works on the loaded contents and returns a failure to abandon them, S_FALSE when
    // there was nothing to change, or S_OK to have them saved.
    RegistryContents contents;
    // Stopping here matters: going on with empty contents would replace a file that merely could
    // not be read.
    if (!CRegistry::Load(contents))
        return REGDB_E_WRITEREGDB;
    const HRESULT hr = change(contents);
    // S_FALSE saves a needless rewrite and reaches the caller as S_OK, so removing something that
    // was not registered succeeds.
    if (FAILED(hr) || hr == S_FALSE)
        return FAILED(hr) ? hr : S_OK;
    return CRegistry::Save(contents);
}

// Refuses what Parse could not read back: line breaks, relative paths, and a ProgID with blanks or
// brackets, since the ProgID becomes part of a section header.
bool ValidClass(const RegistryClass& entry)
{
    for (const std::string* text : {&entry.library, &entry.localServer, &entry.progId, &entry.typeName,
                                    &entry.threadingModel, &entry.typeLibVersion}) {
        if (HasLineBreak(*text))
            return false;
    }
    return (entry.library.empty() || entry.library[0] == '/') &&
           (entry.localServer.empty() || entry.localServer[0] == '/') &&
           entry.progId.find_first_of("[]") == std::string::npos &&
           entry.progId.find_first_of(" \t") == std::string::npos;
}

} // namespace

std::string CRegistry::GetPath()
{
    // A relative override yields an empty path rather than falling through to the user's default
    // file, so Load and Save both fail. An override set to empty text counts as not set.
    if (const char* path = std::getenv("CORVANE_REGISTRY"); path && *path)
        return path[0] == '/' ? std::string(path) : std::string();
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return std::string(data) + "/corvane/registry.ini";
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share/corvane/registry.ini";
    return {};
}

bool CRegistry::Load(RegistryContents& contents)
{
    // Cleared first, so a failed load leaves the caller with empty contents and not with old ones.
    // Malformed lines do not make the load fail.
    contents = RegistryContents{};
    std::string text;
    if (!ReadFile(GetPath(), text))
        return false;
    std::vector<std::string> messages;
    contents = Parse(text, messages);
    Complain(messages);
    return true;
}

RegistryContents CRegistry::Parse(const std::string& text, std::vector<std::string>& messages)
{
    RegistryContents contents;
    SectionKind kind = SectionKind::None;
    // These point at the entry the current section fills. Each is set before kind takes the
    // matching value, so the switch below follows only a pointer that has been set.
    RegistryClass* currentClass = nullptr;
    RegistryTypeLib* currentTypeLib = nullptr;
    std::map<LCID, std::string>* currentCategory = nullptr;
    std::string currentProgId;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    const auto skip = [&](const char* why) { messages.push_back("line " + std::to_string(number) + ": " + why + "; skipped"); };
    while (std::getline(lines, line)) {
        ++number;
        // Lets a file with CR LF line ends be read like any other.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == ';')
            continue;
        // A carriage return left in a line would not come back as it was once written and
        // read again; the writers never put one there.
        const bool strayReturn = line.find('\r') != std::string::npos;
        if (line[0] == '[') {
            // Set before the header is examined, so the lines under a refused header are dropped
            // instead of landing in the section before it.
            kind = SectionKind::Skipped;
            // A lone opening bracket fails here too, so the line has at least two characters when
            // the brackets are cut off below.
            if (strayReturn || line.back() != ']') {
                skip("malformed section");
                continue;
            }
            const std::string name = line.substr(1, line.size() - 2);
            // Splits at the first blank only: TypeLib, an identifier and 1.0 give the head TypeLib
            // and a rest that still holds both the identifier and the version.
            const std::size_t blank = name.find(' ');
            const std::string head = name.substr(0, blank);
            const std::string rest = blank == std::string::npos ? std::string() : name.substr(blank + 1);
            if (head == "CLSID") {
                const auto guid = GUID::Parse(rest);
                if (!guid) {
                    skip("malformed class identifier");
                    continue;
                }
                // The entry exists from here on, even if no key follows. A second section for the
                // same class continues the first one's entry.
                currentClass = &contents.classes[*guid];
                currentClass->clsid = *guid;
                kind = SectionKind::Class;
            } else if (head == "ProgID" && !rest.empty() && rest.find_first_of(" \t") == std::string::npos) {
                // Only the name is kept for now; the ProgID enters the contents once a valid CLSID
                // line follows.
                currentProgId = rest;
                kind = SectionKind::ProgId;
            } else if (head == "TypeLib") {
                const std::size_t space = rest.find(' ');
                const auto guid = GUID::Parse(rest.substr(0, space));
                // The version is half of the map key, so a header without one, or with nothing
                // after the blank, is refused.
                if (!guid || space == std::string::npos || space + 1 == rest.size()) {
                    skip("malformed type library");
                    continue;
                }
                const std::string version = rest.substr(space + 1);
                currentTypeLib = &contents.typeLibs[{*guid, version}];
                currentTypeLib->guid = *guid;
                currentTypeLib->version = version;
                kind = SectionKind::TypeLib;
            } else if (head == "Category") {
                const auto guid = GUID::Parse(rest);
                if (!guid) {
                    skip("malformed category");
                    continue;
                }
                currentCategory = &contents.categories[*guid];
                kind = SectionKind::Category;
            } else {
                skip("unknown section");
            }
            continue;
        }
        if (strayReturn) {
            skip("carriage return inside a line");
            continue;
        }
        // Splits at the first equals sign, so a value may contain more of them: HelpString=a=b
        // gives a=b. Blanks are not trimmed on either side.
        const std::size_t equals = line.find('=');
        if (equals == std::string::npos || equals == 0) {
            skip("not a key=value line");
            continue;
        }
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        switch (kind) {
        case SectionKind::None: skip("outside any section"); break;
        // No message here, because the header was already reported when it was refused.
        case SectionKind::Skipped: break;
        case SectionKind::Class:
            if (!ApplyClassKey(*currentClass, key, value))
                skip("malformed class value");
            break;
        case SectionKind::ProgId: {
            // A key other than CLSID ends up as no identifier and is reported in the same way as a
            // malformed one.
            const auto guid = key == "CLSID" ? GUID::Parse(value) : std::nullopt;
            if (!guid)
                skip("malformed ProgID value");
            else
                contents.progIds[currentProgId] = *guid;
            break;
        }
        case SectionKind::TypeLib:
            if (!ApplyTypeLibKey(*currentTypeLib, key, value))
                skip("malformed type library value");
            break;
        case SectionKind::Category: {
            std::uint32_t lcid = 0;
            // The key itself is the locale in hexadecimal: 409=Controls stores Controls under
            // 1033.
            if (!ParseUnsigned(key, 16, lcid))
                skip("malformed category locale");
            else
                (*currentCategory)[lcid] = value;
            break;
        }
        }
    }
    return contents;
}

// Writes what Parse reads. Comments and lines Parse skipped are not part of the contents, so they
// are gone after the next save.
std::string CRegistry::Format(const RegistryContents& contents)
{
    std::string out = kHeader;
    for (const auto& [clsid, entry] : contents.classes) {
        out += "\n[CLSID " + clsid.ToString() + "]\n";
        // Empty values are left out, as are the zero, false and null ones below; Parse starts from
        // a fresh entry, so an absent key reads back as the default.
        const auto put = [&](const char* key, const std::string& value) {
            if (!value.empty())
                out += std::string(key) + "=" + value + "\n";
        };
        put("Library", entry.library);
        put("LocalServer", entry.localServer);
        put("ProgID", entry.progId);
        put("TypeName", entry.typeName);
        put("ThreadingModel", entry.threadingModel);
        if (entry.miscStatus)
            put("MiscStatus", std::to_string(entry.miscStatus));
        if (entry.toolboxBitmap)
            put("ToolboxBitmap", std::to_string(entry.toolboxBitmap));
        if (entry.control)
            put("Control", "1");
        if (!entry.typeLib.IsNull())
            put("TypeLib", entry.typeLib.ToString());
        put("Version", entry.typeLibVersion);
        for (const CATID& catid : entry.categories)
            put("Category", catid.ToString());
    }
    for (const auto& [progId, clsid] : contents.progIds)
        out += "\n[ProgID " + progId + "]\nCLSID=" + clsid.ToString() + "\n";
    for (const auto& [key, entry] : contents.typeLibs) {
        out += "\n[TypeLib " + entry.guid.ToString() + " " + entry.version + "]\n";
        if (!entry.library.empty())
            out += "Library=" + entry.library + "\n";
        if (!entry.helpString.empty())
            out += "HelpString=" + entry.helpString + "\n";
        if (!entry.helpFile.empty())
            out += "HelpFile=" + entry.helpFile + "\n";
        out += "Lcid=" + Hex(entry.lcid) + "\n";
    }
    for (const auto& [catid, descriptions] : contents.categories) {
        out += "\n[Category " + catid.ToString() + "]\n";
        for (const auto& [lcid, description] : descriptions)
            out += Hex(lcid) + "=" + description + "\n";
    }
    return out;
}

HRESULT CRegistry::Save(const RegistryContents& contents)
{
    const std::string path = GetPath();
    if (path.empty())
        return REGDB_E_WRITEREGDB;
    std::error_code error;
    // The error is not examined; whether there is a file to write is decided by OpenReplacement
    // below.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    const std::string text = Format(contents);
    CReplacementFile file;
    if (!file.OpenReplacement(path))
        return REGDB_E_WRITEREGDB;
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
    } catch (const CException&) {
        file.Discard();
        return REGDB_E_WRITEREGDB;
    }
    // The save counts as done only when Commit succeeds; a failed write has discarded the
    // replacement before this point.
    return file.Commit() ? S_OK : REGDB_E_WRITEREGDB;
}

// Replaces the class's entry except for its categories, which are merged: a class stored with
// category A and registered again with B ends up with both. The old entry is read for its
// categories and ProgID before it is overwritten.
HRESULT CRegistry::RegisterClass(const RegistryClass& entry)
{
    if (!ValidClass(entry))
        return E_INVALIDARG;
    return Update([&](RegistryContents& contents) {
        RegistryClass updated = entry;
        auto found = contents.classes.find(entry.clsid);
        if (found != contents.classes.end()) {
            for (const CATID& catid : found->second.categories)
                AddCategory(updated.categories, catid);
            // A ProgID the class had before that now names nothing goes with it.
            if (!found->second.progId.empty() && found->second.progId != entry.progId)
                contents.progIds.erase(found->second.progId);
        }
        // AddCategory sorts only when it adds something, so a list passed in unsorted still needs
        // this.
        std::sort(updated.categories.begin(), updated.categories.end());
        contents.classes[entry.clsid] = updated;
        if (!entry.progId.empty()) {
            // FindProgId ignores case, so spellings that differ only in case must not coexist. An
            // earlier one is removed even if it named another class; the latest registration wins.
            for (auto it = contents.progIds.begin(); it != contents.progIds.end();) {
                if (CProfileFile::FoldCase(it->first) == CProfileFile::FoldCase(entry.progId))
                    it = contents.progIds.erase(it);
                else
                    ++it;
            }
            contents.progIds[entry.progId] = entry.clsid;
        }
        return S_OK;
    });
}

HRESULT CRegistry::UnregisterClass(REFCLSID clsid)
{
    return Update([&](RegistryContents& contents) -> HRESULT {
        auto found = contents.classes.find(clsid);
        bool changed = false;
        if (found != contents.classes.end()) {
            contents.classes.erase(found);
            changed = true;
        }
        // Goes by the identifier, not by the entry's own ProgID, so several names for one class
        // all go, and names left without a class entry are cleared too.
        for (auto it = contents.progIds.begin(); it != contents.progIds.end();) {
            if (it->second == clsid) {
                it = contents.progIds.erase(it);
                changed = true;
            } else {
                ++it;
            }
        }
        return changed ? S_OK : S_FALSE;
    });
}

HRESULT CRegistry::RegisterTypeLib(const RegistryTypeLib& entry)
{
    // The version stands in the section header after a blank, so blanks, brackets and an empty
    // version are refused.
    if (HasLineBreak(entry.helpString) || HasLineBreak(entry.helpFile) || HasLineBreak(entry.library) ||
        entry.version.empty() || entry.version.find_first_of(" []\r\n") != std::string::npos ||
        (!entry.library.empty() && entry.library[0] != '/'))
        return E_INVALIDARG;
    return Update([&](RegistryContents& contents) {
        // Keyed by identifier and version together, so versions of one library stand side by side
        // and only the same version is replaced.
        contents.typeLibs[{entry.guid, entry.version}] = entry;
        return S_OK;
    });
}

HRESULT CRegistry::UnregisterTypeLib(const GUID& guid, const std::string& version)
{
    return Update([&](RegistryContents& contents) -> HRESULT {
        return contents.typeLibs.erase({guid, version}) ? S_OK : S_FALSE;
    });
}

HRESULT CRegistry::RegisterCategory(const CATID& catid, LCID lcid, const std::string& description)
{
    if (HasLineBreak(description))
        return E_INVALIDARG;
    return Update([&](RegistryContents& contents) {
        // Sets the description for one locale and leaves the category's other locales alone.
        contents.categories[catid][lcid] = description;
        return S_OK;
    });
}

// Removes the category with its descriptions in every locale; classes that list it keep it in
// their own lists.
HRESULT CRegistry::UnregisterCategory(const CATID& catid)
{
    return Update([&](RegistryContents& contents) -> HRESULT {
        return contents.categories.erase(catid) ? S_OK : S_FALSE;
    });
}

HRESULT CRegistry::RegisterClassCategory(REFCLSID clsid, const CATID& catid)
{
    return Update([&](RegistryContents& contents) {
        // Creates the entry when the class is not registered yet, so categories may be recorded
        // first; a later RegisterClass merges them in.
        RegistryClass& entry = contents.classes[clsid];
        entry.clsid = clsid;
        AddCategory(entry.categories, catid);
        return S_OK;
    });
}

HRESULT CRegistry::UnregisterClassCategory(REFCLSID clsid, const CATID& catid)
{
    return Update([&](RegistryContents& contents) -> HRESULT {
        auto found = contents.classes.find(clsid);
        if (found == contents.classes.end())
            return S_FALSE;
        auto& list = found->second.categories;
        const auto it = std::find(list.begin(), list.end(), catid);
        if (it == list.end())
            return S_FALSE;
        // Removing an element keeps the rest sorted. The class entry stays even when its last
        // category goes.
        list.erase(it);
        return S_OK;
    });
}

// Returns a copy. An unreadable registry and an unknown class both give nullopt, so a caller
// cannot tell them apart.
std::optional<RegistryClass> CRegistry::FindClass(REFCLSID clsid)
{
    RegistryContents contents;
    if (!Load(contents))
        return std::nullopt;
    const auto found = contents.classes.find(clsid);
    if (found == contents.classes.end())
        return std::nullopt;
    return found->second;
}

std::optional<CLSID> CRegistry::FindProgId(const std::string& progId)
{
    RegistryContents contents;
    if (!Load(contents))
        return std::nullopt;
    // The map is ordered by exact spelling, so a lookup without regard to case has to walk it; the
    // first match is returned.
    const std::string folded = CProfileFile::FoldCase(progId);
    for (const auto& [name, clsid] : contents.progIds) {
        if (CProfileFile::FoldCase(name) == folded)
            return clsid;
    }
    return std::nullopt;
}

// Looks only at the categories recorded for the class, without loading its library. An
// unregistered class implements nothing.
bool CRegistry::ClassImplements(REFCLSID clsid, const CATID& catid)
{
    const auto entry = FindClass(clsid);
    return entry && std::find(entry->categories.begin(), entry->categories.end(), catid) != entry->categories.end();
}
