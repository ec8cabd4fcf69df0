/*
 * Stands in for another outline figure by passing nearly every call on to the one it owns. A new
 * wrapper holds a straight line from (0, 0) to (100, 100), so calls have a target before a real
 * figure is set. SetFigure and SetFigureCopy exchange the held figure and refuse input that would
 * leave none, because the forwarding methods use the pointer without testing it. Edits reach the
 * held figure in place, and what it returns goes back to the caller unwrapped.
 */
#include "olWrap.h"

#include "HeldFigureRecord.h"
#include "olLn.h"

IMPLEMENT_SERIAL(olWrap, outlineFigure, 1)

olWrap::olWrap() : m_pFigure(std::make_unique<olLn>(SPoint(0, 0), SPoint(100, 100)))
{
}

olWrap::~olWrap() = default;

// Takes ownership of the figure and deletes the one held before, so pointers to the old one end
// here. The caller must not delete the argument afterwards, except when the call was ignored.
void olWrap::SetFigure(outlineFigure* figure)
{
    // Null would break every forwarding call. Holding itself would make those calls recurse
    // without end, and resetting to the pointer already held would delete the figure still in use.
    if (!figure || figure == this || figure == m_pFigure.get())
        return;
    m_pFigure.reset(figure);
}

void olWrap::SetFigureCopy(const outlineFigure& figure)
{
    // The clone is owned from the start, so it is freed when it turns out not to be an outline
    // figure; the held figure then stays. Passing a wrapper stores a copy of its contents, since
    // Clone forwards, and wrappers do not nest this way.
    std::unique_ptr<kFigure> clone(figure.Clone());
    auto* outline = dynamic_cast<outlineFigure*>(clone.get());
    if (!outline)
        return;
    // Ownership passes from one pointer to the other; without the release both would delete the
    // same object.
    clone.release();
    m_pFigure.reset(outline);
}

void olWrap::Serialize(CArchive& ar)
{
    // The wrapper adds no data of its own to the record here; outlineFigure is the class named for
    // what it holds.
    SerializeHeldFigure(ar, m_pFigure, RUNTIME_CLASS(outlineFigure));
}

int olWrap::TrackMouse(kMouseEvent& event, ksDrawTracker& tracker)
{
    return m_pFigure->TrackMouse(event, tracker);
}

UINT olWrap::GetNameId() const
{
    return m_pFigure->GetNameId();
}

UINT olWrap::GetHintId() const
{
    return m_pFigure->GetHintId();
}

void olWrap::Describe(std::string& text, const kScale& scale, kSettings& settings) const
{
    m_pFigure->Describe(text, scale, settings);
}

void olWrap::DescribeGrip(std::string& text, const kScale& scale, kSettings& settings, int gripKind, int gripIndex) const
{
    m_pFigure->DescribeGrip(text, scale, settings, gripKind, gripIndex);
}

void olWrap::DescribeLastPiece(std::string& text, const kScale& scale, kSettings& settings) const
{
    m_pFigure->DescribeLastPiece(text, scale, settings);
}

bool olWrap::ReservedFlag() const
{
    // Answered here and not by the held figure, unlike the other queries.
    return false;
}

bool olWrap::IsInside(const SPoint& point) const
{
    return m_pFigure->IsInside(point);
}

bool olWrap::HitTest(const SPoint& point, double tolerance) const
{
    return m_pFigure->HitTest(point, tolerance);
}

double olWrap::Distance(const SPoint& point) const
{
    return m_pFigure->Distance(point);
}

void olWrap::CreateHandles(Sdc& dc, kHandleList& list) const
{
    m_pFigure->CreateHandles(dc, list);
}

void olWrap::CreateSecondaryHandles(Sdc& dc, kHandleList& list) const
{
    m_pFigure->CreateSecondaryHandles(dc, list);
}

SRect olWrap::GetBounds() const
{
    return m_pFigure->GetBounds();
}

SRect olWrap::GetDrawBounds(Sdc& dc, BOOL recompute) const
{
    return m_pFigure->GetDrawBounds(dc, recompute);
}

SPoint olWrap::GetCentre() const
{
    return m_pFigure->GetCentre();
}

kFigure* olWrap::Clone() const
{
    // The result is a copy of the held figure, not another wrapper, so callers must not cast it to
    // olWrap.
    return m_pFigure->Clone();
}

CObject* olWrap::WrapInShape(const kEnvironment& environment) const
{
    return m_pFigure->WrapInShape(environment);
}

HCURSOR olWrap::GetCursor() const
{
    return m_pFigure->GetCursor();
}

bool olWrap::HitGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    // The grip kind and index are in the held figure's own terms. They go back to MoveGrip
    // unchanged and lose their meaning if the figure is exchanged in between.
    return m_pFigure->HitGrip(point, gripKind, gripIndex, angle);
}

bool olWrap::HitSecondaryGrip(const SPoint& point, int& gripKind, int& gripIndex, double& angle) const
{
    return m_pFigure->HitSecondaryGrip(point, gripKind, gripIndex, angle);
}

void olWrap::Transform(const Matrix& matrix)
{
    m_pFigure->Transform(matrix);
}

void olWrap::Scale(double factor)
{
    m_pFigure->Scale(factor);
}

void olWrap::Offset(const SSize& size)
{
    m_pFigure->Offset(size);
}

void olWrap::MoveCentreTo(const SPoint& point)
{
    m_pFigure->MoveCentreTo(point);
}

void olWrap::RotateAboutCentre(double angle)
{
    m_pFigure->RotateAboutCentre(angle);
}

void olWrap::Rotate(double angle, const SPoint& pivot)
{
    m_pFigure->Rotate(angle, pivot);
}

void olWrap::MirrorX(int x)
{
    m_pFigure->MirrorX(x);
}

void olWrap::MirrorY(int y)
{
    m_pFigure->MirrorY(y);
}

void olWrap::Draw(Sdc& dc)
{
    m_pFigure->Draw(dc);
}

void olWrap::DrawConstruction(Sdc& dc)
{
    m_pFigure->DrawConstruction(dc);
}

void olWrap::DrawOutline(Sdc& dc)
{
    m_pFigure->DrawOutline(dc);
}

void olWrap::SnapGripDrag(ksDragTracker& tracker, kMouseEvent& event)
{
    m_pFigure->SnapGripDrag(tracker, event);
}

void olWrap::MoveGrip(const SPoint& point, int gripKind, int gripIndex, double angle)
{
    m_pFigure->MoveGrip(point, gripKind, gripIndex, angle);
}

void olWrap::Normalize(int how)
{
    // May change the held figure's structure: an olPolyOffsetArc drops its shifts of offset 0
    // here.
    m_pFigure->Normalize(how);
}

void olWrap::SetFromDrag(const SPoint& start, const SPoint& end)
{
    m_pFigure->SetFromDrag(start, end);
}

void* olWrap::ReservedLink() const
{
    return m_pFigure->ReservedLink();
}

SPoint olWrap::GetStart() const
{
    return m_pFigure->GetStart();
}

SPoint olWrap::GetEnd() const
{
    return m_pFigure->GetEnd();
}

SPoint olWrap::GetMidpoint() const
{
    return m_pFigure->GetMidpoint();
}

double olWrap::GetLength() const
{
    return m_pFigure->GetLength();
}

bool olWrap::IsStraight() const
{
    return m_pFigure->IsStraight();
}

SPoint olWrap::PointAtDistance(double distance) const
{
    return m_pFigure->PointAtDistance(distance);
}

SPoint olWrap::OffsetPerpendicular(const SPoint& point, double distance) const
{
    return m_pFigure->OffsetPerpendicular(point, distance);
}

SPoint olWrap::PointAndAngleAt(double distance, double offset, double* angle) const
{
    return m_pFigure->PointAndAngleAt(distance, offset, angle);
}

SPoint olWrap::NearestPoint(const SPoint& point) const
{
    return m_pFigure->NearestPoint(point);
}

double olWrap::DistanceAlong(const SPoint& point) const
{
    return m_pFigure->DistanceAlong(point);
}

void olWrap::AppendPoints(SPointArray& points, double tol, double from, double to) const
{
    m_pFigure->AppendPoints(points, tol, from, to);
}

outlineFigure* olWrap::ParallelCopy(int distance) const
{
    // The copy comes back unwrapped, and null is passed on too, as from an olPolyArc none of whose
    // pieces could be copied.
    return m_pFigure->ParallelCopy(distance);
}

bool olWrap::HasOffset() const
{
    return m_pFigure->HasOffset();
}

bool olWrap::GetOffsetExtents(double& a, double& b, double& c, double& d) const
{
    // The four outputs are handed on in the order received, which for an olPolyOffsetArc is start
    // offset, start distance, end offset, end distance.
    return m_pFigure->GetOffsetExtents(a, b, c, d);
}

int olWrap::IntersectWithPolyArc(const outlineFigure& chain, kIntersectColl& collector, bool swapped) const
{
    // The swapped flag goes through unchanged in all four intersection calls, because forwarding
    // does not exchange the roles of the two figures.
    return m_pFigure->IntersectWithPolyArc(chain, collector, swapped);
}

int olWrap::IntersectWithArc(const olArc& arc, kIntersectColl& collector, bool swapped) const
{
    return m_pFigure->IntersectWithArc(arc, collector, swapped);
}

int olWrap::IntersectWithLine(const olLn& line, kIntersectColl& collector, bool swapped) const
{
    return m_pFigure->IntersectWithLine(line, collector, swapped);
}

int olWrap::Intersect(const outlineFigure& other, kIntersectColl& collector, bool swapped) const
{
    return m_pFigure->Intersect(other, collector, swapped);
}

void olWrap::SetStart(const SPoint& point)
{
    // Where the visible start ends up is for the held figure to decide: an olPolyOffsetArc moves
    // the start of its chain and computes its line again.
    m_pFigure->SetStart(point);
}

void olWrap::SetEnd(const SPoint& point)
{
    m_pFigure->SetEnd(point);
}

void olWrap::SetEndsFrom(const outlineFigure& other)
{
    // Refits the held figure in place and keeps its type; SetFigureCopy is the call that takes
    // over the other figure's type.
    m_pFigure->SetEndsFrom(other);
}

bool olWrap::EditEndPoint(const kEnvironment& environment, const SPoint& point)
{
    return m_pFigure->EditEndPoint(environment, point);
}
