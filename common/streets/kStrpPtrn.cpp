/*
 * Gives stripe pattern segments their lengths and carries them through rescaling and storage.
 * SetType fills the gap and dash fields from the StreetDefaults settings according to the type,
 * and the constructor that takes a scale goes through it. The type also decides which fields a
 * record holds, so the type tests, SetType and Serialize must agree whenever a type is added.
 */
#include "kStrpPtrn.h"

#include "common/application/kSettings.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/application/kScale.h"
#include "platform/base/CArchive.h"

#include <algorithm>
#include <climits>

IMPLEMENT_SERIAL(kStrpPtrn, CObject, 1)

namespace {

constexpr const char* kSection = "StreetDefaults";

// The inner gap is held in 16 bits: 40000 becomes 32767 here instead of wrapping to a negative
// gap.
std::int16_t ClampToShort(long long value)
{
    return static_cast<std::int16_t>(std::clamp<long long>(value, SHRT_MIN, SHRT_MAX));
}

} // namespace

kStrpPtrn::kStrpPtrn(double start_, std::int16_t type_, std::int16_t innerGap_, double dashLength_,
                     double gapLength_, double firstDash_, double firstGap_)
    : start(start_), type(type_), innerGap(innerGap_), dashLength(dashLength_), gapLength(gapLength_),
      firstDash(firstDash_), firstGap(firstGap_)
{
}

kStrpPtrn::kStrpPtrn(double start_, std::int16_t type_, const kScale& scale, kSettings& settings) : start(start_)
{
    SetType(type_, scale, settings);
}

kStrpPtrn kStrpPtrn::Default()
{
    return kStrpPtrn(0.0, kSingleSolid, 0, 100.0, 50.0, 100.0, 0.0);
}

int kStrpPtrn::TypeFromVerb(const std::string& verb)
{
    if (verb == "DASH")
        return kDash;
    if (verb == "SINGLESOLID")
        return kSingleSolid;
    if (verb == "DOUBLESOLID")
        return kDoubleSolid;
    if (verb == "DOUBLEDASH")
        return kDoubleDash;
    if (verb == "INVISIBLE")
        return kInvisible;
    if (verb == "DASHSOLID")
        return kDashSolid;
    return -1;
}

bool kStrpPtrn::IsTwoLine(int t)
{
    return t == kDoubleSolid || t == kDashSolid || t == kSolidDash || t == kDoubleDash;
}

bool kStrpPtrn::IsDashed(int t)
{
    return t == kDash || t == kDashSolid || t == kSolidDash || t == kDoubleDash;
}

bool kStrpPtrn::HasNoLengths(int t)
{
    return t == kInvisible || t == kSingleSolid || t == kDoubleSolid;
}

void kStrpPtrn::SetType(std::int16_t newType, const kScale& scale, kSettings& settings)
{
    innerGap = ClampToShort(scale.ReadLengthSetting(settings, kSection, "InnerStripeGap", "6 in", 6));
    type = newType;
    // The range 4 to 8 takes in the dotted type and 7, so the named types that get lengths here
    // are exactly those HasNoLengths rejects.
    if (newType == kDash || (newType >= kDashSolid && newType <= kDoubleDash)) {
        dashLength = scale.ReadLengthSetting(settings, kSection, "DashLength", "8 ft", 100);
        gapLength = scale.ReadLengthSetting(settings, kSection, "GapLength", "4 ft", 50);
    } else {
        dashLength = 0.0;
        gapLength = 0.0;
    }
    firstDash = dashLength;
    firstGap = 0.0;
}

void kStrpPtrn::Scale(double factor)
{
    // The gap is an integer, so 20 scaled by 0.33 is 6.6 and is stored as 7.
    innerGap = ClampToShort(RoundToInt(innerGap * factor));
    dashLength *= factor;
    gapLength *= factor;
    firstDash *= factor;
    firstGap *= factor;
}

kStrpPtrn* kStrpPtrn::Clone() const
{
    return new kStrpPtrn(*this);
}

void kStrpPtrn::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        ar << start << type << innerGap;
        if (!HasNoLengths(type))
            ar << dashLength << gapLength << firstDash << firstGap;
        return;
    }
    ar >> start >> type;
    if (version >= 2)
        ar >> innerGap;
    else
        innerGap = kOldInnerGap;
    // The type read above tells whether four doubles follow; reading them for a type that wrote
    // none would eat into the bytes of the next object.
    if (HasNoLengths(type)) {
        dashLength = gapLength = firstDash = firstGap = 0.0;
        return;
    }
    ar >> dashLength >> gapLength >> firstDash >> firstGap;
}
