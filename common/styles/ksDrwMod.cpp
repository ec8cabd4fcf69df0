/*
 * Keeps three drawing-mode values, each with a bit in m_nFlags that its setter raises. ApplyTo and
 * CopyTo test these bits, so a default that was not set explicitly leaves the scope or target as
 * it is.
 */
#include "ksDrwMod.h"
#include "kStyleScope.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(ksDrwMod, kBaseStyle, 1)

namespace {
constexpr BYTE kDrwModVersion = 1;
}

void ksDrwMod::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kDrwModVersion); // one layout so far
    // The values carry no names in the archive, so both branches must keep the same order and
    // types.
    if (ar.IsStoring())
        ar << m_nROP2 << m_nBkMode << m_crBk;
    else
        ar >> m_nROP2 >> m_nBkMode >> m_crBk;
    kBaseStyle::Serialize(ar);
}

kBaseStyle* ksDrwMod::SetROP2(int rop)
{
    // Only the low eight bits are kept: 13 stays 13, but 256 would become 0.
    m_nROP2 = static_cast<BYTE>(rop);
    m_nFlags |= kFlagROP2;
    return this;
}

kBaseStyle* ksDrwMod::SetBkMode(int mode)
{
    m_nBkMode = static_cast<BYTE>(mode);
    m_nFlags |= kFlagBkMode;
    return this;
}

kBaseStyle* ksDrwMod::SetBkColor(COLORREF color)
{
    m_crBk = color;
    m_nFlags |= kFlagBkColor;
    return this;
}

void ksDrwMod::ApplyTo(kStyleScope& scope)
{
    if (m_nFlags & kFlagROP2)
        scope.SetROP2(m_nROP2);
    if (m_nFlags & kFlagBkMode)
        scope.SetBkMode(m_nBkMode);
    if (m_nFlags & kFlagBkColor)
        scope.SetBkColor(m_crBk);
    kBaseStyle::ApplyTo(scope);
}

void ksDrwMod::CopyTo(kBaseStyle& target) const
{
    if (m_nFlags & kFlagROP2)
        target.SetROP2(m_nROP2);
    if (m_nFlags & kFlagBkMode)
        target.SetBkMode(m_nBkMode);
    kBaseStyle::CopyTo(target);
}
