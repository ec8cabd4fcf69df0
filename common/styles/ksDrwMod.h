#pragma once
// Drawing mode: raster operation, background mode and background colour.
#include "kBaseStyle.h"

class ksDrwMod : public kBaseStyle
{
    DECLARE_SERIAL(ksDrwMod)
public:
    static constexpr BYTE kFlagROP2 = 0x01;
    static constexpr BYTE kFlagBkMode = 0x02;
    static constexpr BYTE kFlagBkColor = 0x04;

    ksDrwMod() = default;

    // Version 1, raster operation, background mode, background colour, then the plain
    // link record.
    void Serialize(CArchive& ar) override;

    kBaseStyle* SetROP2(int rop) override;
    kBaseStyle* SetBkMode(int mode) override;
    kBaseStyle* SetBkColor(COLORREF color) override;
    void ApplyTo(kStyleScope& scope) override;
    // Passes on the raster operation and the background mode; the background colour is
    // not copied.
    void CopyTo(kBaseStyle& target) const override;

    BYTE m_nROP2 = 13;   // copy pen
    BYTE m_nBkMode = 2;  // opaque
    COLORREF m_crBk = 0xFFFFFF;
};
