// People seen from above at their real sizes, facing to the right: a pedestrian
// standing, a child, and a person lying on the ground.
#include "SymbolSetContents.h"
#include "SymbolSketch.h"

#include "common/model/kDrawing.h"

namespace {

using Paint = SymbolSketch::Paint;

const Paint kClothes{};
const Paint kSkin{RGB(230, 190, 150), RGB(0, 0, 0), 0};
const Paint kHair{RGB(90, 60, 30), RGB(0, 0, 0), 0};

// Shoulders across the y axis, the head over them with the nose showing the way the
// person faces (+x); sizes in inches.
void StandingPerson(SymbolSketch& s, double shoulders, double depth, double head)
{
    s.Ellipse({-2, shoulders / 2 - 2}, 7, 5, kClothes); // arms at the sides
    s.Ellipse({-2, -shoulders / 2 + 2}, 7, 5, kClothes);
    s.Ellipse({0, 0}, depth, shoulders - 4, kClothes);
    s.Polygon({{head / 2 - 1, -1.2}, {head / 2 + 1.5, 0}, {head / 2 - 1, 1.2}}, kSkin);
    s.Circle({0, 0}, head, kSkin);
    s.Ellipse({-head / 8, 0}, head * 0.75, head * 0.9, kHair);
}

std::unique_ptr<kDrawing> Pedestrian(kEnvironment& environment)
{
    SymbolSketch s(environment, "Pedestrian", RGB(70, 110, 190));
    s.Property("ToolMsg", "Pedestrian seen from above, 20 in across the shoulders.~The nose shows the way the person faces.");
    StandingPerson(s, 20, 11, 8);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> Child(kEnvironment& environment)
{
    SymbolSketch s(environment, "Child", RGB(220, 90, 90));
    s.Property("ToolMsg", "Child seen from above, 13 in across the shoulders.");
    StandingPerson(s, 13, 7.5, 6.5);
    return std::unique_ptr<kDrawing>(s.Finish());
}

std::unique_ptr<kDrawing> PersonLying(kEnvironment& environment)
{
    SymbolSketch s(environment, "Person Lying", RGB(70, 110, 190));
    s.Property("ToolMsg", "Person lying on the ground, 6 ft from head to feet, head to the right.");
    // Legs and arms under the body, the head at the front: 6 ft from head to feet.
    s.Polygon({{2, 2.5}, {-34, 6}, {-35, 1}, {2, -1}}, kClothes);
    s.Polygon({{2, -2.5}, {-33, -9}, {-35, -4}, {2, 1}}, kClothes);
    s.Ellipse({-35, 4}, 4, 3.5, kHair);
    s.Ellipse({-34.5, -7}, 4, 3.5, kHair);
    s.Polygon({{22, 7}, {10, 15}, {-2, 18}, {-3, 15}, {8, 11}, {20, 4}}, kClothes);
    s.Polygon({{22, -7}, {14, -16}, {4, -21}, {2, -18}, {12, -12}, {20, -4}}, kClothes);
    s.Circle({-3.5, 17}, 3.5, kSkin);
    s.Circle({2.5, -20.5}, 3.5, kSkin);
    s.RoundRect({11, 0}, 26, 16, 5, kClothes);
    s.Circle({29.5, 0}, 9, kSkin);
    s.Ellipse({28, 0}, 7, 8, kHair);
    return std::unique_ptr<kDrawing>(s.Finish());
}

} // namespace

SymbolDrawings PeopleSymbols(kEnvironment& environment)
{
    return MakeSymbols(environment, {Pedestrian, Child, PersonLying});
}
