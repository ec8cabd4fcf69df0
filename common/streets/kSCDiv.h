#pragma once
// A divider between the two directions of travel. Its kind sets only the width a new
// divider gets and the patterns of its two bounding stripes; every kind is a plain band.
#include "kSCRgn.h"

#include <string>

class kSCDiv : public kSCRgn
{
    DECLARE_SERIAL(kSCDiv)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7063;
    enum : BYTE { kNone = 0, kRaisedDepressed = 1, kTwoWayLeftTurn = 2, kPainted = 3 };

    kSCDiv() = default;
    kSCDiv(int width, BYTE dividerType) : kSCRgn(width), m_nDividerType(dividerType) {}
    kSCDiv(const kSCDiv& other) : kSCRgn(other), m_nDividerType(other.m_nDividerType) {}
    ~kSCDiv() override = default;

    // Version 1, the region's record, the kind byte.
    void Serialize(CArchive& ar) override;
    kShape* Clone() const override { return new kSCDiv(*this); }
    int PropertyBarId() const override { return kBarId; }
    std::string TypeName() const override { return "Divider"; }

    BYTE DividerType() const { return m_nDividerType; }
    // The text a kind is shown with; the empty text past "Painted".
    static std::string KindName(int kind);

private:
    BYTE m_nDividerType = kNone;
};
