#pragma once
// A symbol set or tool set being authored: drawings that each hold one symbol in their
// "Symbol" layer, with the symbol's global properties ("Cmd", "SubCmd", "ToolMsg", ...)
// as that layer's attribute text and a picture of the symbol, which the palettes show as
// its icon. Written as one drawing file under the set's name.
#include "common/application/kScale.h"
#include <memory>
#include <string>
#include <utility>
#include <vector>

class kDrawing;
class kEnvironment;
class kShape;

// Option entries of an attribute text, in the order they are set.
using OptionEntries = std::vector<std::pair<std::string, std::string>>;

class SymbolSetFile
{
public:
    // Its drawings are made with the environment, which outlives the set.
    SymbolSetFile(kEnvironment& environment, std::string name, const kScale& scale);
    ~SymbolSetFile();
    SymbolSetFile(const SymbolSetFile&) = delete;
    SymbolSetFile& operator=(const SymbolSetFile&) = delete;

    // A new drawing of the set's scale whose "Symbol" layer takes the members and the
    // properties; the set keeps it, the caller may add to it until the set is written.
    kDrawing& AddSymbol(const std::string& name, std::vector<kShape*> members, const OptionEntries& properties = {});
    // A drawing as it is (taken); it gets no picture of its own when it has none.
    void AddDrawing(std::unique_ptr<kDrawing> drawing);
    // Gives every symbol drawing its picture and writes the set, its drawings in the
    // order they were added (the palette's order); false when the file could not be
    // written.
    bool Write(const std::string& path);

    const kScale& Scale() const { return m_scale; }
    kEnvironment& Environment() const { return m_environment; }

private:
    kEnvironment& m_environment;
    std::string m_name;
    kScale m_scale;
    std::vector<std::unique_ptr<kDrawing>> m_drawings;
    std::vector<bool> m_pictured;
};

// The picture a palette shows for a symbol drawing: the drawing rendered into a small
// bitmap, as a picture shape in screen pixels. Null when it cannot be rendered.
kShape* MakeSymbolPicture(kDrawing& drawing);

// A picture for a palette from a bitmap of the program's resources, as a picture shape in
// screen pixels: for the tools whose own shapes show too little at icon size. Null when
// there is no such bitmap or it cannot be made.
kShape* MakeResourcePicture(kEnvironment& environment, const std::string& bitmapName);

// Writes the drawings (taken) as one drawing file whose workbook has the name; false when
// the file could not be written.
bool WriteDrawingFile(kEnvironment& environment, const std::string& path, const std::string& workbookName,
                      std::vector<std::unique_ptr<kDrawing>> drawings);
