#pragma once
// A callout labels a point of the diagram: a leader runs from the labelled point to the
// text, which sits in a frame centred on the leader's end and turns independently of the
// leader. The frame is never edited: it is refitted to the measured text whenever the
// text, the font, the line width or the zoom changes, lazily at the next drawing (it needs
// a drawing context). Drawn boxed, underlined or as text only.
#include "common/figures/cfRect.h"
#include "common/figures/olLn.h"
#include "common/model/kShape.h"
#include <string>

class kCallout : public kShape
{
    DECLARE_SERIAL(kCallout)
public:
    // The styles the bar cycles through (2, only ever read from a file, draws as 3).
    enum : WORD { kBoxed = 0, kUnderlined = 1, kTextOnly = 3 };
    // The text and the leader sides of the callout bar.
    enum : WORD { kTextBarId = 7099, kLeaderBarId = 7101 };
    enum : UINT {
        kContextMenuId = 5130,
        kRotateCursorId = 5100,
    };
    // Drag-tracker mode of the rotation grip.
    static constexpr int kDragRotate = 14;
    // String-table names of its undo steps: "Set Text", "Change Callout Style".
    static constexpr UINT kStrSetText = 60;
    static constexpr UINT kStrChangeCalloutStyle = 229;

    // For reading: no text, a leader of nothing at the origin, underlined.
    kCallout();
    // The leader from start to end, with the text.
    kCallout(const SPoint& start, const SPoint& end, std::string text);
    // Text, leader, text angle, frame, style, bar and a copy of the style chain; refitted
    // at the next drawing.
    kCallout(const kCallout& other);
    kCallout& operator=(const kCallout&) = delete;
    ~kCallout() override;

    const std::string& Text() const { return m_strText; }
    const olLn& Leader() const { return m_leader; }
    const cfRect& Frame() const { return m_frame; }
    double TextAngle() const { return m_dTextAngle; }
    WORD Style() const { return m_nStyle; }
    bool IsDirty() const { return m_bDirty; }
    void SetBarId(WORD id) { m_nBarId = id; }
    // Edits of a callout that labels a part of another shape, which keeps it in place; each
    // marks the frame for refitting.
    void SetLeaderStart(const SPoint& point)
    {
        m_leader.start = point;
        m_bDirty = true;
    }
    void MoveLeaderEnd(const SSize& offset)
    {
        m_leader.end.Offset(offset);
        m_bDirty = true;
    }
    void SetTextAngle(double angle)
    {
        m_dTextAngle = angle;
        m_bDirty = true;
    }
    void SetCalloutStyle(WORD style) { m_nStyle = style; }
    void SetText(std::string text)
    {
        m_strText = std::move(text);
        m_bDirty = true;
    }
    void MarkForRefit() { m_bDirty = true; }

    // Measures the text (the word "text" when there is none) under the style chain and
    // makes the frame extent + line width + 35 wide and + line width + 10 high, centred on
    // the leader's end at the text angle.
    void FitFrameToText(Sdc& dc);
    // The rotation grip: half the frame's width and 15 pixels right of its centre, turned
    // with the text. Refits first when the frame is stale.
    SPoint GetRotateGripPoint(Sdc& dc);
    // The leader and the text angle: the geometry memento.
    virtual void SerializeLeader(CArchive& ar);

    // --- kShape ----------------------------------------------------------------------
    // No version byte of its own: the shape record, the leader, the text angle, the text
    // and the style.
    void Serialize(CArchive& ar) override;
    void SerializeGeometry(CArchive& ar) override;
    // "SETCALLOUTTEXT" and "CHANGECALLOUTSTYLE"; every verb refits the frame.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    // "Properties..." and the in-place text of kCmdIdEnterValues.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // A double click in the frame edits the text in place; a right click shows the menu.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // The leader follows the creation drag with the frame; the end asks for the text.
    int CreateStep(kMouseEvent& event) override;
    // Turns the text with the matrix too.
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    // The leader alone: the text keeps its angle.
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    // Inside the frame the text end moves, elsewhere the whole callout.
    void BeginDrag(kMouseEvent& event) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // A square grip at the labelled point and the round rotation grip.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return m_nBarId; }
    // The leader's name.
    int ClassCode() const override;
    std::string GetText() const override { return m_strText; }
    HCURSOR CreateCursor() override;

private:
    // The callout's own style defaults: opaque white background and fill, copy pen.
    void SetDefaultStyle();
    // The outline of the leader and the frame with the pen and brush selected.
    void DrawOutline(Sdc& dc);
    // Marks the frame stale when the context's text zoom is not the one it was fitted at.
    void NoteTextZoom(const Sdc& dc);
    // The text's extent as the frame is fitted to it, under the style chain.
    SIZE MeasureText(Sdc& dc);
    // The rotation grip of a frame, without refitting.
    SPoint RotateGripOf(const cfRect& frame, const Sdc& dc) const;
    // Opens the environment's in-place text box centred on the device point of the
    // context's window; true with the text typed when it ended with OK.
    bool EditInPlace(kIntContext* context, kEnvironment& environment, const SPoint& devicePoint,
                     std::string& text) const;

    std::string m_strText;
    olLn m_leader;
    double m_dTextAngle = 0.0;
    cfRect m_frame;
    double m_dFitZoom = 0.0;
    WORD m_nStyle = kUnderlined;
    WORD m_nBarId = kTextBarId;
    bool m_bDirty = true;
};
