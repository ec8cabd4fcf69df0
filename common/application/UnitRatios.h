#pragma once
// The one table of unit sizes: how many metres a world or paper unit is.

// World units of a drawing scale.
enum : int {
    kWorldPixel = 1,
    kWorldFoot = 2,
    kWorldMetre = 3,
    kWorldInch = 4,
    kWorldCentimetre = 5,
};

// Paper units of a drawing scale.
enum : int {
    kPaperPixel = 1,
    kPaperInch = 2,
    kPaperCentimetre = 3,
};

// A foot is stored as the double just below 0.3048; stored drawings were measured
// with it.
inline constexpr double kMetresPerFoot = 0.30479999999999996;
inline constexpr double kMetresPerInch = 0.0254;
inline constexpr double kMetresPerCentimetre = 0.01;

// Metres per unit; a pixel is one screen pixel, measured afresh at every call (1.0
// without a screen). Unknown codes count as 1.0.
double MetersPerWorldUnit(int worldUnit);
double MetersPerPaperUnit(int paperUnit);

// The factor that turns a length in unit a into the same length in unit b (1.0 when
// the units are the same).
double WorldUnitRatio(int a, int b);
double PaperUnitRatio(int a, int b);
