/*
 * Keeps a fill colour, a pattern and a pattern colour, and turns them into brush and background
 * settings on a kStyleScope. SetFill raises the colour and pattern bits together, and ApplyTo and
 * CopyTo act only on what the bits mark as set. An explicit "no fill" is therefore a setting of
 * its own, different from a link whose fill was not set.
 */
#include "ksFill.h"
#include "kStyleScope.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(ksFill, kBaseStyle, 1)

namespace {
constexpr BYTE kFillVersion = 1;
}

void ksFill::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kFillVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_crColor << m_nPattern << m_crPatternColor;
    else
        ar >> m_crColor >> m_nPattern >> m_crPatternColor;
    kBaseStyle::Serialize(ar);
}

kBaseStyle* ksFill::SetFill(COLORREF color, int pattern)
{
    m_crColor = color;
    m_nPattern = static_cast<WORD>(pattern);
    m_nFlags |= kFlagColor | kFlagPattern;
    return this;
}

kBaseStyle* ksFill::SetNoFill()
{
    return SetFill(kNoFill, kPatternNone);
}

kBaseStyle* ksFill::SetPatternColor(COLORREF color)
{
    m_crPatternColor = color;
    m_nFlags |= kFlagPatternColor;
    return this;
}

void ksFill::ApplyTo(kStyleScope& scope)
{
    const bool colorSet = (m_nFlags & kFlagColor) != 0;
    if (colorSet) {
        // Either mark alone is enough for a null brush. SetFill(0x0000FF, 0) draws no fill, yet
        // its colour still becomes the background colour below.
        if (m_crColor == kNoFill || m_nPattern == kPatternNone) {
            scope.SetNullBrush();
        } else if (m_nPattern == kPatternSolid) {
            scope.SetSolidBrush();
            scope.SetBrushColor(m_crColor);
        } else {
            // The fill colour does not go to the brush here; it reaches the drawing as the
            // background colour set below.
            scope.SetPatternBrush(m_nPattern);
        }
    }
    if (m_nFlags & kFlagPatternColor)
        scope.SetPatternForeground(m_crPatternColor);
    // A pattern brush's clear bits show the background colour.
    if (colorSet && m_crColor != kNoFill)
        scope.SetBkColor(m_crColor);
    kBaseStyle::ApplyTo(scope);
}

bool ksFill::GetFillColor(COLORREF& color) const
{
    return AnswerIfSet(kFlagColor, m_crColor, color);
}

bool ksFill::GetFillPattern(WORD& pattern) const
{
    return AnswerIfSet(kFlagPattern, m_nPattern, pattern);
}

bool ksFill::GetPatternColor(COLORREF& color) const
{
    return AnswerIfSet(kFlagPatternColor, m_crPatternColor, color);
}

void ksFill::CopyTo(kBaseStyle& target) const
{
    if ((m_nFlags & (kFlagColor | kFlagPattern)) == (kFlagColor | kFlagPattern)) {
        // The no-fill colour goes through SetNoFill, so the pattern stored beside it is not passed
        // on.
        if (m_crColor == kNoFill)
            target.SetNoFill();
        else
            target.SetFill(m_crColor, m_nPattern);
    }
    if (m_nFlags & kFlagPatternColor)
        target.SetPatternColor(m_crPatternColor);
    kBaseStyle::CopyTo(target);
}
