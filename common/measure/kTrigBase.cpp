/*
 * Gives a line shape a fixed look, a circle at each end and a flag that decides whether it appears
 * outside an editor window. The flag is copied with the shape, stored after the line's own data
 * and changed by one verb, which records the earlier state in a command.
 */
#include "kTrigBase.h"
#include "common/context/Sdc.h"
#include "common/figures/olLn.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdMorphShape.h"
#include "common/model/kCmdRecord.h"
#include "common/styles/kStyleScope.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include <cmath>

IMPLEMENT_SERIAL(kTrigBase, kLnWrap, 1)

namespace {

// Blue outline on white.
constexpr int kEndMarkPreset = 7;

} // namespace

kTrigBase::kTrigBase() : kLnWrap(new olLn(SPoint(0, 0), SPoint(0, 0)))
{
    SetDefaultStyle();
}

kTrigBase::kTrigBase(const SPoint& start, const SPoint& end) : kLnWrap(new olLn(start, end))
{
    SetDefaultStyle();
}

kTrigBase::kTrigBase(const kTrigBase& other) : kLnWrap(other), m_nPrintFlag(other.m_nPrintFlag) {}

void kTrigBase::SetDefaultStyle()
{
    m_style.SetLineWidth(0);
    m_style.SetLinePattern(kPattern);
    m_style.SetLineColor(kColor);
}

void kTrigBase::Serialize(CArchive& ar)
{
    // One layout: the byte is not branched on.
    ArchiveVersion(ar, kVersion);
    kLnWrap::Serialize(ar);
    // The flag follows the base record in both directions; storing and loading must keep the same
    // order.
    if (ar.IsStoring())
        ar << m_nPrintFlag;
    else
        ar >> m_nPrintFlag;
}

void kTrigBase::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    if (record.m_strVerb != "PRINTFLAG") {
        kShape::ExecuteCommand(record, group);
        return;
    }
    // The state has to be saved before the flag changes, since the command receives it as the
    // earlier one.
    HGLOBAL before = SaveState();
    // Only the low byte counts: 0x101 gives 1, while 0x100 gives 0 and hides the line on output.
    m_nPrintFlag = record.m_nValue1 & 0xFF;
    group.AddCommand(
        new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, LoadString(kPrintStatusNameId)));
}

void kTrigBase::Draw(Sdc& dc)
{
    if (!dc.m_bEditorWindow && m_nPrintFlag == 0)
        return;
    kLnWrap::Draw(dc);
    kStyleHead marks;
    marks.SetPresetStyle(kEndMarkPreset);
    kStyleScope scope;
    scope.Apply(dc, marks);
    // Rounding up keeps the circles from vanishing at small ratios: 0.1 logical units per pixel
    // gives 0.3, which becomes a radius of 1 and not 0.
    const int r = RoundToInt(std::ceil(kEndMarkPixels * dc.m_dLogUnitsPerPixel));
    for (const SPoint& end : {GetStartPoint(), GetEndPoint()})
        dc.Ellipse(SRect(end, r, r));
    scope.Restore();
}

kShape* kTrigBase::Clone() const
{
    return new kTrigBase(*this);
}
