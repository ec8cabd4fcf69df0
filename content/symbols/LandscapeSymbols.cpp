// Trees and buildings seen from above at their real sizes: a tree with a 20 ft crown, a
// 6 ft shrub, a 40 ft by 30 ft house under a hipped roof and an 80 ft by 50 ft building
// with a flat roof.
#include "SymbolSetContents.h"
#include "SymbolSketch.h"

#include "common/model/kDrawing.h"

#include <cmath>

namespace {

using Outline = SymbolSketch::Outline;
using Paint = SymbolSketch::Paint;

const Paint kRoofLine{kNoColor, RGB(0, 0, 0), 0};

// A crown of the diameter whose edge bulges out in the number of lobes.
Outline Crown(double diameter, int lobes)
{
    Outline points;
    const int steps = lobes * 8;
    for (int i = 0; i < steps; ++i) {
        const double a = 6.283185307179586 * i / steps;
        const double r = diameter / 2 * (0.86 + 0.14 * std::fabs(std::sin(a * lobes / 2)));
        points.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return points;
}

std::unique_ptr<kDrawing> Tree(kEnvironment& environment)
{
    SymbolSketch s(environment, "Tree", RGB(60, 140, 60));
    s.Property("ToolMsg", "Tree seen from above, the crown 20 ft across.");
    s.Polygon(Crown(240, 9), Paint{SymbolSketch::kInheritFill, RGB(20, 80, 20), 0});
    s.Polygon(Crown(150, 7), Paint{RGB(100, 175, 90), RGB(20, 80, 20), 0});
    s.Circle({0, 0}, 16, Paint{RGB(110, 75, 40), RGB(0, 0, 0), 0});
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Shrub(kEnvironment& environment)
{
    SymbolSketch s(environment, "Shrub", RGB(80, 155, 70));
    s.Property("ToolMsg", "Shrub seen from above, 6 ft across.");
    s.Polygon(Crown(72, 7), Paint{SymbolSketch::kInheritFill, RGB(20, 80, 20), 0});
    s.Polygon(Crown(40, 5), Paint{RGB(120, 185, 100), RGB(20, 80, 20), 0});
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> House(kEnvironment& environment)
{
    SymbolSketch s(environment, "House", RGB(170, 120, 100));
    s.Property("ToolMsg", "House, 40 ft by 30 ft, under a hipped roof.");
    s.Rect({0, 0}, 480, 360, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 15});
    // The ridge and the hips running down to the corners.
    s.Line({-120, 0}, {120, 0}, kRoofLine);
    s.Line({-240, 180}, {-120, 0}, kRoofLine);
    s.Line({-240, -180}, {-120, 0}, kRoofLine);
    s.Line({240, 180}, {120, 0}, kRoofLine);
    s.Line({240, -180}, {120, 0}, kRoofLine);
    s.Rect({60, 90}, 30, 30, Paint{RGB(150, 70, 50), RGB(0, 0, 0), 0}); // chimney
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Building(kEnvironment& environment)
{
    SymbolSketch s(environment, "Building", RGB(200, 200, 195));
    s.Property("ToolMsg", "Building, 80 ft by 50 ft, with a flat roof.");
    s.Rect({0, 0}, 960, 600, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 15});
    s.Rect({0, 0}, 936, 576, Paint{kNoColor, RGB(90, 90, 90), 0}); // the parapet
    const Paint unit{RGB(150, 150, 150), RGB(0, 0, 0), 0};
    s.Rect({-240, 120}, 120, 84, unit); // roof-top units
    s.Rect({-60, 120}, 120, 84, unit);
    s.Rect({260, -150}, 48, 48, unit); // roof hatch
    return std::unique_ptr<kDrawing>(s.Finish());
}

} // namespace

SymbolDrawings LandscapeSymbols(kEnvironment& environment)
{
    return MakeSymbols(environment, {Tree, Shrub, House, Building});
}
