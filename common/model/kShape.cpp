/*
 * Gives every shape its default behaviour, built on a few virtual basics. Aligning and centring
 * read GetBounds and end in MoveBy; rotating and flipping build a matrix and end in Transform;
 * since those basics do nothing here, a subclass that overrides them gets the rest working.
 * Handles, trackers and text live in the style chain, whose contents also tell whether a shape is
 * being created or dragged. The memento functions at the end write a shape into a memory block
 * through its own serializer and read it back, restoring the earlier state when a read fails.
 */
#include "kShape.h"
#include "kCmdGroup.h"
#include "kDrawing.h"
#include "kToolMsgRecord.h"
#include "common/application/kEnvironment.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksAnnot.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/ReadWholeObject.h"
#include "platform/base/CSharedFile.h"
#include <algorithm>
#include <climits>

// This schema number belongs to the class record; the layout of the shape's data is told by the
// version byte that Serialize writes.
IMPLEMENT_SERIAL(kShape, CObject, 1)

namespace {

// The preset of a magenta exclusive-or outline.
constexpr int kHighlightPreset = 5;

} // namespace

kShape::kShape() = default;

kShape::~kShape() = default; // the head deletes the links behind it

void kShape::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    if (ar.IsStoring()) {
        // The fixed 32-bit type keeps the record's size independent of the compiler's int.
        ar << static_cast<std::int32_t>(m_nId);
    } else {
        std::int32_t id = 0;
        ar >> id;
        // The extra number must be consumed although it is not used, or the style record would be
        // read four bytes too early.
        if (version == 1) {
            std::int32_t dropped = 0; // an older field without a use
            ar >> dropped;
        }
        m_nId = id;
    }
    m_style.Serialize(ar);
}

void kShape::SerializeGeometry(CArchive&) {}

void kShape::DrawToolPreview(kIntContext&, int) {}

// The named verbs, menu commands, keys and mouse steps of a plain shape are in
// kShapeBehaviour.cpp.
void kShape::OnToolMessage(kToolMsgRecord&, kCmdGroup&) {}

int kShape::CreateStep(kMouseEvent&)
{
    return kCreateNothing;
}

void kShape::OnSelect(kMouseEvent&) {}

void kShape::OnDeselect(kIntContext*)
{
    RemoveHandles();
}

// --- geometry ------------------------------------------------------------------------

void kShape::Transform(const Matrix&) {}

void kShape::Scale(double) {}

void kShape::ScaleWith(double factor, kSettings&)
{
    // The settings are not needed here; a subclass that overrides Scale alone is scaled correctly
    // through this call too.
    Scale(factor);
}

void kShape::MoveCentreTo(const SPoint& point)
{
    SRect bounds;
    GetBounds(bounds);
    // The offset is target minus present centre: from centre (40, 10) to point (100, 30) it is
    // (60, 20).
    MoveBy(PointDifference(point, bounds.Center()));
}

void kShape::AlignTop(int y)
{
    SRect bounds;
    GetBounds(bounds);
    // For y = 100 and top = 250 the offset is -150. The subtraction is done in 64 bits because two
    // far coordinates, such as 2000000000 and -2000000000, differ by more than an int holds. The
    // other three align methods work alike.
    MoveBy(SSize(0, SaturateToInt(static_cast<long long>(y) - bounds.top)));
}

void kShape::AlignBottom(int y)
{
    SRect bounds;
    GetBounds(bounds);
    MoveBy(SSize(0, SaturateToInt(static_cast<long long>(y) - bounds.bottom)));
}

void kShape::AlignLeft(int x)
{
    SRect bounds;
    GetBounds(bounds);
    MoveBy(SSize(SaturateToInt(static_cast<long long>(x) - bounds.left), 0));
}

void kShape::AlignRight(int x)
{
    SRect bounds;
    GetBounds(bounds);
    MoveBy(SSize(SaturateToInt(static_cast<long long>(x) - bounds.right), 0));
}

void kShape::MoveBy(const SSize&) {}

void kShape::MoveAlong(const SPoint& start, const SPoint& toward, double distance)
{
    SPoint reached = start;
    reached.MoveToward(toward, distance);
    MoveBy(PointDifference(reached, start));
}

void kShape::RotateAboutCentre(double angle)
{
    // Centre is virtual, so a subclass with another idea of its centre turns about that.
    Rotate(angle, Centre());
}

void kShape::Rotate(double angle, const SPoint& centre)
{
    Matrix rotation;
    rotation.SetRotation(angle, centre);
    Transform(rotation);
}

void kShape::FlipH()
{
    FlipHAbout(CentreX());
}

void kShape::FlipHAbout(int x)
{
    SRect bounds;
    GetBounds(bounds);
    // The bounds just supply two points on the axis. If they have no height the points coincide,
    // which MirrorMatrix takes as a vertical line, so the result is still right.
    Transform(MirrorMatrix(SPoint(x, bounds.top), SPoint(x, bounds.bottom)));
}

void kShape::FlipV()
{
    FlipVAbout(CentreY());
}

void kShape::FlipVAbout(int y)
{
    SRect bounds;
    GetBounds(bounds);
    // Bounds without width would give MirrorMatrix two equal points and so a vertical axis; the
    // helper prevents that.
    Transform(HorizontalMirrorMatrix(bounds.left, bounds.right, y));
}

Matrix kShape::HorizontalMirrorMatrix(int left, int right, int y)
{
    // Just the direction of the axis matters, so for equal points the second is moved by one unit:
    // right for 50, 50, and left at INT_MAX, where adding one would overflow.
    SPoint p1(left, y);
    SPoint p2(right, y);
    // A span without width still names a horizontal axis.
    if (p1 == p2)
        p2.x = p1.x == INT_MAX ? p1.x - 1 : p1.x + 1;
    return MirrorMatrix(p1, p2);
}

Matrix kShape::MirrorMatrix(const SPoint& p1, const SPoint& p2)
{
    SPoint end = p2;
    // Without a direction the axis would be taken as horizontal; equal points stand for
    // the vertical line through them.
    if (end == p1)
        end.y = p1.y == INT_MIN ? p1.y + 1 : p1.y - 1;
    // Taken after the adjustment of end, so the angle comes from two distinct points.
    const double theta = DirectionAngle(p1, end);
    Matrix result;
    // With row vectors each further factor acts after those before it, so the order of the steps
    // matters. For the axis through (0, 5) and (10, 5) the angle is 0 and the rotations change
    // nothing: point (3, 8) is shifted to (3, 3), mirrored to (3, -3) and shifted back to (3, 2).
    result.SetRotation(theta, p1);
    Matrix step;
    step.SetTranslation(SPoint(0, -p1.y));
    result *= step;
    step.SetMirrorX();
    result *= step;
    step.SetTranslation(SPoint(0, p1.y));
    result *= step;
    step.SetRotation(-theta, p1);
    result *= step;
    return result;
}

// --- drawing -------------------------------------------------------------------------

namespace {

// The bounds the visibility tests use: without handles, or with them when those are
// all zero.
SRect VisibilityBounds(kShape& shape, Sdc& dc)
{
    SRect bounds;
    shape.GetBoundsWithHandles(bounds, dc, false);
    if (bounds.IsNull())
        shape.GetBoundsWithHandles(bounds, dc, true);
    return bounds;
}

} // namespace

int kShape::DrawIfVisible(Sdc& dc, const SRect& clip)
{
    if (!clip.Intersects(VisibilityBounds(*this, dc)))
        return 0;
    Draw(dc);
    return 1;
}

void kShape::Draw(Sdc&) {}

int kShape::DrawOverlayIfVisible(Sdc& dc, const SRect& clip)
{
    if (!clip.Intersects(VisibilityBounds(*this, dc)))
        return 0;
    DrawOverlay(dc);
    return 1;
}

void kShape::DrawOverlay(Sdc&) {}

void kShape::ShowHandles(Sdc& dc)
{
    // An existing cache is kept even if the shape has changed since, so a change must drop it
    // first, through RemoveHandles or DiscardCaches.
    if (!m_style.FindHandleCache())
        m_style.RebuildHandles(*this, dc);
}

int kShape::RemoveHandles()
{
    return m_style.RemoveHandleCache() ? 1 : 0;
}

void kShape::DiscardCaches()
{
    m_style.DropCaches();
}

void kShape::DrawHandles(Sdc& dc)
{
    // Without a cache nothing is drawn and none is built; ShowHandles has to come first.
    if (const ksHandleCache* cache = m_style.FindHandleCache())
        cache->DrawAll(dc);
}

void kShape::DrawDragImage(Sdc&) {}

void kShape::DrawCreateImage(Sdc& dc)
{
    // A shape that draws the same image while it is created and dragged needs to override
    // DrawDragImage alone.
    DrawDragImage(dc);
}

void kShape::DrawPass3(Sdc& dc)
{
    Draw(dc);
}

void kShape::DrawPass4(Sdc& dc)
{
    Draw(dc);
}

void kShape::DrawHook(Sdc&) {}

void kShape::PushStyleToChildren() {}

void kShape::ApplyStyle(const kStyleHead& chain)
{
    m_style.MergeFrom(chain);
}

// --- creating and dragging -----------------------------------------------------------

void kShape::BeginDrag(kMouseEvent& event)
{
    SRect rect;
    // The drawn bounds need a device context; without one the plain bounds serve.
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    if (dc)
        GetBoundsWithHandles(rect, *dc, false);
    else
        GetBounds(rect);
    // From here on IsDragging answers true, and DragTo finds its mode and last point in this
    // tracker.
    m_style.AddDragTracker(*this, rect, ksDragTracker::kModeMove, event.m_anchor);
}

void kShape::DragStep(kMouseEvent& event, kCmdGroup& group)
{
    // Drawing the same exclusive-or image twice cancels it, so the image must be on the screen
    // already when a step begins, and nothing may change the shape between steps without redrawing
    // it.
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    // The exclusive-or image is erased at the old place and drawn at the new one.
    if (dc)
        DrawDragImage(*dc);
    DragTo(event.m_point, group.Environment().Settings());
    if (dc)
        DrawDragImage(*dc);
}

void kShape::DragTo(const SPoint& point, kSettings&)
{
    ksDragTracker* tracker = m_style.FindDragTracker();
    // Drags in other modes are left to subclasses; without a tracker there is no last point to
    // measure from.
    if (!tracker || tracker->m_nMode != ksDragTracker::kModeMove)
        return;
    MoveBy(PointDifference(point, tracker->m_current));
    // Each step moves by the way since the last one. From (100, 100) to (110, 95) the offset is
    // (10, -5); a next point (112, 95) adds (2, 0). Without this update the first offset would be
    // applied again.
    tracker->m_current = point;
}

void kShape::PathHook(const kIndexPath&, int, int, kIntContext*) {}

int kShape::SetProperty(const std::string& name, const std::string& value)
{
    if (name != "TxtSize")
        return 0;
    if (!ksText::ApplyTextSizeProperty(m_style, value))
        return 0;
    // Cached text layouts and handles were made for the old size and must not outlive it.
    DiscardCaches();
    return 1;
}

int kShape::AppendDescription(std::ostream&, kIntContext*, const kScale&, kSettings&)
{
    return 0;
}

bool kShape::GetHintText(std::string&)
{
    return false;
}

bool kShape::OnUpdateCommand(UINT, std::string&)
{
    return false;
}

kShape* kShape::FindToolMessageTarget(kToolMsgRecord&, double)
{
    return nullptr;
}

kShape* kShape::QueryToolMessage(kToolMsgRecord&)
{
    return nullptr;
}

bool kShape::IsCreating() const
{
    // There is no separate flag to keep in step: the tracker's presence is the state.
    return m_style.FindDrawTracker() != nullptr;
}

bool kShape::IsDragging() const
{
    return m_style.FindDragTracker() != nullptr;
}

// --- bounds and hit tests ------------------------------------------------------------

void kShape::GetBoundsEx(SRect& bounds, Sdc&)
{
    GetBounds(bounds);
}

void kShape::GetBounds(SRect& bounds) const
{
    bounds.SetEmpty();
}

void kShape::GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool)
{
    // This leads through GetBoundsEx to GetBounds, so a subclass that overrides GetBounds alone
    // has all three answered alike.
    GetBoundsEx(bounds, dc);
}

void kShape::CreateHandles(Sdc&, kHandleList&) {}

bool kShape::IsInside(const SRect& rect) const
{
    SRect bounds;
    GetBounds(bounds);
    return rect.Contains(bounds);
}

bool kShape::Intersects(const SRect& rect) const
{
    SRect bounds;
    GetBounds(bounds);
    return rect.Intersects(bounds);
}

SPoint kShape::Centre() const
{
    SRect bounds;
    GetBounds(bounds);
    return bounds.Center();
}

bool kShape::HitTest(const SPoint& point, double tolerance) const
{
    // The halving is done in whole numbers: a width of 5 gives 5 / 2 + 1 = 3. With tolerance 2 a
    // point at distance 2.9 then hits and one at exactly 3 does not. Thick lines can thus be hit
    // over their width even with a small tolerance.
    const int reach = static_cast<int>(LineWidth() / 2 + 1);
    return Distance(point) < std::max(tolerance, static_cast<double>(reach));
}

double kShape::Distance(const SPoint&) const
{
    return kNeverHit;
}

int kShape::CentreX() const
{
    SRect bounds;
    GetBounds(bounds);
    // The sum is formed in 64 bits: 2000000000 and 2100000000 add up to more than an int holds,
    // while their middle, 2050000000, fits. Halves are cut toward zero, so -3 and 0 give -1.
    return static_cast<int>((static_cast<long long>(bounds.left) + bounds.right) / 2);
}

int kShape::CentreY() const
{
    SRect bounds;
    GetBounds(bounds);
    return static_cast<int>((static_cast<long long>(bounds.top) + bounds.bottom) / 2);
}

bool kShape::BeginHandleDrag(kMouseEvent&, kIntContext&)
{
    return false;
}

kShape* kShape::FindByPath(const kIndexPath&, int position, int end)
{
    // A plain shape has no members, so any path elements still left name nothing here and the
    // answer is null.
    return position == end ? this : nullptr;
}

kShape* kShape::FindByPath2(const kIndexPath& path, int position, int end)
{
    // The qualified name calls this class's version directly; an override of FindByPath has no
    // effect here, and a container must override both.
    return kShape::FindByPath(path, position, end);
}

int kShape::SetCursorAt(const SPoint& point, kIntContext& context)
{
    Sdc* dc = context.GetSdc();
    if (!dc)
        return 0;
    if (!m_style.FindHandleCache())
        m_style.RebuildHandles(*this, *dc);
    // Looked up anew because the rebuild above may have just attached the cache. It stays in the
    // chain afterwards, so later calls need not build it again.
    const ksHandleCache* cache = m_style.FindHandleCache();
    return cache ? cache->SetCursor(point, context) : 0;
}

// --- copies and symbols --------------------------------------------------------------

kShape* kShape::Clone() const
{
    return nullptr;
}

kShape* kShape::CloneForUngroup(const kEnvironment&) const
{
    // Inherits the null of Clone for a shape that cannot be copied, so the caller has to test the
    // result.
    return Clone();
}

bool kShape::AddIdTo(kIndexPath& path)
{
    // Appends at the end, so a container must add its own id before its member's for the path to
    // run downward.
    path.push_back(static_cast<DWORD>(GetId()));
    return true;
}

int kShape::PropertyBarId() const
{
    return 0;
}

int kShape::ClassCode() const
{
    return 0;
}

std::string kShape::GetText() const
{
    std::string text;
    if (const ksText* style = m_style.FindText())
        style->GetText(text);
    return text;
}

HCURSOR kShape::CreateCursor()
{
    return LoadResourceCursor(kCreateCursorId);
}

HCURSOR kShape::CreateCursor2()
{
    return LoadResourceCursor(kCreateCursorId);
}

const std::string& kShape::GetName() const
{
    // A static string, because the caller gets a reference that must stay valid after the return.
    static const std::string none;
    return none;
}

// --- style chain ---------------------------------------------------------------------

std::string kShape::GetAttribute(const std::string& name) const
{
    return ksAnnot::GetAttribute(m_style, name);
}

void kShape::SetAttribute(const std::string& name, const std::string& value)
{
    ksAnnot::SetAttribute(m_style, name, value);
}

std::string kShape::GetAttributeText() const
{
    return ksAnnot::GetAttributeText(m_style);
}

void kShape::SetAttributeText(const std::string& text)
{
    ksAnnot::SetAttributeText(m_style, text);
}

bool kShape::SetTextSize(const std::string& entry, const kScale& scale, kSettings& settings)
{
    return ksText::SetTextSize(m_style, entry, scale, settings);
}

void kShape::DropTextLayout()
{
    if (ksText* text = m_style.FindText())
        text->DropLayout();
}

void kShape::ForwardCommand2(kToolMsgRecord& record, kCmdGroup& group)
{
    RouteToolMessage(*this, record, group);
}

void kShape::DrawHighlighted(Sdc& dc)
{
    // The preset is laid on the device context from a temporary chain, so the shape's own style
    // stays unchanged. The chain is declared before the scope and therefore outlives it.
    kStyleHead highlight;
    highlight.SetPresetStyle(kHighlightPreset);
    kStyleScope scope;
    scope.Apply(dc, highlight);
    Draw(dc);
    // Puts the context back, so that what is drawn next does not come out in exclusive-or mode.
    scope.Restore();
}

// --- mementos ------------------------------------------------------------------------

namespace {

// What a block holds: the whole shape or its geometry, as its serializer writes it.
using Section = void (kShape::*)(CArchive&);

// The shape's section written into a new block; null when no memory can be had.
HGLOBAL WriteBlock(kShape& shape, Section section, UINT growBytes)
{
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, growBytes);
        CArchive ar(&file, CArchive::store);
        (shape.*section)(ar);
        // Closing writes out what the archive still buffers; a block detached before that could
        // lack its end.
        ar.Close();
        // Detaching hands the block to the caller, so it survives the end of the file object.
        return file.Detach();
    } catch (const CMemoryException&) {
        // Lack of memory becomes null; other exceptions from a serializer pass through to the
        // caller.
        return nullptr;
    }
}

// Reads the shape's section from a copy of the block's bytes, so the block itself is never
// consumed; exceptions pass.
void ReadBlock(kShape& shape, Section section, HGLOBAL block)
{
    CSharedFile file;
    file.SetHandle(block, false);
    CArchive ar(&file, CArchive::load);
    // A drawing read back keeps its environment, and what it reads lives there too.
    if (const kDrawing* drawing = ObjectAs<kDrawing>(&shape))
        ar.m_pReaderContext = &drawing->Environment();
    (shape.*section)(ar);
}

// Reads the block into the shape; a block that does not read puts the shape back as it
// was before, from an image taken first.
bool RestoreBlock(kShape& shape, Section section, HGLOBAL block, UINT growBytes)
{
    if (!block)
        return false;
    // Taken before the first read, as a failed one may have changed part of the shape already. If
    // a block breaks off after the id, kShape::Serialize has set the new id when reading the style
    // fails; reading this image brings the old id back.
    HGLOBAL before = WriteBlock(shape, section, growBytes);
    try {
        ReadBlock(shape, section, block);
    } catch (const CException&) {
        if (before) {
            try {
                ReadBlock(shape, section, before);
            } catch (const CException&) {
                // Our own image always reads back; nothing better is left to do.
            }
            // The image is freed on the failing and on the good path alike, while the block passed
            // in remains the caller's.
            GlobalFree(before);
        }
        return false;
    }
    if (before)
        GlobalFree(before);
    return true;
}

} // namespace

HGLOBAL kShape::SaveState()
{
    // A pointer to a virtual method still dispatches by the object's real class, so a subclass's
    // full record is written.
    return WriteBlock(*this, &kShape::Serialize, kMementoGrowBytes);
}

bool kShape::RestoreState(HGLOBAL block)
{
    return RestoreBlock(*this, &kShape::Serialize, block, kMementoGrowBytes);
}

HGLOBAL kShape::SaveGeometry()
{
    return WriteBlock(*this, &kShape::SerializeGeometry, kMementoGrowBytes);
}

bool kShape::RestoreGeometry(HGLOBAL block)
{
    // Nothing in a block tells which serializer wrote it, so blocks from SaveGeometry belong here
    // and those from SaveState in RestoreState.
    return RestoreBlock(*this, &kShape::SerializeGeometry, block, kMementoGrowBytes);
}

HGLOBAL kShape::SaveObjectToGlobal(const CObject* object)
{
    try {
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kMementoGrowBytes);
        CArchive ar(&file, CArchive::store);
        // Unlike SaveState this stores the class too, so that the loader can create a matching
        // object instead of filling an existing one.
        ar.WriteObject(object);
        ar.Close();
        return file.Detach();
    } catch (const CMemoryException&) {
        return nullptr;
    }
}

kShape* kShape::LoadObjectFromGlobal(HGLOBAL block, kEnvironment* environment)
{
    if (!block)
        return nullptr;
    CSharedFile file;
    file.SetHandle(block, false);
    CArchive ar(&file, CArchive::load);
    // Set before reading starts, since a drawing looks for its environment while it is being read.
    ar.m_pReaderContext = environment;
    // The class given here limits what is accepted to shapes, which is what permits the static
    // cast.
    return static_cast<kShape*>(ReadWholeObject(ar, RUNTIME_CLASS(kShape)));
}

kShape* kShape::CloneThroughArchive(const kShape& shape)
{
    HGLOBAL block = SaveObjectToGlobal(&shape);
    if (!block)
        return nullptr;
    kShape* copy = nullptr;
    try {
        // A drawing cannot be read without an environment, so the copy is given the original's;
        // other shapes are read with none.
        const auto* drawing = shape.IsKindOf(RUNTIME_CLASS(kDrawing)) ? static_cast<const kDrawing*>(&shape) : nullptr;
        copy = LoadObjectFromGlobal(block, drawing ? &drawing->Environment() : nullptr);
    } catch (const CException&) {
        // A failed read becomes null instead of an exception, and the block is still freed below.
        copy = nullptr;
    }
    GlobalFree(block);
    return copy;
}
