#pragma once
// What a plain shape's symbol services need from the symbol shapes and the documents,
// which lie above the shape model: the label box and the icon shape of the icon library,
// and the drawings of the symbol files a ring names. The program installs the services
// at start-up, tests a fake. Without them no icon and no alternate symbol can be made.
#include "platform/base/WinTypes.h"
#include <memory>
#include <string>
#include <vector>

class SPoint;
class kDrawing;
class kScale;
class kShape;

class kSymbolServices
{
public:
    // The property-bar id of a label box.
    static constexpr WORD kLabelBoxBarId = 7068;

    virtual ~kSymbolServices() = default;

    // A closed-figure shape over an axis-parallel rectangle of that size centred on the
    // point, with property-bar id 7068 and an empty style chain; null when none can be
    // made.
    virtual kShape* MakeLabelBox(const SPoint& centre, int width, int height) = 0;
    // The icon shape of an icon library taking the parts in order (the vector is emptied
    // whatever happens); null when none can be made.
    virtual kShape* MakeIcon(std::vector<kShape*>& parts) = 0;
    // The drawing of that name in the drawing file, taken out of the loaded document,
    // which is deleted again; null when the file does not load or holds no such drawing.
    virtual std::unique_ptr<kDrawing> LoadDrawing(const std::string& path, const std::string& name) = 0;
    // The shape the drawing stands for as a symbol at the scale; null when it makes none.
    virtual kShape* MakeSymbolImage(kDrawing& drawing, const kScale& scale) = 0;
};

// The services installed, or null.
kSymbolServices* SymbolServices();
// Installs the services (not owned; null removes them); returns the previous ones.
kSymbolServices* SetSymbolServices(kSymbolServices* services);
