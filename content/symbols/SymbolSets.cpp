/*
 * Turns one table of symbol sets into set files and the profile entries that list them.
 * WriteSymbolSets walks the table in order: for each row it fills a new document's workbook with
 * the drawings the row's function makes, saves it, and then appends the entries. Row order
 * therefore decides the group numbers. The first failure ends the run, leaving the files already
 * saved in the folder.
 */
#include "SymbolSets.h"
#include "SymbolSetContents.h"

#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"

#include <exception>

namespace {

struct SetSource
{
    ShippedSymbolSet file;
    SymbolDrawings (*drawings)(kEnvironment& environment);
    // Also listed for the people layer.
    bool people;
};

const SetSource kSets[] = {
    {{"vehicles.qvds", "Vehicles"}, VehicleSymbols, false},
    {{"people.qvds", "People"}, PeopleSymbols, true},
    {{"traffic.qvds", "Traffic Control"}, TrafficControlSymbols, false},
    {{"markers.qvds", "Arrows and Impacts"}, MarkerSymbols, false},
    {{"landscape.qvds", "Trees and Buildings"}, LandscapeSymbols, false},
};

std::string ProfilePath(const std::string& fileName)
{
    return "&SysFldr\\" + fileName;
}

} // namespace

SymbolDrawings MakeSymbols(kEnvironment& environment, std::initializer_list<SymbolMaker> makers)
{
    SymbolDrawings drawings;
    for (SymbolMaker make : makers)
        drawings.push_back(make(environment));
    return drawings;
}

std::vector<ShippedSymbolSet> SymbolSetFiles()
{
    std::vector<ShippedSymbolSet> files;
    for (const SetSource& set : kSets)
        files.push_back(set.file);
    return files;
}

bool WriteSymbolSets(kEnvironment& environment, const std::string& folder, std::vector<SymbolProfileEntry>& entries, std::string& error)
{
    // After a failure the list holds the entries of the sets saved before it, so it is complete
    // only when the result is true.
    entries.clear();
    int group = 0;
    // The two groups are numbered apart: people.qvds, the second row, becomes Group2 under
    // "Symbols" but Group1 under "DVSymbols".
    int peopleGroup = 0;
    for (const SetSource& set : kSets) {
        const std::string path = folder + "/" + set.file.fileName;
        try {
            CCorvaneDoc document(environment);
            kWrkBk* workbook = document.GetWrkBk();
            if (!workbook) {
                error = "no workbook for " + path;
                return false;
            }
            workbook->SetName(set.file.setName);
            for (std::unique_ptr<kDrawing>& drawing : set.drawings(environment))
                workbook->AddDrawing(drawing.release());
            if (!document.SaveToPath(path)) {
                error = "cannot write " + path;
                return false;
            }
        } catch (const std::exception& failure) {
            // Sketches report trouble by throwing, for instance when a symbol builds nothing; here
            // that becomes the false result with the path in front.
            error = path + ": " + failure.what();
            return false;
        }
        entries.push_back({"Symbols", "Group" + std::to_string(++group), ProfilePath(set.file.fileName)});
        if (set.people)
            entries.push_back({"DVSymbols", "Group" + std::to_string(++peopleGroup), ProfilePath(set.file.fileName)});
    }
    return true;
}
