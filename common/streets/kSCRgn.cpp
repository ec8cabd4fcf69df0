/*
 * Models a band of the street as a centre line and a width, without keeping an outline. Place
 * derives the line from the street's centreline, and the geometry methods hand their changes on to
 * it. Hit tests and distances work out the band's extent from half the width on each call. Moves,
 * turns and drags therefore leave the width alone, while Scale must change both.
 */
#include "kSCRgn.h"

#include "StripeShapeSupport.h"

#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/figures/ArcPieces.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/ScopedStyle.h"
#include "common/model/kToolMsgRecord.h"
#include "common/styles/ksDragTracker.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <algorithm>
#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(kSCRgn, kStComp, 1)

namespace {

constexpr UINT kSetWidthNameId = 43;
// The selection highlight's look.
constexpr int kHighlightPreset = 5;

} // namespace

kSCRgn::kSCRgn() = default;

kSCRgn::kSCRgn(int width) : m_nWidth(width) {}

kSCRgn::kSCRgn(const kSCRgn& other) : kStComp(), m_nWidth(other.m_nWidth)
{
    m_centreLine.SetFigureCopy(other.m_centreLine.GetFigure());
    m_style.CopyFrom(other.m_style);
}

kSCRgn::~kSCRgn() = default;

void kSCRgn::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    kShape::Serialize(ar);
    m_centreLine.Serialize(ar);
    if (ar.IsStoring())
        ar << static_cast<std::int32_t>(m_nWidth);
    else {
        // The width is stored as exactly 32 bits, so the record's size does not depend on the
        // platform's int.
        std::int32_t width = 0;
        ar >> width;
        m_nWidth = width;
    }
}

void kSCRgn::SerializeGeometry(CArchive& ar)
{
    m_centreLine.Serialize(ar);
}

void kSCRgn::Transform(const Matrix& matrix)
{
    m_centreLine.Transform(matrix);
}

void kSCRgn::Scale(double factor)
{
    m_style.Scale(factor);
    m_nWidth = RoundToInt(m_nWidth * factor);
    m_centreLine.Scale(factor);
}

void kSCRgn::MoveBy(const SSize& offset)
{
    m_centreLine.Offset(offset);
}

void kSCRgn::Rotate(double angle, const SPoint& centre)
{
    m_centreLine.Rotate(angle, centre);
}

void kSCRgn::FlipHAbout(int x)
{
    m_centreLine.MirrorX(x);
}

void kSCRgn::FlipVAbout(int y)
{
    m_centreLine.MirrorY(y);
}

void kSCRgn::Draw(Sdc&) {}

void kSCRgn::DrawOverlay(Sdc& dc)
{
    kStyleHead highlight;
    highlight.SetPresetStyle(kHighlightPreset);
    // The line width is a WORD, so the value is cut to a whole number and held within 0 to 65535
    // before the cast. At 20 units per pixel the nine pixels give 180.
    const double width = std::clamp(std::trunc(kHighlightPixels * dc.m_dLogUnitsPerPixel), 0.0, 65535.0);
    highlight.SetLineWidth(static_cast<WORD>(width));
    ScopedStyle style(dc, highlight);
    m_centreLine.DrawConstruction(dc);
}

void kSCRgn::DragTo(const SPoint& point, kSettings& settings)
{
    // Without a drag tracker no drag is under way, and nothing moves.
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (tracker->m_nMode == ksDragTracker::kModeMove) {
        kShape::DragTo(point, settings);
        return;
    }
    m_centreLine.MoveGrip(point, tracker->m_nMode, tracker->m_values[kDragGripIndexSlot], tracker->m_dGripData);
}

bool kSCRgn::OnUpdateCommand(UINT commandId, std::string& text)
{
    // The test relies on the menu's command ids being consecutive, from the 8 Ft item to the 6 Ft
    // one.
    if (commandId < kCmdIdWidth8Ft || commandId > kCmdIdWidth6Ft)
        return false;
    text = LoadString(kSetWidthNameId);
    return true;
}

kShape* kSCRgn::QueryToolMessage(kToolMsgRecord& record)
{
    // The line shape comes from the services of the context's environment; without a
    // context there are none.
    if (!record.m_pContext)
        return nullptr;
    // The wrapper owns the new object until the cast has succeeded. If it is no shape, it is
    // deleted on return; otherwise ownership passes to the caller.
    std::unique_ptr<CObject> wrapper(m_centreLine.GetFigure().WrapInShape(record.m_pContext->Environment()));
    auto* shape = dynamic_cast<kShape*>(wrapper.get());
    if (!shape)
        return nullptr;
    wrapper.release();
    shape->GetStyle().SetLineWidth(PreviewLineWidth(record.m_pContext, 2.0));
    return shape;
}

void kSCRgn::GetBounds(SRect& bounds) const
{
    bounds = m_centreLine.GetBounds();
}

bool kSCRgn::HitTest(const SPoint& point, double tolerance) const
{
    return m_centreLine.HitTest(point, std::max(tolerance, m_nWidth * 0.5));
}

double kSCRgn::Distance(const SPoint& point) const
{
    // With a width of 120, a point 100 from the centre line is 40 from the band, and one 50 away
    // is inside and gives 0.
    return std::max(m_centreLine.Distance(point) - m_nWidth * 0.5, 0.0);
}

kShape* kSCRgn::Clone() const
{
    // A derived band that can be copied must override this, as lanes and shoulders do.
    return nullptr;
}

void kSCRgn::Place(const outlineFigure& centreline, int offset)
{
    m_centreLine.SetFigure(centreline.ParallelCopy(offset));
}
