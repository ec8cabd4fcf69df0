/*
 * Holds the part of a street inside an intersection as two lines across the street, each with the
 * ids of two curb returns. The constructors take lines and ids from breaks, and GetRecord copies
 * the whole state into a value that Holds can later compare with the area. The area paints nothing
 * itself and ignores drag steps; only its two lines are shown, as an overlay or drag image.
 */
#include "kSCInt.h"

#include "kBreakLine.h"

#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/SPointQuad.h"
#include "platform/base/CArchive.h"

#include <algorithm>

IMPLEMENT_SERIAL(kSCInt, kStComp, 1)

kSCInt::kSCInt() = default;

kSCInt::kSCInt(const SPoint& p, const SPoint& q, const kBreakLine& secondBreak, BYTE kind)
    : m_firstEdge(p, q), m_kind(kind)
{
    // Only the break's side receives ids. The line at the street's start keeps 0 and 0, and
    // SameBreaks compares those zeros like any other ids.
    TakeBreak(secondBreak, m_secondCurbReturnIds, m_secondEdge);
}

kSCInt::kSCInt(const kBreakLine& firstBreak, const SPoint& p, const SPoint& q, BYTE kind)
    : m_secondEdge(p, q), m_kind(kind)
{
    TakeBreak(firstBreak, m_firstCurbReturnIds, m_firstEdge);
}

kSCInt::kSCInt(const kBreakLine& firstBreak, const kBreakLine& secondBreak, BYTE kind) : m_kind(kind)
{
    TakeBreak(firstBreak, m_firstCurbReturnIds, m_firstEdge);
    TakeBreak(secondBreak, m_secondCurbReturnIds, m_secondEdge);
}

void kSCInt::TakeBreak(const kBreakLine& line, std::array<std::int32_t, 2>& ids, olLn& edge)
{
    ids = {line.curbReturnA, line.curbReturnB};
    edge = olLn(line.pointA, line.pointB);
}

// --- records ---------------------------------------------------------------------------

void kSCInt::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // the version is not tested
    kShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_firstCurbReturnIds[0] << m_firstCurbReturnIds[1];
        ar << m_secondCurbReturnIds[0] << m_secondCurbReturnIds[1];
        ar << m_kind << m_hideInteriorStripes;
    } else {
        ar >> m_firstCurbReturnIds[0] >> m_firstCurbReturnIds[1];
        ar >> m_secondCurbReturnIds[0] >> m_secondCurbReturnIds[1];
        ar >> m_kind >> m_hideInteriorStripes;
    }
    // The lines come last in both directions, after the ids, kind and flag, so loading has to read
    // in this same order.
    SerializeGeometry(ar);
}

void kSCInt::SerializeGeometry(CArchive& ar)
{
    m_firstEdge.Serialize(ar);
    m_secondEdge.Serialize(ar);
}

// --- geometry --------------------------------------------------------------------------

void kSCInt::Transform(const Matrix& matrix)
{
    m_firstEdge.Transform(matrix);
    m_secondEdge.Transform(matrix);
}

void kSCInt::Scale(double factor)
{
    m_style.Scale(factor);
    m_firstEdge.Scale(factor);
    m_secondEdge.Scale(factor);
}

void kSCInt::MoveBy(const SSize& offset)
{
    m_firstEdge.Offset(offset);
    m_secondEdge.Offset(offset);
}

// --- drawing and dragging --------------------------------------------------------------

void kSCInt::Draw(Sdc&) {}

void kSCInt::DrawOverlay(Sdc& dc)
{
    m_firstEdge.DrawConstruction(dc);
    m_secondEdge.DrawConstruction(dc);
}

void kSCInt::DrawDragImage(Sdc& dc)
{
    m_firstEdge.DrawOutline(dc);
    m_secondEdge.DrawOutline(dc);
}

void kSCInt::EndDrag(kMouseEvent&, kCmdGroup&) {}

void kSCInt::DragStep(kMouseEvent&, kCmdGroup&) {}

void kSCInt::DragTo(const SPoint&, kSettings&) {}

int kSCInt::AppendDescription(std::ostream&, kIntContext*, const kScale&, kSettings&)
{
    return 0;
}

// --- bounds and hits -------------------------------------------------------------------

void kSCInt::GetBounds(SRect& bounds) const
{
    bounds = m_firstEdge.GetBounds();
    bounds.Union(m_secondEdge.GetBounds());
}

bool kSCInt::HitTest(const SPoint& point, double) const
{
    // The second line is taken from end to start so that the corners run round the outline. Lines
    // (0,0)-(0,10) and (50,0)-(50,10) give (0,0), (0,10), (50,10), (50,0); in the other order two
    // sides would cross.
    const SPointQuad quad(m_firstEdge.start, m_firstEdge.end, m_secondEdge.end, m_secondEdge.start);
    return quad.Contains(point);
}

double kSCInt::Distance(const SPoint& point) const
{
    return std::min(m_firstEdge.Distance(point), m_secondEdge.Distance(point));
}

// Must cover the same fields as Holds, or a kept area could be judged wrongly.
bool kSCInt::GetRecord(Record& record) const
{
    const kStyleHead& style = GetStyle();
    record.id = GetId();
    record.kind = m_kind;
    // Any nonzero flag becomes 1, as in Holds, so equal settings compare equal.
    record.hide = m_hideInteriorStripes != 0 ? 1 : 0;
    record.curbReturns[0] = m_firstCurbReturnIds[0];
    record.curbReturns[1] = m_firstCurbReturnIds[1];
    record.curbReturns[2] = m_secondCurbReturnIds[0];
    record.curbReturns[3] = m_secondCurbReturnIds[1];
    record.lines[0] = m_firstEdge.start;
    record.lines[1] = m_firstEdge.end;
    record.lines[2] = m_secondEdge.start;
    record.lines[3] = m_secondEdge.end;
    record.styleFlags = style.GetFlags();
    record.styleHollow = style.GetHollow();
    record.lineWidth = style.GetRawLineWidth();
    // The record is filled in even when the answer is false, so callers must check the result
    // before keeping it.
    return style.GetNext() == nullptr;
}
