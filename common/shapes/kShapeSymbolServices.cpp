/*
 * Builds and inspects symbol shapes for callers that see only kShape and the service interface.
 * Makers hand their arguments to a concrete constructor and return the new shape, while queries
 * and changes first find out the real class with dynamic_cast. A shape of the wrong class is no
 * error: it gives null, false or no action.
 */
#include "kShapeSymbolServices.h"
#include "kCfWrap.h"
#include "kDxfImport.h"
#include "kIcon.h"
#include "kLnShadow.h"
#include "kLnSymb.h"
#include "kRSymb.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"

kShape* kShapeSymbolServices::MakeLabelBox(const SPoint& centre, int width, int height)
{
    return new kCfWrap(centre, width, height);
}

kShape* kShapeSymbolServices::MakeIcon(std::vector<kShape*>& parts)
{
    return new kIcon(parts, 0);
}

std::unique_ptr<kDrawing> kShapeSymbolServices::LoadDrawing(kEnvironment& environment, const std::string& path,
                                                            const std::string& name)
{
    return LoadNamedDrawing(environment, path, name);
}

kShape* kShapeSymbolServices::MakeSymbolImage(kDrawing& drawing, const kScale& scale)
{
    return drawing.MakeSymbol(scale);
}

kShape* kShapeSymbolServices::MakeRSymb(std::vector<kShape*>& parts, BYTE textPosition)
{
    // The constructor takes the shapes out of the caller's vector, whereas MakeRSymbFromList
    // copies the members and leaves the list unchanged.
    return new kRSymb(parts, textPosition);
}

kShape* kShapeSymbolServices::MakeRSymbFromList(const kShapeList& members, BYTE textPosition)
{
    return new kRSymb(members, textPosition);
}

void kShapeSymbolServices::ShowOutlineOnly(kShape& symbol)
{
    if (auto* placed = dynamic_cast<kRSymb*>(&symbol))
        placed->ShowOutlineOnly();
}

// The figure still belongs to the shape, so the pointer is good only while the shape lives and
// keeps that figure.
const kFigure* kShapeSymbolServices::FigureOf(const kShape& shape)
{
    if (const auto* line = dynamic_cast<const kLnWrap*>(&shape))
        return &line->GetFigure();
    if (const auto* closed = dynamic_cast<const kCfWrap*>(&shape))
        return closed->GetFigure();
    return nullptr;
}

kShape* kShapeSymbolServices::MakeLnShadow(const kShape& line, int offset)
{
    const auto* source = dynamic_cast<const kLnWrap*>(&line);
    return source ? new kLnShadow(*source, offset) : nullptr;
}

kShape* kShapeSymbolServices::MakeLnSymb(std::vector<kShape*>& parts, std::unique_ptr<outlineFigure>& axis)
{
    // Tested before anything is taken, so on null the caller still has its parts. Otherwise
    // release() leaves the caller's axis pointer empty.
    if (!axis)
        return nullptr;
    return new kLnSymb(parts, axis.release());
}

bool kShapeSymbolServices::AssignIcon(kShape& icon, const kShape& source)
{
    auto* target = dynamic_cast<kIcon*>(&icon);
    const auto* symbol = dynamic_cast<const kRSymb*>(&source);
    // Both classes are checked before the copy, so a refusal leaves the icon unchanged.
    if (!target || !symbol)
        return false;
    target->CopyFrom(*symbol);
    return true;
}

kShape* kShapeSymbolServices::ImportDxf(const std::string& path, const kScale& scale, const kEnvironment* progress,
                                        std::string& error)
{
    kDxfImport importer;
    return importer.Import(path, scale, progress, error);
}
