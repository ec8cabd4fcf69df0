/*
 * Stands in for another closed figure, which it owns, by passing calls on to it. While nothing is
 * held, changes and drawing do nothing, tests answer false, and other queries fall back to
 * closedFigure or give null. No geometry is cached here, so results reflect the held figure's
 * present state. A virtual of closedFigure without a forwarder here would run the base version on
 * the wrapper and miss the held figure.
 */
#include "cfWrap.h"

#include "HeldFigureRecord.h"

IMPLEMENT_SERIAL(cfWrap, closedFigure, 1)

cfWrap::cfWrap() = default;

cfWrap::~cfWrap() = default;

// Takes ownership of the figure and deletes the one held before, so pointers to the old one end
// here. Null is ignored, so this cannot empty the wrapper. The wrapper itself is refused because
// forwarding would then call itself without end, and the figure already held because resetting to
// the same pointer would delete it while still in use.
void cfWrap::SetFigure(closedFigure* figure)
{
    if (!figure || figure == this || figure == m_pFigure.get())
        return;
    m_pFigure.reset(figure);
}

void cfWrap::Serialize(CArchive& ar)
{
    // The wrapper adds no version byte or fields of its own around the held figure's record.
    SerializeHeldFigure(ar, m_pFigure, RUNTIME_CLASS(closedFigure));
}

int cfWrap::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    return m_pFigure ? m_pFigure->TrackMouse(event, tracker) : closedFigure::TrackMouse(event, tracker);
}

UINT cfWrap::GetNameId() const
{
    return m_pFigure ? m_pFigure->GetNameId() : closedFigure::GetNameId();
}

UINT cfWrap::GetHintId() const
{
    return m_pFigure ? m_pFigure->GetHintId() : closedFigure::GetHintId();
}

void cfWrap::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    // Without a figure the text stays as the caller passed it, with nothing appended.
    if (m_pFigure)
        m_pFigure->Describe(text, scale, settings);
}

void cfWrap::DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const
{
    if (m_pFigure)
        m_pFigure->DescribeGrip(text, scale, settings, gripKind, gripIndex);
}

void cfWrap::DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const
{
    if (m_pFigure)
        m_pFigure->DescribeLastPiece(text, scale, settings);
}

bool cfWrap::ReservedFlag() const
{
    // A fixed answer; the held figure is not asked.
    return false;
}

bool cfWrap::IsInside(const SPoint& point) const
{
    // The null test comes first and cuts the call short, so an empty wrapper contains no point.
    return m_pFigure && m_pFigure->IsInside(point);
}

bool cfWrap::HitTest(const SPoint& point, double tolerance) const
{
    return m_pFigure && m_pFigure->HitTest(point, tolerance);
}

double cfWrap::Distance(const SPoint& point) const
{
    return m_pFigure ? m_pFigure->Distance(point) : closedFigure::Distance(point);
}

void cfWrap::CreateHandles(Sdc& dc, kHandleList& list) const
{
    if (m_pFigure)
        m_pFigure->CreateHandles(dc, list);
}

void cfWrap::CreateSecondaryHandles(Sdc& dc, kHandleList& list) const
{
    if (m_pFigure)
        m_pFigure->CreateSecondaryHandles(dc, list);
}

SRect cfWrap::GetBounds() const
{
    return m_pFigure ? m_pFigure->GetBounds() : closedFigure::GetBounds();
}

SRect cfWrap::GetDrawBounds(Sdc& dc, BOOL recompute) const
{
    return m_pFigure ? m_pFigure->GetDrawBounds(dc, recompute) : closedFigure::GetDrawBounds(dc, recompute);
}

SPoint cfWrap::GetCentre() const
{
    return m_pFigure ? m_pFigure->GetCentre() : closedFigure::GetCentre();
}

kFigure* cfWrap::Clone() const
{
    // The copy is of the held figure, not of the wrapper, so the caller gets the bare figure, or
    // null when there is none.
    return m_pFigure ? m_pFigure->Clone() : nullptr;
}

CObject* cfWrap::WrapInShape(const kEnvironment& environment) const
{
    return m_pFigure ? m_pFigure->WrapInShape(environment) : nullptr;
}

HCURSOR cfWrap::GetCursor() const
{
    return m_pFigure ? m_pFigure->GetCursor() : nullptr;
}

bool cfWrap::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    // With nothing held, the three outputs keep whatever the caller had in them, so they may be
    // read only after true.
    return m_pFigure && m_pFigure->HitGrip(point, gripKind, gripIndex, angle);
}

bool cfWrap::HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    return m_pFigure && m_pFigure->HitSecondaryGrip(point, gripKind, gripIndex, angle);
}

void cfWrap::Transform(const Matrix& matrix)
{
    if (m_pFigure)
        m_pFigure->Transform(matrix);
}

void cfWrap::Scale(double factor)
{
    if (m_pFigure)
        m_pFigure->Scale(factor);
}

void cfWrap::Offset(const SSize& size)
{
    if (m_pFigure)
        m_pFigure->Offset(size);
}

void cfWrap::MoveCentreTo(const SPoint& point)
{
    // Passed on as one call, so that the held figure's own way of moving applies.
    if (m_pFigure)
        m_pFigure->MoveCentreTo(point);
}

void cfWrap::RotateAboutCentre(double angle)
{
    if (m_pFigure)
        m_pFigure->RotateAboutCentre(angle);
}

void cfWrap::Rotate(double angle, const SPoint& pivot)
{
    if (m_pFigure)
        m_pFigure->Rotate(angle, pivot);
}

void cfWrap::MirrorX(int x)
{
    if (m_pFigure)
        m_pFigure->MirrorX(x);
}

void cfWrap::MirrorY(int y)
{
    if (m_pFigure)
        m_pFigure->MirrorY(y);
}

void cfWrap::Draw(Sdc& dc)
{
    if (m_pFigure)
        m_pFigure->Draw(dc);
}

void cfWrap::DrawConstruction(Sdc& dc)
{
    if (m_pFigure)
        m_pFigure->DrawConstruction(dc);
}

void cfWrap::DrawOutline(Sdc& dc)
{
    if (m_pFigure)
        m_pFigure->DrawOutline(dc);
}

void cfWrap::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    if (m_pFigure)
        m_pFigure->SnapGripDrag(tracker, event);
}

void cfWrap::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    // Kind, index and angle are passed through unchanged, so they must come from a HitGrip on the
    // figure held now; after SetFigure, old values would refer to another shape.
    if (m_pFigure)
        m_pFigure->MoveGrip(point, gripKind, gripIndex, angle);
}

void cfWrap::Normalize(int how)
{
    if (m_pFigure)
        m_pFigure->Normalize(how);
}

void cfWrap::SetFromDrag(const SPoint& start, const SPoint& end)
{
    if (m_pFigure)
        m_pFigure->SetFromDrag(start, end);
}

double cfWrap::GetAngle() const
{
    return m_pFigure ? m_pFigure->GetAngle() : closedFigure::GetAngle();
}

int cfWrap::GetWidth() const
{
    return m_pFigure ? m_pFigure->GetWidth() : closedFigure::GetWidth();
}

SPoint cfWrap::GetFrameCentre() const
{
    return m_pFigure ? m_pFigure->GetFrameCentre() : closedFigure::GetFrameCentre();
}

void cfWrap::ReservedHook(int, int)
{
}

bool cfWrap::CanRotate() const
{
    // True whatever is held, even for an empty wrapper, where the rotating calls then do nothing.
    return true;
}
