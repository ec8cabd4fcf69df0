#pragma once
// What a plain shape's symbol services need from the symbol shapes and the documents,
// which lie above the shape model: the label box and the icon shape of the icon library,
// and the drawings of the symbol files a ring names. The program gives the services in
// its environment at start-up, tests a fake. Without them no icon and no alternate symbol can be made.
//
// A layer builds its symbols (placed, articulated and line symbols) and a drawing its
// drag images through the second group of operations. Their defaults make nothing but
// the repeated parts, which the shape model holds itself, so that without given
// services only a copy of a single member can become a symbol.
#include "platform/base/WinTypes.h"
#include <memory>
#include <string>
#include <vector>

class CObject;
class SPoint;
class kDrawing;
class kEnvironment;
class kFigure;
class kScale;
class kShape;
class kShapeList;
class outlineFigure;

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
    virtual std::unique_ptr<kDrawing> LoadDrawing(kEnvironment& environment, const std::string& path,
                                                  const std::string& name) = 0;
    // The shape the drawing stands for as a symbol at the scale; null when it makes none.
    virtual kShape* MakeSymbolImage(kDrawing& drawing, const kScale& scale) = 0;

    // --- the symbol shapes of a layer's symbol and a drawing's drag image -------------
    // A placed symbol (kRSymb) owning the parts it takes out of the vector, with the text
    // position; the caller deletes what is left in the vector. Null when none is made.
    virtual kShape* MakeRSymb(std::vector<kShape*>& parts, BYTE textPosition);
    // A placed symbol holding copies of the list's members; null when none is made.
    virtual kShape* MakeRSymbFromList(const kShapeList& members, BYTE textPosition);
    // A placed symbol (and every symbol nested in it) shows a white interior and is
    // rebuilt: the look of a drag image.
    virtual void ShowOutlineOnly(kShape& symbol);
    // The figure a line shape or a closed-figure shape holds, still theirs; null for
    // every other shape.
    virtual const kFigure* FigureOf(const kShape& shape);
    // A part of a line symbol repeating a copy of the figure, respectively of the shape,
    // along the axis: the first at along (across to the side), then every spacing
    // units (one at each end for a negative spacing, a single one for 0), laid out on
    // the axis at once. The axis stays the caller's. Null when none is made.
    virtual kShape* MakeMultiFigWrap(const kFigure& figure, const outlineFigure& axis, int along, int across,
                                     int spacing);
    virtual kShape* MakeMultiShapeWrap(const kShape& shape, const outlineFigure& axis, int along, int across,
                                       int spacing);
    // A line shape kept parallel to the line shape at the signed offset, with a copy of
    // its style; null when none is made.
    virtual kShape* MakeLnShadow(const kShape& line, int offset);
    // A line symbol (kLnSymb) over the axis, owning the parts it takes out of the vector
    // and the axis when it releases it from the pointer; the caller deletes what is left.
    // Null when none is made.
    virtual kShape* MakeLnSymb(std::vector<kShape*>& parts, std::unique_ptr<outlineFigure>& axis);

    // --- icons and imports --------------------------------------------------------------
    // An icon (kIcon) takes the parts, matrix and attributes of the other symbol, as an
    // icon layer refreshes an icon in place; false (nothing changes) for any other shape.
    virtual bool AssignIcon(kShape& icon, const kShape& source);
    // The DXF drawing at the path as one placed symbol centred on (0, 0) at the scale,
    // the caller's; null with the reason in the error text. Without an importer every
    // file is refused as one whose format cannot be read. The progress window comes from
    // the environment given (none without).
    virtual kShape* ImportDxf(const std::string& path, const kScale& scale, const kEnvironment* progress,
                              std::string& error);
};

// The import through the environment's services, or, without any, the refusal of the base.
kShape* ImportDxfFile(const kEnvironment& environment, const std::string& path, const kScale& scale,
                      bool showProgress, std::string& error);
