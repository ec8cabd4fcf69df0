#pragma once
// The symbol services this library makes for the shape model: placed symbols and icons,
// the outline-only look of a drag image, the figure a line or closed shape holds, the
// label box, the parts of symbols along a line, and the symbol files a ring names. The
// lane width of a dropped street stays the streets' own (the base's setter).
#include "common/model/kSymbolServices.h"

class kShapeSymbolServices : public kSymbolServices
{
public:
    kShape* MakeLabelBox(const SPoint& centre, int width, int height) override;
    kShape* MakeIcon(std::vector<kShape*>& parts) override;
    std::unique_ptr<kDrawing> LoadDrawing(kEnvironment& environment, const std::string& path,
                                          const std::string& name) override;
    kShape* MakeSymbolImage(kDrawing& drawing, const kScale& scale) override;
    kShape* MakeRSymb(std::vector<kShape*>& parts, BYTE textPosition) override;
    kShape* MakeRSymbFromList(const kShapeList& members, BYTE textPosition) override;
    void ShowOutlineOnly(kShape& symbol) override;
    const kFigure* FigureOf(const kShape& shape) override;
    kShape* MakeLnShadow(const kShape& line, int offset) override;
    kShape* MakeLnSymb(std::vector<kShape*>& parts, std::unique_ptr<outlineFigure>& axis) override;
    bool AssignIcon(kShape& icon, const kShape& source) override;
    kShape* ImportDxf(const std::string& path, const kScale& scale, const kEnvironment* progress,
                      std::string& error) override;
};
