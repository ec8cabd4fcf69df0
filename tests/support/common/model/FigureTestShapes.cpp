/*
 * Wraps a figure in a shape that forwards geometry, drawing and mouse tracking to it and adds a
 * style and a property bar number. The factory is registered through its scope member, and the
 * shapes it returns take ownership of the figures passed in. A default-constructed shape has no
 * figure, so it must be read from an archive before its geometry is used.
 */
#include "FigureTestShapes.h"
#include "tests/support/TestClasses.h"
#include "common/figures/closedFigure.h"
#include "common/figures/outlineFigure.h"
#include "common/geometry/ArchiveVersion.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"

IMPLEMENT_SERIAL(FigureShape, kShape, 1)
REGISTER_TEST_CLASS(FigureShape);

FigureShape::FigureShape() = default;

FigureShape::FigureShape(kFigure* figure, WORD bar) : m_figure(figure), m_bar(bar) {}

void FigureShape::Serialize(CArchive& ar)
{
    // Version, base part, bar and geometry follow one another in the same order for writing and
    // reading.
    ArchiveVersion(ar, 1);
    kShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_bar;
    else
        ar >> m_bar;
    SerializeGeometry(ar);
}

void FigureShape::SerializeGeometry(CArchive& ar)
{
    // Reading replaces the figure, and the pointer deletes the one held before.
    if (ar.IsStoring())
        ar.WriteObject(m_figure.get());
    else
        m_figure.reset(static_cast<kFigure*>(ar.ReadOwnedObject(RUNTIME_CLASS(kFigure))));
}

int FigureShape::CreateStep(kMouseEvent& event)
{
    const int step = m_figure->TrackMouse(event, *m_style.GetOrAddDrawTracker());
    // Any step but kCreateGoOn ends the tracking, so the next creation starts with a new tracker.
    if (step != kCreateGoOn)
        m_style.RemoveDrawTracker();
    return step;
}

void FigureShape::GetBounds(SRect& bounds) const
{
    bounds = m_figure->GetBounds();
}

double FigureShape::Distance(const SPoint& point) const
{
    return m_figure->Distance(point);
}

void FigureShape::MoveBy(const SSize& offset)
{
    m_figure->Offset(offset);
}

void FigureShape::Transform(const Matrix& matrix)
{
    m_figure->Transform(matrix);
}

void FigureShape::Draw(Sdc& dc)
{
    m_figure->Draw(dc);
}

void FigureShape::DrawCreateImage(Sdc& dc)
{
    m_figure->DrawOutline(dc);
}

void FigureShape::DrawDragImage(Sdc& dc)
{
    m_figure->DrawOutline(dc);
}

bool FigureShape::GetHintText(std::string& text)
{
    text = LoadString(m_figure->GetHintId());
    return !text.empty();
}

kShape* FigureShape::Clone() const
{
    // The figure is cloned too, so the copy shares no geometry with this shape; the caller owns
    // it.
    auto* copy = new FigureShape(m_figure->Clone(), m_bar);
    copy->GetStyle().CopyFrom(m_style);
    return copy;
}

FigureShapes::FigureShapes() : m_scope(kEnvironment::Module(), this) {}

kShape* FigureShapes::MakeLineShape(outlineFigure* figure)
{
    return new FigureShape(figure, 0);
}

kShape* FigureShapes::MakeClosedFigureShape(closedFigure* figure, WORD bar)
{
    return new FigureShape(figure, bar);
}
