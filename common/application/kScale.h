#pragma once
// The drawing scale: which world unit a drawing measures in, which paper unit it is
// printed in, how many world units one paper unit stands for, and how many integer
// logical units make one world unit. Every drawing owns one; every scaled drawing
// context carries a copy.
#include <cstdint>
#include <string>

class CArchive;
class kSettings;

class kScale
{
public:
    // How ParseLength changes the value it read (spin buttons step with it).
    enum StepMode : int {
        kStepNone = 0,
        kStepUpWhole = 1,   // to the next whole unit up
        kStepDownWhole = 2, // to the next whole unit down
        kStepUp = 3,        // one small step up: a whole inch, a centimetre, one unit
        kStepDown = 4,      // one small step down
    };

    // No scale: the drawing context's own default until its owner sets one.
    kScale() = default;
    kScale(int paperUnit, int worldUnit, double ratio, std::int16_t resolution);

    bool operator==(const kScale&) const = default;

    // Reading refuses a record whose resolution or ratio HasUsableDivisors rejects, with the
    // archive's exception, as any damaged record is refused.
    void Serialize(CArchive& ar);

    // The ratios a drawing can sensibly have: from 0.0001 (metres per centimetre of paper
    // in a detail drawn a hundred times its size) to 100,000,000 (a 1:1,000,000 scale in
    // pixels per inch of paper).
    static constexpr double kMinRatio = 1e-4;
    static constexpr double kMaxRatio = 1e8;
    // Where a window is mapped through the paper (MapsThroughPaper), the logical units one
    // inch of paper may hold. At least 2 in the 10 pixels of a 96-dpi screen (150 twips),
    // the narrowest target a fit measures at the paper scale, so that a fit never measures
    // a window of no logical width; at most a million, so that the extents of a window
    // hundreds of inches wide still fit 32 bits at any zoom a fit makes.
    static constexpr double kLeastLogicalPerInch = 2.0 * 1440.0 / 150.0;
    static constexpr double kMostLogicalPerInch = 1e6;
    // Whether the resolution is above 0, the ratio a finite number within the bounds
    // above, the paper unit one the mapping knows (or none), and, where a window is mapped
    // through the paper, one inch of paper within the logical units above: what every
    // conversion and mapping divides by. Readers of outside data check it where the scale
    // enters, and every scale the program makes passes it, so that no conversion ever
    // meets a zero divisor.
    bool HasUsableDivisors() const;
    // Whether a window is mapped through the paper: the paper in inches or centimetres
    // and the world not in pixels, unless both are centimetres (a fixed metric mapping).
    bool MapsThroughPaper() const;
    // Logical units per inch of paper: resolution x ratio x paper units an inch (a pixel
    // paper counts the screen's pixels, 96 without a screen); 0 without a paper unit.
    double LogicalPerPaperInch() const;
    // The resolution nearest to the one wanted that makes a usable scale with these units
    // and this ratio (HasUsableDivisors); 0 when none does.
    std::int16_t UsableResolution(double wanted) const;
    // This scale at the resolution nearest the wanted one that keeps it usable: how the
    // program changes a drawing's resolution. A scale no resolution makes usable takes
    // the wanted one within 1 to 32767.
    kScale WithResolution(double wanted) const;

    // Conversions. A zero ratio, resolution or screen resolution on the way is
    // reported (ReportZeroDivisor) and the conversion goes on with 0 for the
    // quotient, so that no infinite length reaches a coordinate.
    int WorldToLogical(double worldLength) const;
    double LogicalToWorld(double logical) const;
    double PaperToWorld(double paperLength) const;
    double WorldToPaper(double worldLength) const;
    int PaperToLogical(double paperLength) const;
    double TwipsToPaper(double twips) const;
    int PaperToTwips(double paperLength) const;
    int TwipsToLogical(double twips) const;
    int PointsToLogical(double points) const;
    int InchesToLogical(double inches) const;
    int LogicalToTwips(double logical) const;
    double LogicalToInches(double logical) const;
    // The same length in inches of paper exactly, without LogicalToTwips' whole twips:
    // what a window's logical width measures on paper, however narrow.
    double LogicalToPaperInches(double logical) const;
    // The length in metres (metric) or feet.
    double LogicalToFeetOrMeters(double logical, bool metric) const;
    // The other scale's logical units per metre over this scale's: a length in this
    // scale's logical units times the factor is the same length in the other's (used
    // when shapes move between drawings of different scales).
    double ConversionFactorFrom(const kScale& other) const;
    // The N of the scale 1:N.
    int GetScaleDenominator() const;

    // Reads a length text ("5' 6\"", "3.2 m", "5 6" as feet and inches when the
    // default unit is feet) and steps it by stepMode. Gives the text to show, the
    // bare number, the value in its unit (re-united as shown), the unit and the
    // length in logical units of this scale. False for an empty text, a text that
    // does not start with a number (before its unit, if it names one), a text
    // without unit when defaultUnit is 0, and pixel lengths (whose logical length
    // is still given).
    bool ParseLength(int stepMode, const std::string& text, int defaultUnit, std::string& display,
                     std::string& number, double& value, int& unit, int& logical,
                     bool nonnegative) const;
    // A length text in feet unless it names its unit.
    bool TextToLogical(const std::string& text, int& logical, bool nonnegative) const;
    // A length setting of the store in logical units; the fallback (logical units) when
    // the text is empty, names no unit or cannot be read.
    int ReadLengthSetting(kSettings& settings, const std::string& section, const std::string& key,
                          const std::string& defaultText, int fallback) const;
    // A point-size text ("12 pt"): at least 4 points, shown as "%d Pts".
    bool ParsePointSize(int stepMode, const std::string& text, std::string& display,
                        int& size) const;

    // The logical length in feet and inches or in metres.
    std::string FormatLength(double logical, bool metric, bool withUnits) const;
    // The logical length in the user's measurement system, as the store holds it now.
    std::string FormatLengthForUser(double logical, kSettings& settings) const;
    // "Drawing scale: 1 in = 20 ft\r\nResolution: 24 logical units per ft".
    std::string Describe() const;
    // "1 in = 20 ft".
    std::string DescribeShort() const;

    int m_nPaperUnit = 0;  // 1 pixel, 2 inch, 3 centimetre; 0 no scale
    int m_nWorldUnit = 0;  // 1 pixel, 2 foot, 3 metre, 4 inch, 5 centimetre; 0 no scale
    double m_dRatio = 10.0;         // world units per paper unit
    std::int16_t m_nResolution = 100; // logical units per world unit

private:
    std::string RatioText() const;
};

// Whether the user works in metres ("WorldSettings"/"UnitType" 1) rather than feet.
bool UserWorksMetric(kSettings& settings);
// The unit a bare number typed into a length field means (ReadTypedLength): the user's
// (metres or feet), or centimetres or inches in the fields of small lengths.
int UserLengthUnit(kSettings& settings, bool smallUnits = false);
// The paper unit a bare number typed into a paper length field means: centimetres for a
// metric user, else inches.
int UserPaperUnit(kSettings& settings);
