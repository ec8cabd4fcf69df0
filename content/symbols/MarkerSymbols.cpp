// Arrows and impact markers at their real sizes on the ground: a 12 ft direction arrow, a
// turn arrow bending left, a 4 ft star at the point of impact and a 3 ft cross marking
// an area of impact. The arrows turn to the street they are dropped on.
#include "SymbolSetContents.h"
#include "SymbolSketch.h"

#include "common/model/kDrawing.h"

#include <cmath>

namespace {

using Outline = SymbolSketch::Outline;
using Paint = SymbolSketch::Paint;

const Paint kFilled{};

std::unique_ptr<kDrawing> Arrow(kEnvironment& environment)
{
    SymbolSketch s(environment, "Arrow", RGB(20, 20, 20));
    s.Property("AlignToStreet", "TRUE");
    s.Property("ToolMsg", "Direction arrow, 12 ft long.~Dropped on a street it points along the street.");
    s.Polygon({{-72, -12}, {30, -12}, {30, -30}, {72, 0}, {30, 30}, {30, 12}, {-72, 12}}, kFilled);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> TurnArrow(kEnvironment& environment)
{
    SymbolSketch s(environment, "Turn Arrow", RGB(20, 20, 20));
    s.Property("AlignToStreet", "TRUE");
    s.Property("ToolMsg", "Arrow turning left, 8 ft radius.~Mirror it for a right turn.");
    // The shaft runs along +x and bends about a centre 8 ft to the left.
    Outline points{{-48, -12}};
    SymbolSketch::AddArc(points, {0, 96}, 108, -90, 0, 16);
    points.insert(points.end(), {{126, 96}, {96, 138}, {66, 96}});
    SymbolSketch::AddArc(points, {0, 96}, 84, 0, -90, 16);
    points.push_back({-48, 12});
    s.Polygon(points, kFilled);
    return std::unique_ptr<kDrawing>(s.Finish());
}

// A star of n points between the two radii, the first point on +x.
Outline Star(double outer, double inner, int points)
{
    Outline star;
    for (int i = 0; i < 2 * points; ++i) {
        const double a = 3.141592653589793 * i / points;
        const double r = i % 2 ? inner : outer;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return star;
}

std::unique_ptr<kDrawing> Impact(kEnvironment& environment)
{
    SymbolSketch s(environment, "Impact", RGB(230, 40, 30));
    s.Property("ToolMsg", "Point of impact, a star 4 ft across.");
    s.Polygon(Star(24, 11, 8), kFilled);
    s.Polygon(Star(13, 6, 8), Paint{RGB(255, 220, 40), RGB(0, 0, 0), 0});
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> ImpactCross(kEnvironment& environment)
{
    SymbolSketch s(environment, "Impact X", RGB(230, 40, 30));
    s.Property("ToolMsg", "Area of impact, a cross 3 ft across.");
    // Bars of 44 in by 7 in reach 3 ft across when crossed at right angles.
    s.Rect({0, 0}, 44, 7, kFilled, 45);
    s.Rect({0, 0}, 44, 7, kFilled, -45);
    return std::unique_ptr<kDrawing>(s.Finish());
}

} // namespace

SymbolDrawings MarkerSymbols(kEnvironment& environment)
{
    return MakeSymbols(environment, {Arrow, TurnArrow, Impact, ImpactCross});
}
