#pragma once
// Line style: colour, pattern and the two custom dash lengths, each with its flag.
#include "kBaseStyle.h"

class ksLn : public kBaseStyle
{
    DECLARE_SERIAL(ksLn)
public:
    static constexpr BYTE kFlagColor = 0x01;
    static constexpr BYTE kFlagPattern = 0x02;
    static constexpr BYTE kFlagDash = 0x04;
    // The pattern whose dashes are the custom lengths.
    static constexpr short kCustomDash = 5;

    ksLn() = default;

    // Version 1, colour, pattern, dash, gap, then the plain link record.
    void Serialize(CArchive& ar) override;

    kBaseStyle* SetLineColor(COLORREF color) override;
    // Any pattern but the custom one drops the dash lengths.
    kBaseStyle* SetLinePattern(short pattern) override;
    // A zero first length means no custom dashes: pattern 0, lengths unset.
    kBaseStyle* SetLineDash(WORD dash, WORD gap) override;
    void Scale(double factor) override;
    void ApplyTo(kStyleScope& scope) override;
    bool GetLineColor(COLORREF& color) const override;
    bool GetLinePattern(short& pattern) const override;
    bool GetLineDash(WORD& dash, WORD& gap) const override;
    void CopyTo(kBaseStyle& target) const override;

    COLORREF m_crColor = 0;
    short m_nPattern = 0;
    WORD m_nDash = 0;
    WORD m_nGap = 0;
};
