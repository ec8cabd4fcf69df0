// Vehicles seen from above, front to the right, at their real sizes. Each is a unit
// ("Class" unit) with a front, turns to the street it is dropped on and carries a
// rectangle on its roof that its label is fitted into. The tractor-trailer is
// articulated: tractor and trailer are units of their own.
#include "SymbolSetContents.h"
#include "SymbolSketch.h"

#include "common/model/kDrawing.h"

namespace {

using Pt = SymbolSketch::Pt;
using Outline = SymbolSketch::Outline;
using Paint = SymbolSketch::Paint;

const Paint kBody{};
const Paint kGlass{RGB(60, 78, 96), RGB(0, 0, 0), 0};
const Paint kHeadlight{RGB(255, 250, 190), RGB(0, 0, 0), 0};
const Paint kTaillight{RGB(200, 20, 20), RGB(0, 0, 0), 0};
const Paint kTyre{RGB(30, 30, 30), RGB(0, 0, 0), 0};
const Paint kDetail{SymbolSketch::kInheritFill, RGB(0, 0, 0), 0};
const Paint kBedFloor{RGB(150, 150, 150), RGB(0, 0, 0), 0};
const Paint kRoofPanel{RGB(215, 215, 215), RGB(0, 0, 0), 0};
const Paint kFrameRail{RGB(70, 70, 70), RGB(0, 0, 0), 0};
const Paint kLine{kNoColor, RGB(0, 0, 0), 0};

// A band of glass across the vehicle between two stations (x), each with its own
// half-width: a windshield or a rear window.
void Glass(SymbolSketch& s, double x1, double half1, double x2, double half2)
{
    s.Polygon({{x1, -half1}, {x2, -half2}, {x2, half2}, {x1, half1}}, kGlass);
}

// Side windows along both edges of a roof between two stations.
void SideWindows(SymbolSketch& s, double rear, double front, double inner, double outer)
{
    s.Polygon({{rear, inner}, {front, inner}, {front, outer}, {rear, outer}}, kGlass);
    s.Polygon({{rear, -outer}, {front, -outer}, {front, -inner}, {rear, -inner}}, kGlass);
}

// Head lamps at the front corners and tail lamps at the rear corners.
void Lamps(SymbolSketch& s, double front, double rear, double y)
{
    s.Ellipse({front - 3, y}, 5, 11, kHeadlight);
    s.Ellipse({front - 3, -y}, 5, 11, kHeadlight);
    s.Rect({rear + 2, y}, 3.5, 10, kTaillight);
    s.Rect({rear + 2, -y}, 3.5, 10, kTaillight);
}

// Outside mirrors at the station, sticking out of the body's half-width.
void Mirrors(SymbolSketch& s, double x, double half)
{
    s.Rect({x, half + 2.5}, 5, 5, kDetail);
    s.Rect({x, -half - 2.5}, 5, 5, kDetail);
}

void UnitProperties(SymbolSketch& s, const std::string& toolMessage)
{
    s.Property("Class", "unit");
    s.Property("HasFront", "TRUE");
    s.Property("AlignToStreet", "TRUE");
    s.Property("ToolMsg", toolMessage);
}

std::unique_ptr<kDrawing> Car(kEnvironment& environment)
{
    SymbolSketch s(environment, "Car", RGB(110, 160, 215));
    UnitProperties(s, "Car, 15 ft by 6 ft.~Drop it on a street to turn it with the traffic.~F2 flips it front to back.");
    s.Polygon(SymbolSketch::RoundedBox({0, 0}, 180, 72, 16, 10), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Mirrors(s, 34, 34);
    s.Line({62, -30}, {86, -24}, kLine); // the hood's creases
    s.Line({62, 30}, {86, 24}, kLine);
    Glass(s, 46, 32, 22, 27);
    s.RoundRect({-8, 0}, 60, 56, 8, kBody);
    SideWindows(s, -36, 20, 28, 32);
    Glass(s, -38, 27, -54, 31);
    Lamps(s, 90, -90, 26);
    s.LabelFrame({-8, 0}, 48, 40);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Pickup(kEnvironment& environment)
{
    SymbolSketch s(environment, "Pickup", RGB(200, 70, 60));
    UnitProperties(s, "Pickup truck, 17.5 ft by 6.5 ft.~Drop it on a street to turn it with the traffic.");
    s.Polygon(SymbolSketch::RoundedBox({0, 0}, 210, 78, 14, 6), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Mirrors(s, 52, 37);
    s.Line({78, -32}, {100, -26}, kLine);
    s.Line({78, 32}, {100, 26}, kLine);
    Glass(s, 66, 34, 44, 30);
    s.RoundRect({24, 0}, 42, 62, 6, kBody);
    Glass(s, 3, 28, -1, 28);
    // The bed: floor between the side walls, the tailgate at the back.
    s.Rect({-50, 0}, 94, 64, kBedFloor);
    for (double x : {-80.0, -60.0, -40.0, -20.0})
        s.Line({x, -30}, {x, 30}, kLine);
    s.Rect({-101, 0}, 6, 70, kDetail);
    Lamps(s, 105, -105, 30);
    s.LabelFrame({-50, 0}, 80, 52);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Van(kEnvironment& environment)
{
    SymbolSketch s(environment, "Van", RGB(235, 235, 228));
    UnitProperties(s, "Van, 16.5 ft by 6.5 ft.~Drop it on a street to turn it with the traffic.");
    s.Polygon(SymbolSketch::RoundedBox({0, 0}, 198, 78, 18, 8), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Mirrors(s, 64, 37);
    Glass(s, 80, 33, 62, 31);
    s.RoundRect({-18, 0}, 156, 68, 8, kBody);
    SideWindows(s, -40, 58, 31, 34);
    for (double x : {-70.0, -35.0, 0.0, 35.0})
        s.Line({x, -30}, {x, 30}, kLine); // roof ribs
    Lamps(s, 99, -99, 30);
    s.LabelFrame({-18, 0}, 110, 52);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Truck(kEnvironment& environment)
{
    SymbolSketch s(environment, "Truck", RGB(240, 150, 40));
    UnitProperties(s, "Box truck, 25 ft by 8 ft.~Drop it on a street to turn it with the traffic.");
    // The cab in front of the cargo box.
    s.Polygon(SymbolSketch::RoundedBox({113, 0}, 74, 88, 12, 4), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Mirrors(s, 122, 44);
    Glass(s, 138, 40, 124, 38);
    s.RoundRect({102, 0}, 40, 80, 6, kBody);
    Lamps(s, 150, 76, 34);
    s.Rect({-37, 0}, 226, 96, Paint{RGB(240, 240, 240), RGB(0, 0, 0), 10});
    for (double x = -130; x < 70; x += 25)
        s.Line({x, -46}, {x, 46}, kLine);
    s.Rect({-148, 30}, 3.5, 10, kTaillight);
    s.Rect({-148, -30}, 3.5, 10, kTaillight);
    s.LabelFrame({-37, 0}, 180, 70);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> TractorTrailer(kEnvironment& environment)
{
    SymbolSketch s(environment, "Tractor-Trailer", RGB(60, 110, 180));
    UnitProperties(s, "Tractor-trailer, 70 ft by 8.5 ft, tractor and trailer articulated.~"
                      "Drop it on a street to turn it with the traffic.");
    // The tractor: hood, cab and sleeper in front, the frame with the fifth wheel behind.
    s.BeginUnit();
    s.Rect({204, 0}, 24, 40, kFrameRail);
    s.Circle({216, 0}, 30, kFrameRail);
    s.Polygon(SymbolSketch::RoundedBox({378, 0}, 84, 80, 16, 2), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    s.Line({352, -30}, {410, -26}, kLine);
    s.Line({352, 30}, {410, 26}, kLine);
    s.Rect({290, 0}, 96, 96, Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Glass(s, 336, 44, 322, 42);
    s.RoundRect({282, 0}, 70, 84, 6, kBody);
    Mirrors(s, 326, 48);
    s.Ellipse({417, 30}, 5, 11, kHeadlight);
    s.Ellipse({417, -30}, 5, 11, kHeadlight);
    s.EndUnit("ArticPrimary");
    // The trailer, over the tractor's fifth wheel.
    s.BeginUnit();
    s.Rect({-102, 0}, 636, 102, Paint{RGB(235, 235, 235), RGB(0, 0, 0), 10});
    for (double x = -390; x < 200; x += 48)
        s.Line({x, -49}, {x, 49}, kLine);
    s.Rect({-418, 36}, 3.5, 12, kTaillight);
    s.Rect({-418, -36}, 3.5, 12, kTaillight);
    s.EndUnit("Trailer");
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Bus(kEnvironment& environment)
{
    SymbolSketch s(environment, "Bus", RGB(250, 200, 40));
    UnitProperties(s, "Bus, 40 ft by 8.5 ft.~Drop it on a street to turn it with the traffic.");
    s.Polygon(SymbolSketch::RoundedBox({0, 0}, 480, 102, 14, 10), Paint{SymbolSketch::kInheritFill, RGB(0, 0, 0), 10});
    Mirrors(s, 226, 51);
    Glass(s, 238, 47, 226, 46);
    s.RoundRect({-10, 0}, 440, 90, 10, kBody);
    s.Rect({-150, 0}, 70, 56, kRoofPanel); // air conditioning
    s.Rect({40, 0}, 30, 30, kRoofPanel);   // roof hatches
    s.Rect({140, 0}, 30, 30, kRoofPanel);
    Lamps(s, 240, -240, 38);
    s.LabelFrame({-10, 0}, 160, 60);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Motorcycle(kEnvironment& environment)
{
    SymbolSketch s(environment, "Motorcycle", RGB(190, 30, 40));
    UnitProperties(s, "Motorcycle, 7 ft by 2.7 ft.~Drop it on a street to turn it with the traffic.");
    const Paint black{RGB(35, 35, 35), RGB(0, 0, 0), 0};
    s.RoundRect({33, 0}, 18, 5, 2, kTyre);
    s.RoundRect({-31, 0}, 22, 7, 2, kTyre);
    s.Rect({0, 0}, 52, 5, black);                                          // the frame
    s.RoundRect({-8, 0}, 18, 12, 4, Paint{RGB(120, 120, 120), RGB(0, 0, 0), 0}); // the engine
    s.Ellipse({-18, 0}, 28, 10, black);                                    // the seat
    s.Ellipse({6, 0}, 22, 13, kBody);                                      // the tank
    s.Line({20, -16}, {20, 16}, Paint{kNoColor, RGB(0, 0, 0), 10});        // handlebar
    s.Rect({20, 16}, 3, 5, black);
    s.Rect({20, -16}, 3, 5, black);
    s.Ellipse({40, 0}, 4, 8, kHeadlight);
    s.Rect({-41, 0}, 2.5, 6, kTaillight);
    s.LabelFrame({-18, 0}, 24, 8);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Bicycle(kEnvironment& environment)
{
    SymbolSketch s(environment, "Bicycle", RGB(30, 120, 60));
    UnitProperties(s, "Bicycle, 5.8 ft by 2 ft.~Drop it on a street to turn it with the traffic.");
    s.RoundRect({22, 0}, 27, 2.5, 1, kTyre);
    s.RoundRect({-22, 0}, 27, 2.5, 1, kTyre);
    s.Rect({0, 0}, 36, 2.5, kBody);                                     // the frame
    s.Line({19, -12}, {19, 12}, Paint{kNoColor, RGB(0, 0, 0), 8});      // handlebar
    s.Rect({19, 11}, 2, 4, kTyre);                                      // grips
    s.Rect({19, -11}, 2, 4, kTyre);
    s.Ellipse({-10, 0}, 10, 5, Paint{RGB(60, 60, 60), RGB(0, 0, 0), 0}); // the saddle
    s.Line({2, -7}, {2, 7}, Paint{kNoColor, RGB(0, 0, 0), 4});          // crank and pedals
    s.Rect({2, 7}, 4, 3, kDetail);
    s.Rect({2, -7}, 4, 3, kDetail);
    return std::unique_ptr<kDrawing>(s.Finish());
}

} // namespace

SymbolDrawings VehicleSymbols(kEnvironment& environment)
{
    return MakeSymbols(environment, {Car, Pickup, Van, Truck, TractorTrailer, Bus, Motorcycle, Bicycle});
}
