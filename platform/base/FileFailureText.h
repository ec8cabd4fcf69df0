#pragma once
// How a failure with a file the user named is told: the caller's own text first, then on
// a line of its own the file and, where the system gave one, its reason
// ("Failed to open document.\n/home/ann/scene.qvd: Permission denied"). The name alone
// does not tell a missing file from a locked one, nor the reason alone which file.
#include <string>

class CFileException;

// "PATH: REASON" in the system's words (the cause's own text when the system gave none).
std::string FileFailureText(const std::string& path, const CFileException& reason);
// The text, a line break and FileFailureText.
std::string FileFailureText(const std::string& text, const std::string& path, const CFileException& reason);
// The text, then on a line of its own the file it is about, unless the text names it
// already (for failures the system gave no reason for: a damaged or foreign file).
std::string NamingFile(const std::string& text, const std::string& path);
