#pragma once
// A shoulder: the band outside a street's edge stripe.
#include "kSCRgn.h"

class kSCShldr : public kSCRgn
{
    DECLARE_SERIAL(kSCShldr)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7062;

    kSCShldr() = default;
    explicit kSCShldr(int width) : kSCRgn(width) {}
    kSCShldr(const kSCShldr& other) = default;
    ~kSCShldr() override = default;

    // Version 1, the region's record.
    void Serialize(CArchive& ar) override;
    kShape* Clone() const override { return new kSCShldr(*this); }
    int PropertyBarId() const override { return kBarId; }
};
