#pragma once
// A travel lane or a bike lane. A bike lane keeps its own width when the street's lane
// width changes, and is passed over when the middle lane is sought.
#include "kSCRgn.h"

class kSCLane : public kSCRgn
{
    DECLARE_SERIAL(kSCLane)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7061;

    kSCLane() = default;
    kSCLane(int width, BYTE bikeLane) : kSCRgn(width), m_bBikeLane(bikeLane) {}
    kSCLane(const kSCLane& other) : kSCRgn(other), m_bBikeLane(other.m_bBikeLane) {}
    ~kSCLane() override = default;

    // Version 1, the region's record, the bike-lane byte.
    void Serialize(CArchive& ar) override;
    kShape* Clone() const override { return new kSCLane(*this); }
    int PropertyBarId() const override { return kBarId; }
    std::string TypeName() const override { return "Lane"; }

    bool IsBikeLane() const { return m_bBikeLane != 0; }

private:
    BYTE m_bBikeLane = 0;
};
