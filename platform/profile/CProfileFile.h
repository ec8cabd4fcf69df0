#pragma once
// One INI file read and written with the private-profile rules the program relies on:
// section and key names compared without case, the first of duplicate entries wins,
// values trimmed and stripped of one pair of enclosing quotes, at most 4095 characters
// returned, comment and blank lines kept, and every write rewritten to the file at once
// through a new file in the same folder that replaces it when complete
// (CReplacementFile), so a crash never leaves half a file, and what a killed write left
// beside it goes with the next write.
//
// The file is UTF-8; a line that is not valid UTF-8 is read as code page 1252. A file
// that cannot be read (too large, not a regular file) gives every read its default and
// refuses every write, so a damaged profile is never overwritten.
#include "platform/base/WinTypes.h"
#include <cstddef>
#include <string>
#include <vector>

class CProfileFile
{
public:
    static constexpr std::size_t kMaxValueChars = 4095;
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // The path is a stored text; backslashes become slashes when the file is touched.
    explicit CProfileFile(std::string path);

    const std::string& GetPath() const { return m_path; }

    // The value, or the default (with its trailing blanks removed) when the key is absent.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& defaultText) const;
    // The leading number of the value; the default when the key is absent or empty.
    int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
    // Whether the key is present (with any value, an empty one included).
    bool HasKey(const std::string& section, const std::string& key) const;
    // Names in file order, each once.
    std::vector<std::string> GetSectionNames() const;
    std::vector<std::string> GetKeyNames(const std::string& section) const;

    // A null text deletes the key, a null key deletes the whole section, a null section
    // writes nothing (FALSE). Names or texts that would break the file's lines (line
    // breaks, "]" in a section name, "=" in a key) are refused with FALSE.
    BOOL WriteString(const char* section, const char* key, const char* text);
    BOOL WriteInt(const char* section, const char* key, int value);

    // The integer read of a text: leading blanks, an optional sign, then digits up to the
    // first other character; no digits give 0. Wraps modulo 2^32 like the platform call.
    static int TextToInt(const std::string& text);
    // Section and key names compare without case (ASCII and Latin-1 letters), blanks
    // around them ignored.
    static bool SameName(const std::string& a, const std::string& b);
    // The text with ASCII and Latin-1 capitals made small, for comparisons without case.
    static std::string FoldCase(const std::string& text);
    // How many times a profile file was rewritten in this process: a reader that keeps
    // what it read knows whether to read again.
    static unsigned long long Writes();

private:
    std::string m_path;
};
