#pragma once
// A row of parking stalls along a line: the line (straight or an arc) is the curb or
// aisle edge, and at every stall width along it a stall line of the stall length stands
// off at the stall rotation. The stall lines are derived and rebuilt after every change.
#include "kLnWrap.h"
#include "common/figures/olLn.h"

#include <vector>

class kLnParking : public kLnWrap
{
    DECLARE_SERIAL(kLnParking)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr WORD kBarId = 7096;
    static constexpr int kClassCode = 150;
    static constexpr UINT kHintId = 37008;
    static constexpr UINT kMenuId = 5132;
    // Styles 0 and 1 draw whole stall lines; 2 only end marks with a cross bar.
    static constexpr int kStyleEndMarks = 2;
    static constexpr double kSquare = 1.5707963267948966;
    static constexpr double kHalfDegree = 0.0087266465;
    // A row never holds more stalls than this, whatever width a file gives.
    static constexpr long long kMaxStalls = 10000;
    // The drag-tracker mode that turns the stalls.
    static constexpr int kModeRotate = 14;

    // The default line shape and no stalls, for reading.
    kLnParking() = default;
    // The tool's: a line from start to end (about the centre when curved), square stalls.
    kLnParking(const SPoint& start, const SPoint& end, BYTE curved, const SPoint& centre, int stallWidth,
               int stallLength);
    kLnParking(const kLnParking& other);

    // Version 1: the line shape's record, int32 width, int32 length, double rotation,
    // the style byte. A rotation that is not a number is a damaged record.
    void Serialize(CArchive& ar) override;
    // The whole record: the stall steps keep the whole row.
    void SerializeGeometry(CArchive& ar) override;
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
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
    int PropertyBarId() const override { return kBarId; }
    int ClassCode() const override { return kClassCode; }

    // Rebuilds the stall lines from the line and the stall values.
    void LayoutStalls();
    // The far end of a stall line whose foot lies the distance along the line.
    SPoint StallEnd(double along, int length) const;
    // The grip that turns the stalls: the far end of the middle stall line.
    SPoint RotateGripPoint() const;
    // The deviation of the stalls from square, as the status line shows it.
    static std::string RotationText(double rotation);

    const std::vector<olLn>& Stalls() const { return m_stalls; }
    int StallStyle() const { return m_nStallStyle; }
    int StallWidth() const { return m_nStallWidth; }
    int StallLength() const { return m_nStallLength; }
    double StallRotation() const { return m_dStallRotation; }

protected:
    // The band of a row being drawn is its outline, stalls included, and it snaps to the
    // axes while the button is down; the stalls follow the line at every step.
    void DrawCreationBand(Sdc& dc) override;
    void FigureTracked() override { LayoutStalls(); }
    bool SnapsWhileButtonDown() const override { return true; }

private:
    // Every stall, whole or as end marks.
    void DrawStalls(Sdc& dc) const;
    // The middle stall line, the stalls and the whole line.
    void DrawOutline(Sdc& dc);
    // The stall verbs: one "Set Profile" step each.
    void StallStep(kCmdRecord& record, kCmdGroup& group);
    // A half turn more, as a mirror leaves the stalls on the mirrored side.
    void TurnStallsOver();

    int m_nStallStyle = 0;
    int m_nStallWidth = 0;
    int m_nStallLength = 0;
    double m_dStallRotation = kSquare;
    std::vector<olLn> m_stalls;
};
