#pragma once
// The program's own symbol sets: vehicles, people, traffic control, arrows and impact
// markers, trees and buildings, each a set file of symbol drawings made through the
// engine's classes from our own coordinates. The files are the same bytes on every run.
//
// Making them needs the engine's services (InstallEngineServices) and a QGuiApplication
// (the palette pictures are rendered).
#include <string>
#include <vector>

class kEnvironment;

// One profile value a set needs: the section and key the palette reads, and the path
// with the system-folder macro ("&SysFldr\vehicles.qvds").
struct SymbolProfileEntry
{
    std::string section;
    std::string key;
    std::string value;
};

// One set: its file name and the name the palette lists it by.
struct ShippedSymbolSet
{
    std::string fileName;
    std::string setName;
};

// The sets in palette order.
std::vector<ShippedSymbolSet> SymbolSetFiles();

// Writes every set file into the folder (which must exist) and gives the profile entries
// that list them: the "Symbols" groups ("Group1", ...) for the symbols layer and the
// "DVSymbols" groups for the people layer. False when a file could not be written; the
// error names it. The drawings are made in the environment.
bool WriteSymbolSets(kEnvironment& environment, const std::string& folder, std::vector<SymbolProfileEntry>& entries,
                     std::string& error);
