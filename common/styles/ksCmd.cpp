/*
 * Stores, reloads and copies a link that carries two texts, handing on to kBaseStyle once its own
 * part is done.
 */
#include "ksCmd.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"

IMPLEMENT_SERIAL(ksCmd, kBaseStyle, 1)

namespace {
constexpr BYTE kCmdVersion = 1;
}

void ksCmd::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kCmdVersion); // one layout so far
    if (ar.IsStoring())
        ar << m_strPrompt << m_strSecond;
    else
        ar >> m_strPrompt >> m_strSecond;
    kBaseStyle::Serialize(ar);
}

void ksCmd::CopyTo(kBaseStyle& target) const
{
    ksCmd* cmd = target.GetOrAddCmd();
    // When the target's link is this very one, both texts are already in place.
    if (cmd != this) {
        cmd->m_strPrompt = m_strPrompt;
        cmd->m_strSecond = m_strSecond;
    }
    kBaseStyle::CopyTo(target);
}
