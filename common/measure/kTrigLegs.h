#pragma once
// A point of the scene recorded by its measured distances ("legs") from the two ends of a
// baseline. The point is never entered nor stored: it is where the circle of leg A about
// A meets the circle of leg B about B, on the chosen side of A->B. The two legs are drawn
// and labelled with callouts that show their lengths.
#include "kAttachedShape.h"
#include "common/shapes/kCallout.h"

#include <memory>

class kTrigLegs : public kAttachedShape
{
    DECLARE_SERIAL(kTrigLegs)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr WORD kBarId = 7100;
    static constexpr int kClassCode = 99;
    static constexpr UINT kMenuId = 5131;
    static constexpr COLORREF kColor = 0xFF0000;
    static constexpr UINT kPrintStatusNameId = 67;
    // Bounds reach this far beyond the legs on the left and the right.
    static constexpr int kBoundsMargin = 10;
    // A new point's legs: two thirds of the baseline.
    static constexpr double kNewLegShare = 0.6666666666666666;

    // Blue, width 0, on the left side, everything else zero.
    kTrigLegs();
    // Everything, the labels cloned; the placement starts afresh.
    kTrigLegs(const kTrigLegs& other);
    ~kTrigLegs() override;

    // Version byte, the shape's record, int32 print flag, compact A and B, int32 legs,
    // int32 side, double label offset, the two labels (callouts or none). A label of
    // another class or an offset that is no number is a damaged record.
    void Serialize(CArchive& ar) override;
    // The version byte and the items from A to the labels.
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
    // Only on the editing display or with the print flag set.
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void DrawDragImage(Sdc& dc) override;
    void DrawTracking(Sdc& dc) override;
    void BeginDrag(kMouseEvent& event) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    SPoint Centre() const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return m_nBarId; }
    int ClassCode() const override { return kClassCode; }

    int AttachTo(kShape& reference, const SPoint& point) override;
    const CRuntimeClass* GetRequiredClass() const override;
    SPoint GetPlacedPoint() const override { return m_p; }
    int FinishPlacement(kMouseEvent& event) override;

    // The point and the labels from A, B, the legs and the side. Where the circles do not
    // meet the point is the middle of A and B without labels, and the legs stay as
    // measured.
    void Rebuild();

    const SPoint& GetA() const { return m_a; }
    const SPoint& GetB() const { return m_b; }
    const SPoint& GetP() const { return m_p; }
    int GetLegA() const { return m_nLegA; }
    int GetLegB() const { return m_nLegB; }
    int GetSide() const { return m_nSide; }
    int GetPrintFlag() const { return m_nPrintFlag; }
    kCallout* LabelA() const { return m_pLabelA.get(); }
    kCallout* LabelB() const { return m_pLabelB.get(); }
    void SetBarId(WORD id) { m_nBarId = id; }

private:
    void SerializeMeasurements(CArchive& ar);
    void DrawLegs(Sdc& dc) const;
    void DeleteLabels();
    bool HasBothLabels() const { return m_pLabelA && m_pLabelB; }
    // Each label, A first.
    template <class F>
    void ForEachLabel(F f) const
    {
        if (m_pLabelA)
            f(*m_pLabelA);
        if (m_pLabelB)
            f(*m_pLabelB);
    }
    // The label at the selector: 1 A, 2 B.
    kCallout* LabelAt(int selector) const;
    // A leg seen on a legs segment or a label.
    bool OnLegOrLabel(const SPoint& point, double tolerance) const;
    void AskLegLengths(kCommandEvent& event, kCmdGroup& group);
    // Opens the "Leg Length" dialog once the window gets to it.
    void PostLegLengths(kIntContext* context);

    std::int32_t m_nPrintFlag = 0;
    std::int32_t m_nSide = 1;
    SPoint m_a;
    SPoint m_b;
    SPoint m_p;
    std::int32_t m_nLegA = 0;
    std::int32_t m_nLegB = 0;
    std::unique_ptr<kCallout> m_pLabelA;
    std::unique_ptr<kCallout> m_pLabelB;
    double m_dLabelOffset = 0.0;
    WORD m_nBarId = kBarId;
};
