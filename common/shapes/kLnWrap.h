#pragma once
// The shape of every drawn line: one outline figure (held through a wrapper, so that
// "Set Profile" can swap it) with an optional label along it (free text or the line's
// length), the property bar that edits it, its menu, and the hidden text commands that
// act when typed as a line's text. Base of the line shapes with parts and labels.
#include "common/figures/olWrap.h"
#include "common/model/kShape.h"

class kLnWrap : public kShape
{
    DECLARE_SERIAL(kLnWrap)
public:
    static constexpr BYTE kVersion = 2;
    // The text side and the shape side of the line's bars.
    static constexpr WORD kTextBarId = 7102;
    static constexpr WORD kShapeBarId = 7067;
    static constexpr UINT kMenuId = 5101;
    static constexpr BYTE kDefaultTextPosition = 1;
    static constexpr BYTE kLastTextPosition = 5;
    // How far a duplicate lies beside the line.
    static constexpr int kDuplicateOffset = 250;
    // A label angle this close to a whole turn reads as 0.
    static constexpr double kAngleTolerance = 0.0087266465;
    // A segment from (0, 0) to (0, 0).
    kLnWrap();
    // An arc from start to end (straight unless curved, about the centre).
    kLnWrap(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre);
    // Adopts the figure.
    explicit kLnWrap(outlineFigure* figure);
    // Holds a clone of the figure.
    explicit kLnWrap(const outlineFigure& figure);
    kLnWrap(const kLnWrap& other);
    ~kLnWrap() override;
    kLnWrap& operator=(const kLnWrap&) = delete;

    // Version 2: the shape record, the figure wrapper's record, the text position and
    // the dimension flag. Versions 0 and 1 end after the figure.
    void Serialize(CArchive& ar) override;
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
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    bool GetHintText(std::string& text) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return m_nBarId; }
    int ClassCode() const override;
    HCURSOR CreateCursor() override;
    kShape* AsLineShape() override { return this; }

    void SetBarId(WORD id) { m_nBarId = id; }
    // Takes the figure in place of the held one; null is ignored.
    void SetFigure(outlineFigure* figure);
    outlineFigure& GetFigure() const { return m_figure.GetFigure(); }
    SPoint GetMidPoint() const { return m_figure.GetMidpoint(); }
    // The wrapped line's ends.
    SPoint GetStartPoint() const { return m_figure.GetStart(); }
    SPoint GetEndPoint() const { return m_figure.GetEnd(); }
    BYTE GetTextPosition() const { return m_nTextPosition; }
    bool ShowsDimensions() const { return m_bShowDimensions != 0; }
    // The other's figure, text position and dimension flag.
    void CopyFrom(const kLnWrap& other);
    // The label's rectangle and angle on the context; false without a label.
    virtual bool PlaceText(Sdc& dc, SRect& rect, double& angle);

    // Where a label of that extent goes on the figure: the distance along it, the
    // sideways offset and the label rectangle (unturned) with its path angle.
    struct LabelPlace {
        double along = 0.0;
        int offset = 0;
        int halfWidth = 0;
        int halfHeight = 0;
    };
    LabelPlace MeasureLabel(Sdc& dc, const ksText& text) const;
    // The rectangle and upright angle of a label at the distance and offset.
    void LabelAt(const LabelPlace& place, SRect& rect, double& angle) const;
    // The angle made upright: a label is never drawn upside down.
    static double UprightAngle(double angle);

protected:
    // The creation step's rubber band (drawn with the exclusive-or pen set).
    virtual void DrawCreationBand(Sdc& dc);
    // After the figure followed a creation step's event.
    virtual void FigureTracked() {}
    // A band on screen snaps to its anchor's axes even while the button is down.
    virtual bool SnapsWhileButtonDown() const { return false; }

    int StrokeReach() const { return static_cast<int>(LineWidth() / 2) + 1; }
    // The label's text, or null when it has none or an empty one; a dimension label
    // takes the figure's length in the scale first.
    ksText* LabelText(const kScale& scale, kSettings& settings);
    // The chain's text style, made from the path's style when missing; null when none
    // can be had.
    ksText* TextStyleFor(kCmdGroup& group);
    // The label's bounds on the context, its angle turned in.
    void AddLabelBounds(SRect& bounds, Sdc& dc);
    // The bounds of the label's text as Draw lays it out on this context.
    void AddTextBounds(SRect& bounds, Sdc& dc);

    WORD m_nBarId = kTextBarId;
    BYTE m_bShowDimensions = 0;
    BYTE m_nTextPosition = kDefaultTextPosition;
    olWrap m_figure;

private:
    void SetText(kCmdRecord& record, kCmdGroup& group);
    // The texts that are hidden commands when typed as a line's text.
    static bool IsHiddenCommand(const std::string& text);
    // Runs the hidden command; it may delete this line (with its layer).
    void RunHiddenCommand(const std::string& text, kCmdGroup& group);
    void SetProfile(UINT command, kCommandEvent& event, kCmdGroup& group);
    void EditPoint(kMouseEvent& event, kCmdGroup& group);
};
