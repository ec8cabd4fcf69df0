// Traffic control at its real sizes: the faces of a stop sign (30 in) and a yield sign
// (36 in), a three-lens signal head, a signal on its pole with the mast arm seen from
// above, and a traffic cone.
#include "SymbolSetContents.h"
#include "SymbolSketch.h"

#include "common/model/kDrawing.h"

namespace {

using Outline = SymbolSketch::Outline;
using Paint = SymbolSketch::Paint;

constexpr COLORREF kSignRed = RGB(200, 16, 32);
constexpr COLORREF kWhite = RGB(255, 255, 255);
const Paint kWhiteFace{kWhite, RGB(0, 0, 0), 0};
const Paint kPole{RGB(120, 120, 120), RGB(0, 0, 0), 0};

// A regular polygon of n corners on the circle, the first at the angle (degrees).
Outline RegularPolygon(double radius, int corners, double firstDegrees)
{
    Outline points;
    SymbolSketch::AddArc(points, {0, 0}, radius, firstDegrees, firstDegrees + 360.0 * (corners - 1) / corners,
                         corners - 1);
    return points;
}

std::unique_ptr<kDrawing> StopSign(kEnvironment& environment)
{
    SymbolSketch s(environment, "Stop Sign", kSignRed);
    s.Property("ToolMsg", "Stop sign, 30 in across the flats.");
    // Corners on a circle of radius r give flats of 2 r cos(22.5 degrees).
    const double flats = 30.0;
    const double r = flats / 2 / 0.92388;
    s.Polygon(RegularPolygon(r, 8, 22.5), kWhiteFace);
    s.Polygon(RegularPolygon(r - 1.0, 8, 22.5), Paint{SymbolSketch::kInheritFill, kSignRed, 0});
    s.Text("STOP", {0, 0}, 26, 12, 10, kWhite);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> YieldSign(kEnvironment& environment)
{
    SymbolSketch s(environment, "Yield Sign", kSignRed);
    s.Property("ToolMsg", "Yield sign, 36 in sides, point down.");
    const double side = 36.0;
    const double r = side / 1.7320508; // circumradius of the triangle
    s.Polygon(RegularPolygon(r, 3, 90.0 + 180.0), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0});
    s.Polygon(RegularPolygon(r - 10.0, 3, 90.0 + 180.0), Paint{kWhite, kSignRed, 0});
    s.Text("YIELD", {0, 3}, 13, 4.5, 3.5, kSignRed, kWhite);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Signal(kEnvironment& environment)
{
    SymbolSketch s(environment, "Signal", RGB(230, 190, 30));
    s.Property("ToolMsg", "Signal head, 14 in by 42 in, with red, yellow and green lenses.");
    s.RoundRect({0, 0}, 14, 42, 2, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0});
    s.Circle({0, 13.5}, 10, Paint{RGB(220, 20, 20), RGB(0, 0, 0), 0});
    s.Circle({0, 0}, 10, Paint{RGB(250, 200, 20), RGB(0, 0, 0), 0});
    s.Circle({0, -13.5}, 10, Paint{RGB(20, 170, 70), RGB(0, 0, 0), 0});
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> SignalPole(kEnvironment& environment)
{
    SymbolSketch s(environment, "Signal Pole", RGB(230, 190, 30));
    s.Property("ToolMsg", "Signal pole seen from above: the pole, a 30 ft mast arm and two signal heads over the road.");
    s.Rect({180, 0}, 360, 6, kPole);
    s.Circle({0, 0}, 16, kPole);
    for (double x : {180.0, 312.0}) {
        s.Rect({x, 0}, 14, 14, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0});
        s.Rect({x - 9, 0}, 4, 12, Paint{RGB(40, 40, 40), RGB(0, 0, 0), 0}); // the lenses' side
    }
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Cone(kEnvironment& environment)
{
    SymbolSketch s(environment, "Cone", RGB(250, 120, 20));
    s.Property("ToolMsg", "Traffic cone seen from above, 14 in base.");
    s.Rect({0, 0}, 14, 14, Paint{RGB(40, 40, 40), RGB(0, 0, 0), 0});
    s.Circle({0, 0}, 11, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0});
    s.Circle({0, 0}, 6, Paint{kWhite, RGB(0, 0, 0), 0});
    s.Circle({0, 0}, 3, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0});
    return std::unique_ptr<kDrawing>(s.Finish());
}

} // namespace

SymbolDrawings TrafficControlSymbols(kEnvironment& environment)
{
    return MakeSymbols(environment, {StopSign, YieldSign, Signal, SignalPole, Cone});
}
