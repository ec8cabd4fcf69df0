#pragma once
// The root of the shape model. Every drawable object of a drawing (the drawing itself,
// its layers, streets, symbols, text boxes, lines, measurements) is a kShape and is
// driven through the one virtual interface below. A shape holds no pointer to its
// container: it is named by the index path of ids from the drawing down, and its id is
// given by the list that owns it.
//
// The slots are declared in the order of the interface; their defaults are those every
// shape without an override answers.
#include "common/geometry/Matrix.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "common/geometry/kIndexPath.h"
#include "common/styles/kStyleHead.h"
#include "common/styles/ksHandleCache.h"
#include "platform/base/CObject.h"
#include "platform/base/GlobalMemory.h"
#include "platform/services/Cursors.h"
#include <iosfwd>
#include <string>

class CArchive;
class Sdc;
class kCmdGroup;
class kEnvironment;
class kCmdRecord;
class kCommandEvent;
class kEnvironment;
class kIntContext;
class kKeyEvent;
class kLayer;
class kMouseEvent;
class kScale;
class kSettings;
class kShapeList;
class kToolMsgRecord;
class ksText;

class kShape : public CObject
{
    DECLARE_SERIAL(kShape)
public:
    // What CreateStep answers.
    enum : int { kCreateGoOn = 0, kCreateNothing = 1, kCreateDone = 2 };
    // What Distance answers for a shape that can never be hit.
    static constexpr double kNeverHit = 2147483647.0;
    // The module's cursor of a creating shape.
    static constexpr UINT kCreateCursorId = 98;
    // The record version the writer stores.
    static constexpr BYTE kVersion = 2;

    // Id 0 and an empty style chain.
    kShape();
    // Deletes the whole style chain.
    ~kShape() override;
    kShape(const kShape&) = delete;
    kShape& operator=(const kShape&) = delete;

    // Version byte, int32 id, then the style head's record. A version-1 record carries
    // one more int32 after the id, which is read and dropped.
    void Serialize(CArchive& ar) override;
    // Only the data that defines the shape's geometry (geometry mementos); none here.
    virtual void SerializeGeometry(CArchive& ar);
    virtual kShape* AsShape() { return this; }
    // Containers take their handles away or redraw the exclusive-or images of their
    // tool around scrolling (code 0, 1 or 2).
    virtual void DrawToolPreview(kIntContext& context, int code);

    // --- input (the defaults in kShapeBehaviour.cpp) --------------------------------
    // Each adds undoable commands to the group, whose path stack names this shape.
    // A named verb from a property bar: the style changes at once, after a memento for
    // the step was taken.
    virtual void ExecuteCommand(kCmdRecord& record, kCmdGroup& group);
    virtual void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group);
    // The menu commands of a shape (delete, order, properties, text, align, rotate,
    // flip, and paste of a shape just read from the clipboard, routed as member 0).
    virtual void OnCommand(kCommandEvent& event, kCmdGroup& group);
    // The right button opens the property sheet.
    virtual void OnMouseEvent(kMouseEvent& event, kCmdGroup& group);
    // Arrows move, Delete deletes, F5 names, Ctrl turns and sets the font and alignment;
    // typed characters edit the text.
    virtual void OnKey(kKeyEvent& event, kCmdGroup& group);
    // One mouse event while the shape is being created: kCreateGoOn, kCreateNothing
    // (the layer drops the shape) or kCreateDone (the layer calls FinishCreate).
    virtual int CreateStep(kMouseEvent& event);
    // After a click selected the shape.
    virtual void OnSelect(kMouseEvent& event);
    // Removes the handles.
    virtual void OnDeselect(kIntContext* context);

    // --- geometry ------------------------------------------------------------------
    // Row-vector 3 x 3 homogeneous matrix.
    virtual void Transform(const Matrix& matrix);
    virtual void Scale(double factor);
    // Scale for a drawing whose scale changes: what follows the user's settings as it
    // scales (a measuring tape's unit) takes them from the store.
    virtual void ScaleWith(double factor, kSettings& settings);
    // MoveBy so that the centre of the bounds comes to the point.
    virtual void MoveCentreTo(const SPoint& point);
    virtual void AlignTop(int y);
    virtual void AlignBottom(int y);
    virtual void AlignLeft(int x);
    virtual void AlignRight(int x);
    virtual void MoveBy(const SSize& offset);
    // MoveBy the offset from start to the point reached by going the distance from
    // start toward the second point.
    virtual void MoveAlong(const SPoint& start, const SPoint& toward, double distance);
    // Rotate about Centre.
    virtual void RotateAboutCentre(double angle);
    // Transform with the rotation by angle radians (counter-clockwise) about the centre.
    virtual void Rotate(double angle, const SPoint& centre);
    virtual void FlipH();
    // Transform with the mirror about the vertical line at x.
    virtual void FlipHAbout(int x);
    virtual void FlipV();
    // Transform with the mirror about the horizontal line at y.
    virtual void FlipVAbout(int y);

    // --- drawing -------------------------------------------------------------------
    // Draw when the clip rectangle meets the bounds without handles (with handles when
    // those are all zero); touching edges count. 1 when drawn.
    virtual int DrawIfVisible(Sdc& dc, const SRect& clip);
    virtual void Draw(Sdc& dc);
    // The same test, then DrawOverlay. 1 when drawn.
    virtual int DrawOverlayIfVisible(Sdc& dc, const SRect& clip);
    virtual void DrawOverlay(Sdc& dc);
    // Attaches a handle cache built for the context unless the chain has one.
    virtual void ShowHandles(Sdc& dc);
    // Removes and deletes the handle cache; 1 when there was one.
    virtual int RemoveHandles();
    // The style chain drops its caches (text layouts, handles).
    virtual void DiscardCaches();
    // Every cached handle draws itself.
    virtual void DrawHandles(Sdc& dc);
    // The exclusive-or image drawn before and after each drag step.
    virtual void DrawDragImage(Sdc& dc);
    virtual void DrawCreateImage(Sdc& dc);
    virtual void DrawPass3(Sdc& dc);
    // The output pass of printing and export.
    virtual void DrawPass4(Sdc& dc);
    // A drawing hook a kind of shape may take; draws nothing here.
    virtual void DrawHook(Sdc& dc);
    virtual void PushStyleToChildren();
    // Merges the given chain into the own chain where the own chain sets nothing.
    virtual void ApplyStyle(const kStyleHead& chain);

    // --- creating and dragging -----------------------------------------------------
    // True when the shape was handed to an add-shape step (which then owns it); a shape
    // smaller than 10 device pixels both ways is not.
    virtual bool FinishCreate(kIntContext& context, kCmdGroup& group);
    virtual void BeginDrag(kMouseEvent& event);
    // The drag becomes one step holding the geometry from before it.
    virtual void EndDrag(kMouseEvent& event, kCmdGroup& group);
    virtual void DragStep(kMouseEvent& event, kCmdGroup& group);
    // One drag step to the point (rotations snap within the store's tolerance).
    virtual void DragTo(const SPoint& point, kSettings& settings);
    // Containers select the member named by the next path element and pass it on.
    virtual void PathHook(const kIndexPath& path, int position, int end, kIntContext* context);
    // "TxtSize" scales the text. The result tells whether the property was used.
    virtual int SetProperty(const std::string& name, const std::string& value);
    virtual int GetId() const { return m_nId; }
    virtual bool IsStreetComponent() const { return false; }
    // Appends a description of the shape for the status line; the result tells whether
    // anything was appended.
    virtual int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings);
    virtual bool GetHintText(std::string& text);
    // True when the shape handles the command; the text, when set, replaces the
    // menu item's text.
    virtual bool OnUpdateCommand(UINT commandId, std::string& text);
    // The shape that takes a dropped palette tool near it: none here.
    virtual kShape* FindToolMessageTarget(kToolMsgRecord& record, double tolerance);
    // What the drop target shows while the tool is dragged over the shape: a new preview
    // shape the caller owns; null here.
    virtual kShape* QueryToolMessage(kToolMsgRecord& record);
    // A draw tracker is in the style chain.
    virtual bool IsCreating() const;
    // A drag tracker is in the style chain.
    virtual bool IsDragging() const;

    // --- bounds and hit tests ------------------------------------------------------
    // GetBounds.
    virtual void GetBoundsEx(SRect& bounds, Sdc& dc);
    // (0, 0, 0, 0) here.
    virtual void GetBounds(SRect& bounds) const;
    // GetBoundsEx.
    virtual void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles);
    // Shapes with grips add their handles to the list (which the handle cache keeps).
    virtual void CreateHandles(Sdc& dc, kHandleList& handles);
    // The rectangle contains the bounds.
    virtual bool IsInside(const SRect& rect) const;
    // The rectangle meets the bounds.
    virtual bool Intersects(const SRect& rect) const;
    // The centre of the bounds.
    virtual SPoint Centre() const;
    // Distance below max(tolerance, line width / 2 + 1), the halving in integers.
    virtual bool HitTest(const SPoint& point, double tolerance) const;
    // kNeverHit here.
    virtual double Distance(const SPoint& point) const;
    virtual int CentreX() const;
    virtual int CentreY() const;
    // Shapes with grips start dragging the grip under the event point.
    virtual bool BeginHandleDrag(kMouseEvent& event, kIntContext& context);
    // The shape at path[position .. end): itself when position equals end.
    virtual kShape* FindByPath(const kIndexPath& path, int position, int end);
    virtual kShape* FindByPath2(const kIndexPath& path, int position, int end);
    // Builds the handle cache when missing; every handle under the point requests its
    // cursor. The number of handles.
    virtual int SetCursorAt(const SPoint& point, kIntContext& context);

    // --- copies and symbols --------------------------------------------------------
    // A new copy owned by the caller; null for a shape that cannot be copied.
    virtual kShape* Clone() const;
    // The stand-alone shape that replaces a member when its group is broken up; a symbol
    // it becomes is made by the environment's symbol services.
    virtual kShape* CloneForUngroup(const kEnvironment& environment) const;
    // The most shapes one shape may hold, its parts and their placed copies counted: a
    // record whose rebuild would hold more is damage, and a layout places no more.
    static constexpr long long kMaxHeldShapes = 1000000;
    // How many shapes this one holds, or may hold after a layout along any line, its
    // parts and copies counted; at least 1.
    virtual long long HeldShapeCount() const { return 1; }
    // A symbol for the icon library built from the shape by the environment's symbol
    // services; null when none can be made.
    kShape* MakeIcon(const kEnvironment& environment, const SSize& size, const ksText& nameStyle);
    // The same with the label's text given; drawBorder: the copy of the shape in the icon
    // has its border drawn (attribute "DrawBorder").
    kShape* MakeLabelledIcon(const kEnvironment& environment, const SSize& size, const ksText& nameStyle,
                             const std::string& label, bool drawBorder = false);
    // Appends the own id; true.
    virtual bool AddIdTo(kIndexPath& path);
    // The dialog id of the shape's property bar; 0 for none.
    virtual int PropertyBarId() const;
    virtual int ClassCode() const;
    // The text of the chain's text style; empty without one.
    virtual std::string GetText() const;
    // The next symbol of the shape's ring at the target scale, loaded by the environment's
    // symbol services; null when none.
    kShape* NextAlternateSymbol(kEnvironment& environment, const kScale& scale, int step);
    virtual bool CarriesShapes() const { return false; }
    // The list of members the shape holds (a layer's shapes, a street's components), in
    // which index paths go on; null for a shape that holds none.
    virtual kShapeList* MemberList() { return nullptr; }
    // The cursor while the draw tracker's flags byte is clear, and once it is set.
    virtual HCURSOR CreateCursor();
    virtual HCURSOR CreateCursor2();
    virtual kShape* AsShape2() { return this; }
    virtual kLayer* AsLayer() { return nullptr; }
    virtual kShape* AsClosedFigureShape() { return nullptr; }
    virtual kShape* AsLineShape() { return nullptr; }
    virtual bool IsLayer() const { return false; }
    virtual bool IsSymbol() const { return false; }
    virtual void SetId(int id) { m_nId = id; }

    // The name of a drawing or a layer, by which the lists find them; empty for every
    // other shape.
    virtual const std::string& GetName() const;

    // --- style chain ---------------------------------------------------------------
    kStyleHead& GetStyle() { return m_style; }
    const kStyleHead& GetStyle() const { return m_style; }
    // The head's line width as hit tests use it.
    unsigned LineWidth() const { return m_style.GetRawLineWidth(); }

    // Attributes of the chain's attribute text.
    std::string GetAttribute(const std::string& name) const;
    void SetAttribute(const std::string& name, const std::string& value);
    std::string GetAttributeText() const;
    void SetAttributeText(const std::string& text);
    // The text-style font height from a size entry; false without a text style or for
    // an entry that cannot be read.
    bool SetTextSize(const std::string& entry, const kScale& scale, kSettings& settings);
    // Draws the shape as a magenta exclusive-or outline; a second call erases it.
    void DrawHighlighted(Sdc& dc);
    // The same, as the editor's snap marker and tracking shape are drawn and erased.
    void DrawFeedback(Sdc& dc) { DrawHighlighted(dc); }
    // Drops the cached line layout of the chain's text style, when there is one.
    void DropTextLayout();
    // The tool message handled by this shape as a member of a container: its id is on the
    // group's path while it handles it (see RouteToMember).
    void ForwardCommand2(kToolMsgRecord& record, kCmdGroup& group);
    // Does nothing: the body of the default operations that do nothing.
    void NoOp() {}

    // The mirror about the line through p1 and p2 (row vectors): the rotation that
    // turns the line horizontal about p1, the mirror about y = p1.y, and the rotation
    // back. Two equal points stand for the vertical line through them.
    static Matrix MirrorMatrix(const SPoint& p1, const SPoint& p2);
    // The mirror about the horizontal line at y through the span from left to right (a
    // span without width too).
    static Matrix HorizontalMirrorMatrix(int left, int right, int y);

    // A picture of the shape for the symbol palettes: a screen-compatible bitmap of the
    // size filled with the background, framed by a one-pixel border and showing the shape
    // fitted into it less the margin (drawn with the store's settings), as a packed
    // device-independent bitmap in a movable block the caller owns. Null without a screen
    // context or memory.
    HGLOBAL RenderToDib(const kScale& scale, kSettings& settings, const SSize& size, int margin,
                        COLORREF background, COLORREF border);

    // --- mementos: archive images in movable blocks the caller owns ----------------
    // Every reader leaves the block as it was: reading never frees, shrinks or moves
    // on in it, so one block can be read any number of times.
    // The whole record; null when no memory can be had.
    HGLOBAL SaveState();
    // Reads a SaveState block back into this shape. A null block changes nothing; a
    // block that does not read leaves the shape as it was. False in both cases.
    bool RestoreState(HGLOBAL block);
    // The geometry only (SerializeGeometry); null when no memory can be had.
    HGLOBAL SaveGeometry();
    // Reads a SaveGeometry block back, with the same guarantees as RestoreState.
    bool RestoreGeometry(HGLOBAL block);
    // Any serialisable object, by class name and data; null when no memory can be had.
    static HGLOBAL SaveObjectToGlobal(const CObject* object);
    // A new shape from a SaveObjectToGlobal block; null for a null block. A block that
    // holds no shape, or does not read, raises CArchiveException; so does a drawing in it
    // when no environment is given for it to live in.
    static kShape* LoadObjectFromGlobal(HGLOBAL block, kEnvironment* environment = nullptr);
    // A copy of the shape written out and read back; null when that fails. A drawing's
    // copy lives in the drawing's environment.
    static kShape* CloneThroughArchive(const kShape& shape);

protected:
    // The movable blocks grow in steps of this many bytes.
    static constexpr UINT kMementoGrowBytes = 256;

    int m_nId = 0;
    kStyleHead m_style;
};

// --- routing along the index path ------------------------------------------------------
// A container forwards input to one member with these: the member's id is pushed on
// the group's path stack while the member handles the event, so that every command it
// adds names it by its full path. The group type is a parameter only so that this header
// need not see the command group's.
template <class Event, class Group>
void RouteToMember(kShape& member, void (kShape::*handler)(Event&, kCmdGroup&), Event& event, Group& group)
{
    group.PushPath(member.GetId());
    (member.*handler)(event, group);
    group.PopPath();
}

template <class Group>
void RouteKey(kShape& member, kKeyEvent& event, Group& group)
{
    RouteToMember(member, &kShape::OnKey, event, group);
}

template <class Group>
void RouteMouseEvent(kShape& member, kMouseEvent& event, Group& group)
{
    RouteToMember(member, &kShape::OnMouseEvent, event, group);
}

template <class Group>
void RouteCommand(kShape& member, kCommandEvent& event, Group& group)
{
    RouteToMember(member, &kShape::OnCommand, event, group);
}

template <class Group>
void RouteToolMessage(kShape& member, kToolMsgRecord& record, Group& group)
{
    RouteToMember(member, &kShape::OnToolMessage, record, group);
}


// Every id of the path is pushed in order, the root's own ExecuteCommand runs, and as
// many ids are popped again.
template <class Group>
void ExecuteAlongPath(kShape& root, kCmdRecord& record, const kIndexPath& path, Group& group)
{
    for (DWORD id : path)
        group.PushPath(id);
    root.ExecuteCommand(record, group);
    for (size_t i = 0; i < path.size(); ++i)
        group.PopPath();
}
