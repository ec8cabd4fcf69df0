/*
 * Reads and edits a profile file as a list of lines. Each read or write call loads the file afresh
 * through Load, which parses the lines into sections and entries; FindEntry then picks the entry
 * that counts. WriteString changes only the lines concerned and hands the whole document to Save,
 * which puts the other lines back with their original bytes. Names are compared trimmed and
 * case-folded throughout, so a lookup, a deletion and a listing agree on what counts as the same
 * name.
 */
#include "CProfileFile.h"
#include "platform/base/CFile.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/CodePage1252.h"
#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string Trim(const std::string& text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

std::string TrimRight(std::string text)
{
    while (!text.empty() && IsBlank(text.back()))
        text.pop_back();
    return text;
}

// At most the given number of characters (code points; a stray byte counts as one).
std::string TruncateChars(const std::string& s, std::size_t maxChars)
{
    std::size_t i = 0;
    for (std::size_t n = 0; n < maxChars && i < s.size(); ++n) {
        std::size_t len = Utf8SequenceLength(s, i);
        // Utf8SequenceLength answering 0 marks a stray byte; stepping by one keeps the loop
        // moving, and the cut never falls inside a valid sequence.
        i += len ? len : 1;
    }
    return s.substr(0, i);
}

// Case folding for name comparison: ASCII and the Latin-1 capitals (U+00C0..U+00DE
// without the multiplication sign), which are two-byte sequences C3 80..C3 9E.
std::string FoldName(const std::string& s)
{
    std::string out = s;
    for (std::size_t i = 0; i < out.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(out[i]);
        if (c >= 'A' && c <= 'Z') {
            out[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < out.size()) {
            // Adding 0x20 to the second byte gives the small letter: C3 84 (Ä) becomes C3 A4 (ä).
            unsigned char d = static_cast<unsigned char>(out[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97)
                out[i + 1] = static_cast<char>(d + 0x20);
            // The second byte belongs to this character and is stepped over whether or not it
            // changed.
            ++i;
        }
    }
    return out;
}

enum class LineKind { Other, Section, Entry };

struct Line
{
    std::string raw;   // the bytes as they stand in the file, without the line end
    LineKind kind = LineKind::Other;
    std::string name;  // section or key name, trimmed
    std::string value; // entry value, trimmed, quotes kept
};

// A parsed file together with what Save needs to rebuild it: the byte order mark, the line end and
// whether the last line had one. Missing and Unreadable are kept apart because a write may create
// a missing file but must not replace one that could not be read.
struct Document
{
    enum class State { Missing, Loaded, Unreadable };
    State state = State::Missing;
    bool bom = false;
    bool finalEol = true;
    std::string eol = "\n";
    std::vector<Line> lines;
};

// Sorts a line by its first non-blank character and keeps the raw bytes beside the parsed text.
// Blank lines, comments and lines without "=" stay Other, so lookups pass over them while Save
// still writes them.
Line ParseLine(std::string raw)
{
    Line line;
    line.raw = std::move(raw);
    // The encoding is decided line by line, so a file may mix UTF-8 and code page 1252; only the
    // parsed text is converted, not raw.
    std::string text = IsValidUtf8(line.raw) ? line.raw : CodePage1252ToUtf8(line.raw);
    std::string trimmed = Trim(text);
    if (trimmed.empty() || trimmed[0] == ';')
        return line;
    if (trimmed[0] == '[') {
        std::size_t close = trimmed.find(']');
        line.kind = LineKind::Section;
        // "[ Main ] x" gives "Main": the bracket is at index 7, so six characters from index 1 are
        // taken and trimmed. Without a closing bracket the rest of the line is the name.
        line.name = Trim(trimmed.substr(1, close == std::string::npos ? std::string::npos : close - 1));
        return line;
    }
    // The first "=" divides the entry, so a value may contain further ones: "a=b=c" gives the
    // value "b=c".
    std::size_t eq = trimmed.find('=');
    if (eq == std::string::npos)
        return line;
    line.kind = LineKind::Entry;
    line.name = Trim(trimmed.substr(0, eq));
    line.value = Trim(trimmed.substr(eq + 1));
    return line;
}

Document Load(const std::string& path)
{
    Document doc;
    std::string native = CFile::NativePath(path);
    // Non-blocking, so a FIFO or device under the profile's name cannot hang the reader.
    int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        doc.state = (errno == ENOENT || errno == ENOTDIR) ? Document::State::Missing
                                                          : Document::State::Unreadable;
        return doc;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<unsigned long long>(st.st_size) > CProfileFile::kMaxFileBytes) {
        close(fd);
        doc.state = Document::State::Unreadable;
        return doc;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        // The limit is checked again while reading, since the file may grow after fstat. The test
        // for a negative n must come first, or the cast would turn it into a huge size.
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > CProfileFile::kMaxFileBytes) {
            close(fd);
            doc.state = Document::State::Unreadable;
            return doc;
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    doc.state = Document::State::Loaded;

    std::size_t pos = 0;
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        doc.bom = true;
        pos = 3;
    }
    std::size_t firstNl = bytes.find('\n', pos);
    // The first line end sets the style for the whole file; Save joins all lines with it, so a
    // file of mixed line ends becomes uniform when written.
    if (firstNl != std::string::npos && firstNl > pos && bytes[firstNl - 1] == '\r')
        doc.eol = "\r\n";
    // A file with no text counts as properly ended.
    doc.finalEol = bytes.size() == pos || bytes.back() == '\n';
    while (pos < bytes.size()) {
        std::size_t nl = bytes.find('\n', pos);
        std::size_t end = nl == std::string::npos ? bytes.size() : nl;
        std::size_t textEnd = end;
        // One carriage return before the line feed belongs to the line end, so raw does not hold
        // it.
        if (textEnd > pos && bytes[textEnd - 1] == '\r')
            --textEnd;
        doc.lines.push_back(ParseLine(bytes.substr(pos, textEnd - pos)));
        pos = nl == std::string::npos ? bytes.size() : nl + 1;
    }
    return doc;
}

// The value as the read returns it: one pair of enclosing quotes removed, at most 4095
// characters (values read from lines that were not UTF-8 are already converted).
std::string Unquote(const std::string& value)
{
    std::string v = value;
    // The length test leaves a lone quote as it is, and unequal quotes at the two ends also stay.
    // The character limit is applied in GetString.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    return v;
}

// Index of the first entry of the key in any section of the name; -1 when absent.
long FindEntry(const Document& doc, const std::string& section, const std::string& key)
{
    const std::string s = FoldName(Trim(section));
    const std::string k = FoldName(Trim(key));
    // Starts false, so entries ahead of the first section are never found. Each later section of
    // the same name turns it on again, and the first match in file order wins.
    bool inSection = false;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const Line& line = doc.lines[i];
        if (line.kind == LineKind::Section)
            inSection = FoldName(line.name) == s;
        else if (inSection && line.kind == LineKind::Entry && FoldName(line.name) == k)
            return static_cast<long>(i);
    }
    return -1;
}

bool BreaksLine(const char* text)
{
    for (const char* p = text; *p; ++p)
        if (*p == '\n' || *p == '\r')
            return true;
    return false;
}

// Writes the whole document next to the file and renames it over the file (the file a
// symbolic link names, keeping its permissions and owner where it may).
unsigned long long g_writes = 0;

BOOL Save(const std::string& path, const Document& doc)
{
    // Counts attempts: a save that fails below has been counted as well.
    ++g_writes;
    std::string content;
    if (doc.bom)
        content = "\xEF\xBB\xBF";
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        content += doc.lines[i].raw;
        // Every line but the last always gets a line end; the last gets one only if the file had
        // one or a new entry was added.
        if (i + 1 < doc.lines.size() || doc.finalEol)
            content += doc.eol;
    }
    CReplacementFile file;
    if (!file.OpenReplacement(path))
        return FALSE;
    try {
        file.Write(content.data(), static_cast<UINT>(content.size()));
    } catch (const CFileException&) {
        return FALSE;
    }
    return file.Commit() ? TRUE : FALSE;
}

} // namespace

CProfileFile::CProfileFile(std::string path) : m_path(std::move(path)) {}

std::string CProfileFile::GetString(const std::string& section, const std::string& key,
                                    const std::string& defaultText) const
{
    Document doc = Load(m_path);
    long i = FindEntry(doc, section, key);
    // A key that is present with an empty value gives an empty text, not the default. The default
    // loses trailing blanks but keeps its quotes.
    std::string result = i < 0 ? TrimRight(defaultText) : Unquote(doc.lines[std::size_t(i)].value);
    return TruncateChars(result, kMaxValueChars);
}

int CProfileFile::GetInt(const std::string& section, const std::string& key,
                         int defaultValue) const
{
    Document doc = Load(m_path);
    long i = FindEntry(doc, section, key);
    if (i < 0)
        return defaultValue;
    std::string value = Unquote(doc.lines[std::size_t(i)].value);
    // An empty value falls back to the default, whereas text without leading digits, such as
    // "abc", reads as 0.
    return value.empty() ? defaultValue : TextToInt(value);
}

bool CProfileFile::HasKey(const std::string& section, const std::string& key) const
{
    // A missing or unreadable file loads with no lines, so the answer is then false.
    return FindEntry(Load(m_path), section, key) >= 0;
}

namespace {

// Names in first-seen order, each once however it is spelt.
class NameList
{
public:
    void Add(const std::string& name)
    {
        // The folded name serves only to detect repeats; the list keeps the spelling met first.
        if (m_folded.insert(FoldName(name)).second)
            m_names.push_back(name);
    }
    std::vector<std::string> Take() { return std::move(m_names); }

private:
    std::vector<std::string> m_names;
    std::set<std::string> m_folded;
};

} // namespace

std::vector<std::string> CProfileFile::GetSectionNames() const
{
    NameList names;
    // The loop binds to a member of the returned Document, which keeps that temporary alive until
    // the loop ends.
    for (const Line& line : Load(m_path).lines)
        if (line.kind == LineKind::Section)
            names.Add(line.name);
    return names.Take();
}

std::vector<std::string> CProfileFile::GetKeyNames(const std::string& section) const
{
    NameList names;
    const std::string s = FoldName(Trim(section));
    // Keys are gathered from all sections of the name, the same ones FindEntry searches.
    bool inSection = false;
    for (const Line& line : Load(m_path).lines) {
        if (line.kind == LineKind::Section)
            inSection = FoldName(line.name) == s;
        else if (inSection && line.kind == LineKind::Entry)
            names.Add(line.name);
    }
    return names.Take();
}

unsigned long long CProfileFile::Writes()
{
    return g_writes;
}

// Sets, adds or deletes an entry: a null text deletes the key, and a null key deletes the section.
// Names and text that would not parse back as one line of the intended kind are refused before the
// file is loaded.
BOOL CProfileFile::WriteString(const char* section, const char* key, const char* text)
{
    if (!section)
        return FALSE;
    const std::string sectionName = Trim(section);
    // A "]" inside the name would end it early when the line is parsed again.
    if (BreaksLine(section) || sectionName.find(']') != std::string::npos)
        return FALSE;
    if (key) {
        const std::string keyName = Trim(key);
        // Written out, a key starting with ";" would read back as a comment and one starting with
        // "[" as a section, while an "=" would move the start of the value.
        if (BreaksLine(key) || keyName.empty() || keyName.find('=') != std::string::npos ||
            keyName[0] == ';' || keyName[0] == '[')
            return FALSE;
    }
    if (text && BreaksLine(text))
        return FALSE;

    Document doc = Load(m_path);
    // Stopping here keeps a file that could not be read from being replaced by a nearly empty one;
    // a missing file goes on as an empty document.
    if (doc.state == Document::State::Unreadable)
        return FALSE;
    const std::string s = FoldName(sectionName);

    if (!key || !text) {
        // Deletion: every section of the name (null key) or every entry of the key in
        // them, so no older duplicate comes to light afterwards.
        const std::string k = key ? FoldName(Trim(key)) : std::string();
        std::vector<Line> kept;
        bool inSection = false;
        bool changed = false;
        for (Line& line : doc.lines) {
            if (line.kind == LineKind::Section)
                inSection = FoldName(line.name) == s;
            // With a null key the section line goes too, along with every comment and blank line
            // up to the next section. With a key, only its entries go.
            bool drop = inSection && (!key || (line.kind == LineKind::Entry &&
                                               FoldName(line.name) == k));
            if (drop)
                changed = true;
            else
                kept.push_back(std::move(line));
        }
        // Nothing to delete counts as success and skips Save, so a missing file is not created.
        if (!changed)
            return TRUE;
        doc.lines = std::move(kept);
        return Save(m_path, doc);
    }

    const std::string keyName = Trim(key);
    const std::string entry = keyName + "=" + text;
    long found = FindEntry(doc, sectionName, keyName);
    if (found >= 0) {
        Line& line = doc.lines[std::size_t(found)];
        // The key keeps the file's spelling, not the caller's, but blanks around the name and "="
        // are lost. The name is already UTF-8, so a line formerly in code page 1252 changes its
        // encoding here.
        line = ParseLine(line.name + "=" + text);
        return Save(m_path, doc);
    }
    // A new key goes behind the last non-blank line of the first section of the name.
    long sectionLine = -1;
    for (std::size_t i = 0; i < doc.lines.size() && sectionLine < 0; ++i)
        if (doc.lines[i].kind == LineKind::Section && FoldName(doc.lines[i].name) == s)
            sectionLine = static_cast<long>(i);
    if (sectionLine < 0) {
        doc.lines.push_back(ParseLine("[" + sectionName + "]"));
        doc.lines.push_back(ParseLine(entry));
    } else {
        // With the section at index 0, an entry at 1, a blank line at 2 and the next section at 3,
        // insertAt moves from 1 to 2, so the new key lands before the blank line. Comments count
        // as non-blank, and an empty section takes the key directly below its heading.
        std::size_t insertAt = std::size_t(sectionLine) + 1;
        for (std::size_t i = insertAt; i < doc.lines.size(); ++i) {
            if (doc.lines[i].kind == LineKind::Section)
                break;
            if (!Trim(doc.lines[i].raw).empty())
                insertAt = i + 1;
        }
        doc.lines.insert(doc.lines.begin() + static_cast<long>(insertAt), ParseLine(entry));
    }
    // Only adding a key sets this; replacing or deleting leaves the file's ending as it was.
    doc.finalEol = true;
    return Save(m_path, doc);
}

BOOL CProfileFile::WriteInt(const char* section, const char* key, int value)
{
    return WriteString(section, key, std::to_string(value).c_str());
}

int CProfileFile::TextToInt(const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    // Unsigned arithmetic makes long numbers wrap instead of overflowing a signed type:
    // "4294967297" gives 1. Reading stops at the first non-digit, so "12abc" gives 12.
    std::uint32_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
        value = value * 10u + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
    }
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

bool CProfileFile::SameName(const std::string& a, const std::string& b)
{
    // Applies the trimming and folding that FindEntry uses, so callers can match names as lookups
    // do.
    return FoldName(Trim(a)) == FoldName(Trim(b));
}

std::string CProfileFile::FoldCase(const std::string& text)
{
    // Unlike SameName, this leaves surrounding blanks in place.
    return FoldName(text);
}
