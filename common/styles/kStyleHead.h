#pragma once
// The head of a shape's style chain, embedded in the shape. Besides the plain link it
// keeps the line width; its flags say whether the width is set (1) and whether the fill
// is decided (2), its hollow bit whether that decision is "no fill". It has no run-time
// class of its own and answers as kBaseStyle.
#include "kBaseStyle.h"
#include "platform/base/GlobalMemory.h"

class kStyleHead : public kBaseStyle
{
public:
    kStyleHead() = default;
    // An empty head into which the source copies itself.
    kStyleHead(const kStyleHead& source);
    kStyleHead& operator=(const kStyleHead&) = delete;

    // Version 1, the line width, then the plain link record.
    void Serialize(CArchive& ar) override;

    kBaseStyle* SetLineWidth(WORD width) override;
    bool GetLineWidth(WORD& width) const;
    WORD GetRawLineWidth() const { return m_nLineWidth; }

    // Colour -1 or pattern 0 (low 16 bits) means no fill.
    kBaseStyle* SetFill(COLORREF color, int pattern) override;
    kBaseStyle* SetNoFill() override;
    bool IsHollow() const { return (m_nHollow & kHollow) != 0; }

    void Scale(double factor) override;
    void ApplyTo(kStyleScope& scope) override;
    // Resets the target, then copies the head's values and the rest of the chain into it.
    void CopyTo(kBaseStyle& target) const override;
    // The same without resetting the target.
    void AppendTo(kBaseStyle& target) const;
    // Resets this head, then the source chain copies itself in.
    void CopyFrom(const kBaseStyle& source);
    // Fills in what this head leaves unset from the source.
    void MergeFrom(const kStyleHead& source);
    // Drops the own line style and takes the source's width without marking it set.
    void InheritLineStyle(const kStyleHead& source);
    // Drops the own fill style and leaves the fill undecided, taking the source's
    // hollow bit.
    void InheritFillStyle(const kStyleHead& source);
    // Resets the head and builds preset n (0 to 7); another n leaves the head reset.
    void SetPresetStyle(int n);
    // The presets as the feedback of tracking and dropping names them: 0 plain, 2 the
    // exclusive-or pen of rubber bands, 5 the magenta exclusive-or outline, 7 a blue line
    // on a white fill.
    void SetFeedbackStyle(int preset);

    // The head's record in a new movable block, which the caller owns; null when no
    // memory can be had.
    HGLOBAL SaveStyleState() const;
    // Reads such a block back; the block stays the caller's. A null block is ignored. A
    // block that does not read leaves the head as it was and answers false.
    bool RestoreStyleState(HGLOBAL block);

private:
    WORD m_nLineWidth = 0;
};
