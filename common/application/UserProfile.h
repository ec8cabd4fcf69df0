#pragma once
// The user's own state, which is no setting of the installation (the recent files, the
// main window's place): kept in the user's profile of the store's shared file (the one the
// store lays over it), and never written to the shared profile of the system folder,
// whether that takes writes or not. The shared profile holds the defaults everyone starts
// from.
#include <string>

class kSettings;

// The value in the user's profile; the default when it lacks the key or there is no
// per-user folder.
std::string GetUserProfileString(const kSettings& settings, const std::string& section, const std::string& key,
                                 const std::string& def);
// Writes the value there (a null text removes the key); false when there is no per-user
// folder or the file refuses the write.
bool WriteUserProfileString(const kSettings& settings, const std::string& section, const std::string& key,
                            const char* text);
