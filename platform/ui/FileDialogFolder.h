#pragma once
// Where the program's file dialogs open: in the folder of the file last opened or saved,
// else in the user's documents folder (the home folder when there is none), never in the
// folder the process happened to start in.
#include <string>

// The folder the next file dialog opens in.
std::string FileDialogFolder();
// A file was opened or saved: its folder is where the next dialog opens (an empty path
// forgets the folder).
void RememberFileFolder(const std::string& path);
// The path a dialog proposes: a bare name (or none) is put into FileDialogFolder(); a path
// with a folder stays as it is.
std::string InFileDialogFolder(const std::string& path);
