#pragma once
// The symbol services this library makes for the shape model: placed symbols and icons,
// the outline-only look of a drag image, the figure a line or closed shape holds, the
// label box, the parts of symbols along a line, and the symbol files a ring names. What
// belongs to the streets (the lane width of a dropped street) is asked of the services
// installed before these.
#include "common/model/kSymbolServices.h"

class kShapeSymbolServices : public kSymbolServices
{
public:
    // The services that answer what this library does not hold (not owned).
    void SetNext(kSymbolServices* next) { m_pNext = next; }

    kShape* MakeLabelBox(const SPoint& centre, int width, int height) override;
    kShape* MakeIcon(std::vector<kShape*>& parts) override;
    std::unique_ptr<kDrawing> LoadDrawing(const std::string& path, const std::string& name) override;
    kShape* MakeSymbolImage(kDrawing& drawing, const kScale& scale) override;
    kShape* MakeRSymb(std::vector<kShape*>& parts, BYTE textPosition) override;
    kShape* MakeRSymbFromList(const kShapeList& members, BYTE textPosition) override;
    void ShowOutlineOnly(kShape& symbol) override;
    void SetLaneWidth(kShape& street, int width) override;
    const kFigure* FigureOf(const kShape& shape) override;
    kShape* MakeLnShadow(const kShape& line, int offset) override;
    kShape* MakeLnSymb(std::vector<kShape*>& parts, std::unique_ptr<outlineFigure>& axis) override;

private:
    kSymbolServices* m_pNext = nullptr;
};
