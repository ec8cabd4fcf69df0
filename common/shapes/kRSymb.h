#pragma once
// A placed symbol: a small drawing (a vehicle, a person, a sign) whose parts stay in the
// symbol's own coordinates and are placed by one 3 x 3 matrix. Moving, turning,
// mirroring, scaling and resizing only multiply the matrix; the placed parts and the
// turned frame that carries the grips and the label are rebuilt from it. The symbol's
// label sits beside the frame or in a label-frame part; attributes steer the label and
// the commands. A record is outside data: its matrix is checked, and a nesting whose
// rebuild would hold more shapes than one shape may is damage.
#include "common/figures/cfRect.h"
#include "common/geometry/Matrix.h"
#include "common/model/kShapeList.h"
#include "common/model/kShape.h"
#include <memory>
#include <vector>

class kSettings;

class kRSymb : public kShape
{
    DECLARE_SERIAL(kRSymb)
public:
    static constexpr BYTE kVersion = 2;
    static constexpr WORD kSymbolBarId = 7091;
    static constexpr WORD kLabelBarId = 7078;
    static constexpr UINT kMenuId = 5106;
    static constexpr int kRotateCursorId = 5100;
    static constexpr int kModeRotate = 14;
    // Empty lists and a 1 x 1 matrix: only for reading.
    kRSymb();
    // Takes the shapes out of the vector, in order; identity matrix.
    kRSymb(std::vector<kShape*>& parts, BYTE textPosition);
    // Copies of the list's members with their ids; identity matrix.
    kRSymb(const kShapeList& parts, BYTE textPosition);
    // The shape alone; identity matrix.
    kRSymb(kShape* part, BYTE textPosition);
    kRSymb(const kRSymb& other);
    kRSymb& operator=(const kRSymb& other);
    ~kRSymb() override;

    void Serialize(CArchive& ar) override;
    // The matrix alone; rebuilt after reading.
    void SerializeGeometry(CArchive& ar) override;
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override;
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    void OnKey(kKeyEvent& event, kCmdGroup& group) override;
    void Transform(const Matrix& matrix) override;
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    void PushStyleToChildren() override;
    void ApplyStyle(const kStyleHead& chain) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int SetProperty(const std::string& name, const std::string& value) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    kShape* FindToolMessageTarget(kToolMsgRecord& record, double tolerance) override;
    kShape* QueryToolMessage(kToolMsgRecord& record) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return m_nBarId; }
    bool IsSymbol() const override { return true; }
    // The parts twice (defined and placed), each with what it holds.
    long long HeldShapeCount() const override { return m_nWeight > 1 ? m_nWeight : 1; }
    virtual bool HasRotateGrip() const { return true; }

    void SetBarId(WORD id) { m_nBarId = id; }
    // The style, parts, matrix and text position of the source; rebuilt.
    void CopyFrom(const kRSymb& source);
    // The placed parts and the frame again from the parts and the matrix.
    void Rebuild();
    // The parts' bounds turned into the drawing by the matrix, pointing along the
    // transformed +x axis of the symbol's own coordinates.
    cfRect ComputeFrame() const;
    SPoint GetRotateGripPoint(const Sdc& dc) const;
    // The symbol and every symbol among its parts show a white interior.
    void ShowOutlineOnly();
    // The label's rectangle and angle; false without a label.
    bool PlaceLabel(Sdc& dc, SRect& rect, double& angle);
    // The rectangle, angle and no-grow flag of the label-frame part, the angle as the
    // settings keep a vehicle's text upright; false without one.
    bool FindLabelFrame(SRect& rect, double& angle, bool& noGrow, kSettings& settings) const;
    // The label-frame part's rectangle and its own angle; false without one.
    bool LabelFrameRect(SRect& rect, double& angle) const;
    // The first placed part marked as the label's frame, or null.
    kShape* LabelFramePart() const;

    const kShapeList& Parts() const { return m_parts; }
    const kShapeList& PlacedParts() const { return m_placedParts; }
    const Matrix& GetTransform() const { return m_transform; }
    const cfRect& GetFrame() const { return m_frame; }
    BYTE GetTextPosition() const { return m_nTextPosition; }

private:
    void ScalePartStyles(double factor);
    void Ungroup(kCommandEvent& event, kCmdGroup& group);
    void Flip(bool frontToBack, kCmdGroup& group);
    void NextInRing(kCommandEvent& event, kCmdGroup& group);
    void SetLabelText(const std::string& text, kIntContext* context, kCmdGroup& group, const SPoint* drop);
    // The frame edge (0 left, 1 bottom, 2 right, 3 top) nearest the point: 4 for the
    // label frame when strictly nearer its centre; s is that edge's midpoint or centre.
    int NearestLabelSide(const SPoint& point, SPoint& midpoint) const;
    void ContextMenu(kMouseEvent& event);
    // Refuses a matrix that is no finite 3 x 3 and a nesting too large to rebuild.
    void CheckLoaded(CArchive& ar);
    long long ComputeWeight() const;

    kShapeList m_parts;
    Matrix m_transform;
    BYTE m_nTextPosition = 0;
    kShapeList m_placedParts;
    cfRect m_frame;
    SRect m_drawnBounds;
    std::unique_ptr<SPoint> m_pRotateGrip;
    WORD m_nBarId = kSymbolBarId;
    long long m_nWeight = 0;
};
