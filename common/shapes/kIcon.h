#pragma once
// A symbol shown as an icon of a symbol palette: no rotation grip, and its selection
// marks each part's text.
#include "kRSymb.h"

class kIcon : public kRSymb
{
    DECLARE_SERIAL(kIcon)
public:
    static constexpr BYTE kVersion = 1;

    using kRSymb::kRSymb;
    kIcon() = default;

    // Version byte 1, then the whole symbol's record.
    void Serialize(CArchive& ar) override;
    void DrawOverlay(Sdc& dc) override;
    bool HasRotateGrip() const override { return false; }
};
