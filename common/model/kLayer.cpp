/*
 * Holds an ordered list of shapes under one style and passes drawing, geometry, selection and path
 * lookups on to them. The style works in two ways: it fills unset settings of shapes as they are
 * added, and it is put in force around the members while they draw. The selection lives in the
 * member list as ids, which SelectedMembers turns into pointers for each use. A tool and a preview
 * shape are owned beside the list; they take precedence over the selection in previews and
 * descriptions, and are neither stored nor copied.
 */
#include "kLayer.h"
#include "ScopedStyle.h"
#include "kDrawing.h"
#include "kStationLn.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksLn.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include <iterator>
#include <ostream>

IMPLEMENT_SERIAL(kLayer, kShape, 1)

namespace {

// The top of the first row of an icon grid.
constexpr int kIconGridTop = -3;

// The bounds a window repaints for a member, without its handles.
SRect RepaintBounds(kShape& member, kIntContext& context)
{
    SRect bounds;
    if (Sdc* dc = context.GetSdc())
        member.GetBoundsWithHandles(bounds, *dc, false);
    else
        member.GetBounds(bounds);
    return bounds;
}

} // namespace

// --- life cycle ----------------------------------------------------------------------

kLayer::kLayer() = default;

kLayer::kLayer(const std::string& name) : m_strName(name) {}

// The base starts out fresh; Assign then brings over name, members and style.
kLayer::kLayer(const kLayer& other) : kShape()
{
    Assign(other);
}

kLayer::~kLayer()
{
    m_pPreview.reset();
    m_pTool.reset();
    // The member list deletes its members as it goes.
}

kLayer& kLayer::Assign(const kLayer& other)
{
    // Assigning a layer to itself must stop here, or it would lose its tool and preview below.
    if (&other == this)
        return *this;
    m_strName = other.m_strName;
    m_members.Assign(other.m_members);
    m_style.CopyFrom(other.m_style);
    // The target's preview and tool belonged to its former contents, and those of the source stay
    // with the source.
    m_pPreview.reset();
    ClearTool();
    return *this;
}

// Sets a black line on a solid white fill, with only width and background mode left to the caller.
// R2_COPYPEN makes the pen simply overwrite, which also ends any exclusive-or mode the style had.
void kLayer::SetSolidStyle(kStyleHead& style, WORD lineWidth, int bkMode)
{
    style.SetLinePattern(0);
    style.SetLineWidth(lineWidth);
    style.SetLineColor(RGB(0, 0, 0));
    style.SetFill(RGB(255, 255, 255), ksFill::kPatternSolid);
    style.SetPatternColor(RGB(0, 0, 0));
    style.SetBkMode(bkMode);
    style.SetROP2(R2_COPYPEN);
}

// --- members -------------------------------------------------------------------------

void kLayer::MergeDefaultsInto(kShape& shape) const
{
    // Only settings the shape leaves unset are taken from the layer; its own settings win.
    shape.GetStyle().MergeFrom(m_style);
}

// The shape passes to the caller, who must keep or delete it. The position reported lets
// InsertShape put it back in the same place.
kShape* kLayer::RemoveShape(int id, int& position)
{
    return m_members.RemoveById(id, position);
}

kShape* kLayer::DetachShape(int id)
{
    return m_members.Detach(id);
}

bool kLayer::InsertShape(kShape* shape, int position)
{
    if (!shape)
        return false;
    // The defaults are merged before the shape is placed, so it keeps them even if PlaceAt refuses
    // it.
    MergeDefaultsInto(*shape);
    return m_members.PlaceAt(shape, position);
}

// Returns the id the list gives the shape, or 0 for null. At the tail the shape is drawn last and
// so lies on top of the others.
int kLayer::AddShape(kShape* shape, bool select)
{
    if (!shape)
        return 0;
    MergeDefaultsInto(*shape);
    const int id = m_members.AddTail(shape);
    if (select)
        m_members.AddToSelection(shape);
    return id;
}

// At the head the shape is drawn first, beneath all the others.
int kLayer::AddShapeFirst(kShape* shape, bool select)
{
    if (!shape)
        return 0;
    MergeDefaultsInto(*shape);
    const int id = m_members.AddHead(shape);
    if (select)
        m_members.AddToSelection(shape);
    return id;
}

int kLayer::BringToFront(int id)
{
    return m_members.BringToFront(id);
}

int kLayer::SendToBack(int id)
{
    return m_members.SendToBack(id);
}

int kLayer::MoveShapeTo(int id, int position)
{
    return m_members.MoveTo(id, position);
}

// A plain layer has no icons to bring up to date, so it reports no change; icon layers override
// this.
int kLayer::SyncWithFiles(const std::vector<std::string>&, const SSize&, const ksText&, kEnvironment&)
{
    return 0;
}

std::vector<kShape*> kLayer::SelectedMembers()
{
    std::vector<kShape*> selected;
    // Ids without a member are skipped, so the result can be shorter than the selection. The
    // pointers are borrowed and last only as long as the members do.
    for (DWORD id : m_members.Selected()) {
        kShape* member = nullptr;
        if (m_members.FindById(static_cast<int>(id), member))
            selected.push_back(member);
    }
    return selected;
}

// --- records -------------------------------------------------------------------------

void kLayer::Serialize(CArchive& ar)
{
    ArchiveVersion(ar, kVersion); // every version reads the same way
    // The order is fixed by the stored format: version, shape record, members, name. Reading and
    // writing share these calls, so a change here affects both.
    kShape::Serialize(ar);
    m_members.Serialize(ar);
    if (ar.IsStoring())
        ar << m_strName;
    else
        ar >> m_strName;
}

void kLayer::SerializeGeometry(CArchive& ar)
{
    m_members.Serialize(ar);
}

// --- drawing -------------------------------------------------------------------------

void kLayer::Draw(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    for (const auto& member : m_members.GetMembers()) {
        // A member being dragged shows only as its drag image.
        if (!member->IsDragging())
            member->Draw(dc);
    }
}

int kLayer::DrawIfVisible(Sdc& dc, const SRect& clip)
{
    ScopedStyle scope(dc, m_style);
    int drawn = 0;
    for (const auto& member : m_members.GetMembers()) {
        // There is no early exit: every member gets its chance to draw, and one that did is enough
        // for a result of 1.
        if (!member->IsDragging() && member->DrawIfVisible(dc, clip))
            drawn = 1;
    }
    return drawn;
}

void kLayer::DrawOverlay(Sdc& dc)
{
    DrawSelection(dc, nullptr);
}

int kLayer::DrawOverlayIfVisible(Sdc& dc, const SRect& clip)
{
    return DrawSelection(dc, &clip);
}

// Draws in two passes, first all overlays and then all grips, so that no overlay covers a grip. A
// null clip means draw everything. The result is 1 as soon as something is selected, even if the
// clip shuts it all out.
int kLayer::DrawSelection(Sdc& dc, const SRect* clip)
{
    const std::vector<kShape*> selected = SelectedMembers();
    if (selected.empty())
        return 0;
    ScopedStyle scope(dc, m_style);
    {
        ScopedStyle preset(dc, kPresetSelection);
        for (kShape* member : selected) {
            // Clipped, every selected member has its handles, even one being dragged.
            if (clip)
                member->ShowHandles(dc);
            if (member->IsDragging())
                continue;
            SRect bounds;
            if (clip)
                member->GetBoundsWithHandles(bounds, dc, false);
            // Without a clip the bounds were never filled in, so the null test has to come first.
            if (!clip || clip->Intersects(bounds))
                member->DrawOverlay(dc);
            if (!clip)
                member->ShowHandles(dc);
        }
    }
    // Grips are drawn in device pixels.
    dc.SetDeviceMapping();
    {
        ScopedStyle preset(dc, kPresetHandles);
        for (kShape* member : selected) {
            if (!member->IsDragging())
                member->DrawHandles(dc);
        }
    }
    // Must follow the grips and pair with SetDeviceMapping, or whatever is drawn next would still
    // be in device pixels.
    dc.RestoreMapping();
    return 1;
}

void kLayer::DrawPass4(Sdc& dc)
{
    ScopedStyle scope(dc, m_style);
    // Measurement points and notes never reach printed output, only station lines.
    const bool stationLinesOnly = IsFieldMeasurements();
    const kShapeList::Members& members = m_members.GetMembers();
    // Unlike Draw, this pass does not leave out members being dragged.
    for (auto it = members.begin(); it != members.end(); ++it) {
        // The next shape is asked for while this one draws: drawing a large picture pushes
        // the shapes out of the cache, and each would otherwise be waited for.
        if (const auto next = std::next(it); next != members.end())
            __builtin_prefetch(next->get());
        const auto& member = *it;
        if (!stationLinesOnly || member->IsKindOf(RUNTIME_CLASS(kStationLn)))
            member->DrawPass4(dc);
    }
}

void kLayer::DrawToolPreview(kIntContext& context, int code)
{
    // Selected members are told first, whatever the code is. After that, code 0 only removes
    // handles, 1 removes them and draws the image, 2 draws the image alone, and other codes do
    // nothing more.
    for (kShape* member : SelectedMembers())
        member->DrawToolPreview(context, code);
    switch (code) {
    case 0:
        m_members.RemoveHandlesAll();
        return;
    case 1:
        m_members.RemoveHandlesAll();
        break;
    case 2:
        break;
    default:
        return;
    }
    Sdc* dc = context.GetSdc();
    if (!dc)
        return;
    // Exclusive-or images: drawing them a second time erases them.
    ScopedStyle scope(*dc, m_style);
    // The preview goes before the tool, and with either present the drag images of the selection
    // are not drawn.
    if (kShape* band = m_pPreview ? m_pPreview.get() : m_pTool.get()) {
        ScopedStyle preset(*dc, kPresetRubberBand);
        band->DrawCreateImage(*dc);
        return;
    }
    ScopedStyle preset(*dc, kPresetDragImage);
    for (kShape* member : SelectedMembers()) {
        if (member->IsDragging())
            member->DrawDragImage(*dc);
    }
}

int kLayer::DrawMembers(Sdc& dc, const std::vector<DWORD>& ids)
{
    ScopedStyle scope(dc, m_style);
    // An unknown id turns the result to 0 but does not stop the rest; an empty list gives 1.
    // Members are drawn in the order of the ids, not that of the layer.
    int all = 1;
    for (DWORD id : ids) {
        kShape* member = nullptr;
        if (m_members.FindById(static_cast<int>(id), member))
            member->Draw(dc);
        else
            all = 0;
    }
    return all;
}

int kLayer::RemoveHandles()
{
    return m_members.RemoveHandlesAll();
}

void kLayer::DiscardCaches()
{
    m_members.DiscardCachesAll();
}

// --- geometry and styles -------------------------------------------------------------

void kLayer::Transform(const Matrix& matrix)
{
    m_members.TransformAll(matrix);
}

void kLayer::Scale(double factor)
{
    // The layer's style is scaled along with the members, so settings they take from it keep their
    // proportion to the shapes.
    m_style.Scale(factor);
    m_members.ScaleAll(factor);
}

void kLayer::ScaleWith(double factor, kSettings& settings)
{
    m_style.Scale(factor);
    m_members.ScaleAllWith(factor, settings);
}

void kLayer::MoveBy(const SSize& offset)
{
    m_members.MoveAll(offset);
}

void kLayer::Rotate(double angle, const SPoint& centre)
{
    m_members.RotateAll(angle, centre);
}

void kLayer::FlipHAbout(int x)
{
    m_members.FlipHAboutAll(x);
}

void kLayer::FlipVAbout(int y)
{
    m_members.FlipVAboutAll(y);
}

void kLayer::PushStyleToChildren()
{
    m_members.ApplyStyleAll(m_style);
}

void kLayer::ApplyStyle(const kStyleHead& chain)
{
    // The layer takes what it leaves unset from the chain first, so that appending its
    // settings to the chain's cannot replace a width the chain sets by an unset one.
    m_style.MergeFrom(chain);
    // A copy, as the chain itself must not change. The layer's settings go on top: with width 5 in
    // the chain, members get 5 if the layer had none, but 2 if the layer sets 2.
    kStyleHead inherited(chain);
    m_style.AppendTo(inherited);
    m_members.ApplyStyleAll(inherited);
}

int kLayer::SetProperty(const std::string& name, const std::string& value)
{
    // Both results are stored before they are combined; calling the second inside the || would
    // skip the members whenever the layer itself took the property.
    const int own = kShape::SetProperty(name, value);
    const int members = m_members.SetPropertyAll(name, value);
    return own || members ? 1 : 0;
}

void kLayer::GetBounds(SRect& bounds) const
{
    bounds = m_members.GetBounds();
}

void kLayer::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles)
{
    bounds = m_members.GetBoundsEx(dc, withHandles);
}

bool kLayer::HitTest(const SPoint& point, double tolerance) const
{
    return m_members.HitTestAny(point, tolerance);
}

double kLayer::Distance(const SPoint& point) const
{
    return m_members.MinDistance(point);
}

// --- index paths ---------------------------------------------------------------------

kShape* kLayer::FindByPath(const kIndexPath& path, int position, int end)
{
    if (position == end)
        return this;
    if (position < 0 || static_cast<size_t>(position) >= path.size())
        return nullptr;
    kShape* member = nullptr;
    if (!m_members.FindById(static_cast<int>(path[position]), member))
        return nullptr;
    return member->FindByPath(path, position + 1, end);
}

kShape* kLayer::FindByPath2(const kIndexPath& path, int position, int end)
{
    // The qualified call bypasses virtual dispatch, so a derived layer's own FindByPath is not
    // used here.
    return kLayer::FindByPath(path, position, end);
}

// Here position is this layer's own entry and end is the index of the last entry to select, not
// one past it as in FindByPath. With path {2, 4, 9}, position 0 and end 2, member 4 is selected
// and then called with position 1 to go on to 9.
void kLayer::PathHook(const kIndexPath& path, int position, int end, kIntContext* context)
{
    const int next = position + 1;
    if (next > end || next < 0 || static_cast<size_t>(next) >= path.size())
        return;
    const int id = static_cast<int>(path[next]);
    kShape* member = nullptr;
    if (!m_members.FindById(id, member))
        return;
    // With a context the change of selection is also repainted; without one only the selection
    // itself changes.
    if (context)
        m_members.SelectAndInvalidate(id, *context);
    else
        m_members.SelectById(id);
    if (next < end)
        member->PathHook(path, next, end, context);
}

bool kLayer::AddIdTo(kIndexPath& path)
{
    const std::vector<kShape*> selected = SelectedMembers();
    // Both sizes are checked because a selected id may have no member. On false the path has not
    // been touched.
    if (m_members.Selected().size() != 1 || selected.size() != 1)
        return false;
    path.push_back(static_cast<DWORD>(GetId()));
    selected.front()->AddIdTo(path);
    return true;
}

int kLayer::AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings)
{
    // The tool comes first, then the preview, then a single selected member. A tool without an
    // active draw tracker still blocks the other two, and nothing is appended.
    if (m_pTool) {
        const ksDrawTracker* tracker = m_pTool->GetStyle().FindDrawTracker();
        if (tracker && tracker->m_nValue != 0)
            return m_pTool->AppendDescription(text, context, scale, settings);
        return 0;
    }
    if (m_pPreview)
        return m_pPreview->AppendDescription(text, context, scale, settings);
    const std::vector<kShape*> selected = SelectedMembers();
    if (selected.size() == 1)
        return selected.front()->AppendDescription(text, context, scale, settings);
    return 0;
}

kShape* kLayer::Clone() const
{
    return new kLayer(*this);
}

// --- tools and selection -------------------------------------------------------------

void kLayer::ClearTool()
{
    m_pTool.reset();
}

// Takes ownership of the shape. It must not be the tool already held, because that one is deleted
// first.
void kLayer::SetTool(kShape* shape)
{
    ClearTool();
    m_pTool.reset(shape);
}

void kLayer::SetPreview(kShape* shape)
{
    m_pPreview.reset(shape);
}

void kLayer::ClearSelection(kIntContext& context)
{
    m_members.DeselectAll(context);
}

void kLayer::InvalidateAll(kIntContext& context)
{
    for (const auto& member : m_members.GetMembers())
        context.Invalidate(RepaintBounds(*member, context));
}

void kLayer::Deactivate(kIntContext& context)
{
    ClearSelection(context);
    InvalidateAll(context);
}

int kLayer::GetSelectionBounds(SRect& bounds)
{
    // With nothing selected, bounds keeps its old value, so the caller has to look at the result.
    if (m_members.Selected().empty())
        return 0;
    bounds = m_members.GetBoundsOfIds(m_members.Selected());
    return 1;
}

int kLayer::GetActiveToolCode(int& code) const
{
    if (!m_pTool)
        return 0;
    // The lasso zoom is told apart by an attribute and not by its class, so it needs a code of its
    // own.
    code = m_pTool->GetAttribute("LassoZoom") == "1" ? kLassoZoomToolCode : m_pTool->ClassCode();
    return 1;
}

void kLayer::CollectOfClass(const CRuntimeClass* cls, std::vector<kShape*>& out) const
{
    m_members.CollectOfClass(cls, out);
}

// --- queries of the drawing ----------------------------------------------------------

void kLayer::AddExtentTo(Sdc& dc, bool withHandles, SRect& rect)
{
    // Matches DrawPass4, which draws only station lines on such a layer: other members add nothing
    // to the extent, and withHandles plays no part.
    if (IsFieldMeasurements()) {
        for (const auto& member : m_members.GetMembers()) {
            if (const auto* line = dynamic_cast<const kStationLn*>(member.get()))
                line->GetPrintBounds(dc, rect);
        }
        return;
    }
    SRect extent;
    GetBoundsWithHandles(extent, dc, withHandles);
    // The extent is united into rect, not assigned, so one rectangle can gather several layers.
    kShapeList::UniteBounds(rect, extent);
}

int kLayer::GetSymbolText(std::string& text) const
{
    // Only the layer with the symbol name answers; for others text stays as it was.
    if (m_strName != kSymbolName)
        return 0;
    text = GetAttributeText();
    return text.empty() ? 0 : 1;
}

bool kLayer::FindNearestStationPoint(const SPoint& point, SPoint& nearest, std::string& text) const
{
    bool found = false;
    double best = 0.0;
    for (const auto& member : m_members.GetMembers()) {
        const auto* line = dynamic_cast<const kStationLn*>(member.get());
        SPoint candidate;
        std::string label;
        if (!line || !line->FindNearestPoint(point, candidate, label))
            continue;
        // Squared distances order the same way as distances, so no root is needed: 3 and 4 compare
        // as 9 and 16. The strict comparison keeps the earlier line on a tie.
        const double d = candidate.DistanceSquared(point);
        if (!found || d < best) {
            found = true;
            best = d;
            nearest = candidate;
            text = label;
        }
    }
    return found;
}

void kLayer::CollectMembersCentredOn(const kShape& shape, double tolerance, std::vector<kShape*>& out) const
{
    for (const auto& member : m_members.GetMembers()) {
        if (member.get() == &shape)
            continue;
        SRect bounds;
        member->GetBounds(bounds);
        // The shape is tested against the centre of each member's bounds, not the other way round.
        // Matches are appended, and what out already holds stays.
        if (shape.HitTest(bounds.Center(), tolerance))
            out.push_back(member.get());
    }
}

// Fills rows from the tail of the list, so the last member is top left. With 3 columns, cell width
// 100 and row height 80, centres lie at x 50, 150 and 250 with tops at -3, and the fourth icon
// goes to x 50 with its top at -83. With 0 columns or fewer the row never wraps.
void kLayer::LayoutIconGrid(int columns, int cellWidth, int rowHeight)
{
    // The sums run in long long and are clamped only when handed over, so a very large grid cannot
    // overflow int.
    const long long half = cellWidth / 2;
    long long column = 0;
    long long top = kIconGridTop;
    const kShapeList::Members& members = m_members.GetMembers();
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        kShape& member = **it;
        // The y of 0 is provisional; AlignTop sets the height next and so has to come second.
        member.MoveCentreTo(SPoint(SaturateToInt(half + column * cellWidth), 0));
        member.AlignTop(SaturateToInt(top));
        if (++column == columns) {
            column = 0;
            top -= rowHeight;
        }
    }
}

