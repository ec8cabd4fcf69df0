/*
 * Keeps two leg lengths as editable text and parses them anew whenever a number is needed, so no
 * numeric copy can drift from what the user sees. Reading, stepping and checking share ReadLength,
 * which falls back on the user's unit. The window itself is run by a service looked up in the
 * environment, and OnOK lets it close only when Check answers 0.
 */
#include "CLegLengthDlg.h"
#include "common/application/LengthTexts.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/figures/kIntersectColl.h"
#include "platform/services/CSeam.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

namespace {


const CSeam g_seam("the Leg Length dialog", CSeam::kByCommands, {kCmdIdEnterValues},
                   kEnvironment::Lacks<kMeasureDialogServices>);

// The step of one arrow click in the unit.
double StepOf(int unit)
{
    // The step is counted in the unit the text was read in, so 12 feet goes to 12.1 while 12
    // inches goes to 13. A unit not listed here steps by 0 and leaves the value as it was.
    switch (unit) {
    case kWorldFoot:
    case kWorldMetre: return 0.1;
    case kWorldInch:
    case kWorldCentimetre: return 1.0;
    default: return 0.0;
    }
}

} // namespace

CLegLengthDlg::CLegLengthDlg(const kScale& scale, int legA, int legB, const SPoint& a, const SPoint& b,
                             int multiplier, const kEnvironment& environment)
    : m_strLegA(scale.FormatLengthForUser(legA, environment.Settings())),
      m_strLegB(scale.FormatLengthForUser(legB, environment.Settings())), m_scale(scale),
      m_dBaseline(a.Distance(b)), m_a(a), m_b(b), m_nMultiplier(multiplier), m_pEnvironment(&environment)
{
}

int CLegLengthDlg::DoModal()
{
    kMeasureDialogServices* services = m_pEnvironment->Find<kMeasureDialogServices>();
    return services ? services->RunLegLength(*this) : IDCANCEL;
}

bool CLegLengthDlg::ReadLength(const std::string& text, kSettings& settings, int& unit, double& value)
{
    return ReadTypedLength(text, UserLengthUnit(settings), unit, value);
}

int CLegLengthDlg::ToLogical(const std::string& text) const
{
    int unit = 0;
    double value = 0.0;
    if (!ReadLength(text, m_pEnvironment->Settings(), unit, value))
        return 0;
    // The ratio first brings the value from its typed unit to the scale's world unit, because
    // WorldToLogical expects that one.
    return m_scale.WorldToLogical(WorldUnitRatio(unit, m_scale.m_nWorldUnit) * value);
}

void CLegLengthDlg::StepLeg(bool legA, int delta)
{
    std::string& text = legA ? m_strLegA : m_strLegB;
    int unit = 0;
    double value = 0.0;
    if (!ReadLength(text, m_pEnvironment->Settings(), unit, value)) {
        m_pEnvironment->MessageBox(kMsgUnreadable, MB_OK);
        return;
    }
    const bool down = delta == -1;
    value += down ? -StepOf(unit) : StepOf(unit);
    int logical = m_scale.WorldToLogical(WorldUnitRatio(unit, m_scale.m_nWorldUnit) * value);
    // A downward step stops at zero: 0.4 inches less 1 is -0.6, and a negative logical length is
    // replaced by 0.
    if (down && logical < 0)
        logical = 0;
    text = m_scale.FormatLengthForUser(logical, m_pEnvironment->Settings());
}

UINT CLegLengthDlg::Check() const
{
    const int a = GetLegA();
    const int b = GetLegB();
    // The product is cut to whole logical units: 4 times a baseline of 100.3 is 401.2, so a leg of
    // 401 passes and 402 is refused.
    const double limit = static_cast<double>(static_cast<long long>(m_nMultiplier * m_dBaseline));
    // Adding in double keeps two large legs from overflowing an int.
    if (static_cast<double>(a) + b < m_dBaseline)
        return kMsgTooShort;
    if (a > limit)
        return kMsgLegATooLarge;
    if (b > limit)
        return kMsgLegBTooLarge;
    SPoint first;
    SPoint second;
    if (IntersectCircles(m_a, a, m_b, b, first, second) == 0)
        return kMsgNoTriangle;
    int unit = 0;
    double value = 0.0;
    // An unreadable text entered the checks above as length 0, so this answer is reached only when
    // those have passed.
    if (!ReadLength(m_strLegA, m_pEnvironment->Settings(), unit, value) ||
        !ReadLength(m_strLegB, m_pEnvironment->Settings(), unit, value))
        return kMsgUnreadable;
    return 0;
}

bool CLegLengthDlg::OnOK()
{
    const UINT refusal = Check();
    if (refusal == 0)
        return true;
    m_pEnvironment->MessageBox(refusal, MB_OK);
    return false;
}
