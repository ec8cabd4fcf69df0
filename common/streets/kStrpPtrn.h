#pragma once
// One pattern segment of a painted stripe: from a fraction of the stripe's length up to
// the next segment's start, how the stripe is painted (solid, dashed, double, dash and
// solid, dotted, or not at all) and with which lengths.
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"
#include <cstdint>
#include <string>

class CArchive;
class kScale;
class kSettings;

class kStrpPtrn : public CObject
{
    DECLARE_SERIAL(kStrpPtrn)
public:
    // The pattern types; left and right are seen along the stripe's profile from its start.
    enum : std::int16_t {
        kInvisible = 0,
        kSingleSolid = 1,
        kDash = 2,
        kDoubleSolid = 3,
        kDashSolid = 4, // dashed left line, solid right line
        kSolidDash = 5, // solid left line, dashed right line
        kDotted = 6,
        kNothing = 7,
        kDoubleDash = 8,
    };
    static constexpr BYTE kVersion = 2;
    // Version-1 records stored no inner gap: their two lines were this far apart.
    static constexpr std::int16_t kOldInnerGap = 20;

    // All zero (made by name when read).
    kStrpPtrn() = default;
    kStrpPtrn(double start, std::int16_t type, std::int16_t innerGap, double dashLength, double gapLength,
              double firstDash, double firstGap);
    // At the start fraction, with the type's lengths from the store (SetType).
    kStrpPtrn(double start, std::int16_t type, const kScale& scale, kSettings& settings);
    kStrpPtrn(const kStrpPtrn& other) = default;
    kStrpPtrn& operator=(const kStrpPtrn& other) = default;
    ~kStrpPtrn() override = default;
    // Every field is the other's: the stripe paints the segment alike.
    bool SameAs(const kStrpPtrn& other) const
    {
        return start == other.start && type == other.type && innerGap == other.innerGap &&
               dashLength == other.dashLength && gapLength == other.gapLength && firstDash == other.firstDash &&
               firstGap == other.firstGap;
    }

    // The segment a stripe uses when it has none: single solid from 0.0 with dashes of 100
    // and gaps of 50 (fixed numbers, never from the settings).
    static kStrpPtrn Default();
    // The type a stripe verb names ("DASH", "SINGLESOLID", ...); -1 for any other word.
    // "DASHSOLID" names type 4; which of 4 and 5 it paints depends on where it is clicked.
    static int TypeFromVerb(const std::string& verb);
    // Types 3, 4, 5 and 8 paint two lines.
    static bool IsTwoLine(int type);
    // Types 2, 4, 5 and 8 paint dashes (whose start the first dash and first gap phase).
    static bool IsDashed(int type);
    // Types 0, 1 and 3 carry no lengths (nor does their record).
    static bool HasNoLengths(int type);

    // The inner gap ("StreetDefaults"/"InnerStripeGap") for every type; dash and gap
    // ("DashLength", "GapLength") for the types that carry lengths, else 0, each read from
    // the store; the segment begins with a whole dash.
    void SetType(std::int16_t newType, const kScale& scale, kSettings& settings);
    // The inner gap rounded to whole units, the four lengths multiplied; start stays.
    void Scale(double factor);
    kStrpPtrn* Clone() const;

    // Version 2, start, type, inner gap; then dash, gap, first dash and first gap unless
    // the type carries no lengths. Version 1 stored no inner gap.
    void Serialize(CArchive& ar) override;

    double start = 0.0;
    std::int16_t type = 0;
    std::int16_t innerGap = 0;
    double dashLength = 0.0;
    double gapLength = 0.0;
    double firstDash = 0.0;
    double firstGap = 0.0;
};
