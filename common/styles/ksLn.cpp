/*
 * Keeps a line's colour, pattern and custom dash lengths, each guarded by a bit in m_nFlags. The
 * setters keep pattern and dash bit in step: lengths that are set imply pattern 5, and any other
 * pattern clears the dash bit. ApplyTo, CopyTo and the getters rely on those bits rather than on
 * the stored numbers.
 */
#include "ksLn.h"
#include "kStyleScope.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(ksLn, kBaseStyle, 1)

namespace {
constexpr BYTE kLnVersion = 1;
}

void ksLn::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kLnVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_crColor << m_nPattern << m_nDash << m_nGap;
    else
        ar >> m_crColor >> m_nPattern >> m_nDash >> m_nGap;
    kBaseStyle::Serialize(ar);
}

kBaseStyle* ksLn::SetLineColor(COLORREF color)
{
    m_crColor = color;
    m_nFlags |= kFlagColor;
    return this;
}

kBaseStyle* ksLn::SetLinePattern(short pattern)
{
    m_nPattern = pattern;
    m_nFlags |= kFlagPattern;
    // Only the bit is cleared; the old lengths stay in the members but no longer count as set.
    if (pattern != kCustomDash)
        m_nFlags &= static_cast<BYTE>(~kFlagDash);
    return this;
}

kBaseStyle* ksLn::SetLineDash(WORD dash, WORD gap)
{
    m_nDash = dash;
    m_nGap = gap;
    // The bit must be raised before SetLinePattern, which may take it back. SetLineDash(4, 2) ends
    // with pattern 5 and the bit set; SetLineDash(0, 2) ends with pattern 0 and the bit cleared.
    m_nFlags |= kFlagDash;
    return SetLinePattern(dash != 0 ? kCustomDash : 0);
}

void ksLn::Scale(double factor)
{
    // A zero dash means no custom dashes, so zero lengths bypass ScaleLength and stay zero
    // whatever the factor.
    if (m_nDash != 0)
        m_nDash = ScaleLength(m_nDash, factor);
    if (m_nGap != 0)
        m_nGap = ScaleLength(m_nGap, factor);
    kBaseStyle::Scale(factor);
}

void ksLn::ApplyTo(kStyleScope& scope)
{
    if (m_nFlags & kFlagColor)
        scope.SetPenColor(m_crColor);
    if (m_nFlags & kFlagPattern)
        scope.SetPenPattern(m_nPattern);
    if (m_nFlags & kFlagDash)
        scope.SetPenDash(m_nDash, m_nGap);
    kBaseStyle::ApplyTo(scope);
}

bool ksLn::GetLineColor(COLORREF& color) const
{
    return AnswerIfSet(kFlagColor, m_crColor, color);
}

bool ksLn::GetLinePattern(short& pattern) const
{
    return AnswerIfSet(kFlagPattern, m_nPattern, pattern);
}

bool ksLn::GetLineDash(WORD& dash, WORD& gap) const
{
    // On false both outputs keep what the caller had in them.
    if (!(m_nFlags & kFlagDash))
        return false;
    dash = m_nDash;
    gap = m_nGap;
    return true;
}

void ksLn::CopyTo(kBaseStyle& target) const
{
    if (m_nFlags & kFlagColor)
        target.SetLineColor(m_crColor);
    // Pattern 5 set without lengths is passed on alone, so a ksLn target keeps its own dash and
    // gap.
    if (m_nFlags & kFlagPattern)
        target.SetLinePattern(m_nPattern);
    if (m_nFlags & kFlagDash)
        target.SetLineDash(m_nDash, m_nGap);
    kBaseStyle::CopyTo(target);
}
