#pragma once
// The shape of every closed figure a user draws (rectangles, squares, circles, ellipses,
// polygons, medians, crosswalks): the figure holds all geometry, the shape adds a style
// chain with an optional text inside the figure, the property bar that edits it, a
// rotation grip, its commands and its context menu. Base of the command button, the
// picture and the text box.
#include "common/figures/closedFigure.h"
#include "common/model/kShape.h"
#include <memory>

class kCfWrap : public kShape
{
    DECLARE_SERIAL(kCfWrap)
public:
    static constexpr BYTE kVersion = 1;
    // Property bars: the shape side, the text side, a median's and a crosswalk's.
    static constexpr WORD kShapeBarId = 7068;
    static constexpr WORD kTextBarId = 7070;
    static constexpr WORD kMedianBarId = 7094;
    static constexpr WORD kCrosswalkBarId = 7095;
    // String-table name of the crosswalk's style step: "Change Crosswalk Style".
    static constexpr UINT kStrChangeCrosswalkStyle = 230;
    static constexpr UINT kMenuId = 5105;
    static constexpr int kRotateCursorId = 5100;
    // Drag mode of the rotation grip.
    static constexpr int kModeRotate = 14;
    // No figure: only for reading.
    kCfWrap();
    // A rectangle of that size centred on the point, angle 0.
    kCfWrap(const SPoint& centre, int width, int height);
    explicit kCfWrap(const SRect& rect);
    // Adopts the figure.
    kCfWrap(closedFigure* figure, WORD barId);
    // Holds a clone of the figure.
    kCfWrap(const closedFigure& figure, WORD barId);
    kCfWrap(const kCfWrap& other);
    ~kCfWrap() override;
    kCfWrap& operator=(const kCfWrap&) = delete;

    // Version byte, the shape record, the figure as a polymorphic object. A record
    // without a closed figure is damaged.
    void Serialize(CArchive& ar) override;
    // The figure object alone.
    void SerializeGeometry(CArchive& ar) override;
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    int CreateStep(kMouseEvent& event) override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    void DrawCreateImage(Sdc& dc) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    bool GetHintText(std::string& text) override;
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // A rectangle holding those bounds (without handles), found without laying the text
    // out; false when none is known.
    bool BoundBounds(SRect& bound, Sdc& dc);
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    SPoint Centre() const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return m_nBarId; }
    int ClassCode() const override;
    HCURSOR CreateCursor() override;
    kShape* AsClosedFigureShape() override { return this; }
    // The figure's answer: all but a circle turn.
    virtual bool CanRotate() const;

    void SetBarId(WORD id) { m_nBarId = id; }
    closedFigure* GetFigure() const { return m_pFigure.get(); }
    // A non-null figure replaces the held one; the text layout and the rotation grip go.
    void SetFigure(closedFigure* figure);
    void SetFigureCopy(const closedFigure& figure);
    // The other's style chain and a clone of its figure.
    void CopyFrom(const kCfWrap& other);
    // On the frame's own x axis, half the frame and 15 pixels beyond its centre.
    SPoint GetRotateGripPoint(const Sdc& dc) const;
    // The bar of the shape side for this figure: a crosswalk's, a median's or the plain one.
    WORD ShapeSideBarId() const;

protected:
    // Half the line width and one more: how far the stroke reaches beyond the figure.
    int StrokeReach() const { return static_cast<int>(LineWidth() / 2) + 1; }
    // The frame the text sits in: the figure when it is a rectangle, else a new one the
    // holder must delete (returned through owned).
    const closedFigure* TextFrame(std::unique_ptr<closedFigure>& owned) const;
    // The text rectangle of the frame, less the half stroke, and its angle.
    void TextBox(SRect& box, double& angle, int halfGrow) const;
    void DrawFigureAndText(Sdc& dc);
    // The figure's text layout and rotation grip are stale.
    void ForgetDerived();

    std::unique_ptr<closedFigure> m_pFigure;
    std::unique_ptr<SPoint> m_pRotateGrip;
    WORD m_nBarId = kShapeBarId;

private:
    // The bounds with the text's bounds, or with a rectangle holding them (false when none
    // is known).
    bool Bounds(SRect& bounds, Sdc& dc, bool bound);
    // A geometry step on the figure: memento first, the change, then one step named so;
    // nothing when the change reports false.
    template <class Change>
    void FigureStep(kCmdGroup& group, kIntContext* context, const std::string& name, Change change);
    void ContextMenu(kMouseEvent& event);
    bool HasFitText() const;
};
