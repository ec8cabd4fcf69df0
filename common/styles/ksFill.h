#pragma once
// Fill style: colour and pattern (set together), and the colour of a pattern's set bits.
#include "kBaseStyle.h"

class ksFill : public kBaseStyle
{
    DECLARE_SERIAL(ksFill)
public:
    static constexpr BYTE kFlagColor = 0x01;
    static constexpr BYTE kFlagPattern = 0x02;
    static constexpr BYTE kFlagPatternColor = 0x04;
    // Colour -1: no fill.
    static constexpr COLORREF kNoFill = 0xFFFFFFFF;
    // Pattern 0 no fill, 1 solid, 2 and above a pattern brush of the application's table.
    static constexpr WORD kPatternNone = 0;
    static constexpr WORD kPatternSolid = 1;

    ksFill() = default;

    // Version 1, colour, pattern, pattern colour, then the plain link record.
    void Serialize(CArchive& ar) override;

    kBaseStyle* SetFill(COLORREF color, int pattern) override;
    kBaseStyle* SetNoFill() override;
    kBaseStyle* SetPatternColor(COLORREF color) override;
    void ApplyTo(kStyleScope& scope) override;
    bool GetFillColor(COLORREF& color) const override;
    bool GetFillPattern(WORD& pattern) const override;
    bool GetPatternColor(COLORREF& color) const override;
    void CopyTo(kBaseStyle& target) const override;

    COLORREF m_crColor = 0;
    WORD m_nPattern = kPatternSolid;
    COLORREF m_crPatternColor = 0;
};
