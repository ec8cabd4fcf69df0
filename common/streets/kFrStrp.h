#pragma once
// A painted road stripe standing by itself in a layer: a lane, centre or edge line drawn
// along a line, arc, chain or offset arc. It wraps one stripe figure and adds what a
// drawn shape needs around it: the line style, creation by dragging, the pattern and
// profile commands, the pattern and profile tools of the palettes, grips that move
// pattern boundaries, and bounds that account for the line width.
#include "olStrp.h"

#include "common/model/kShape.h"
#include <string>

class kFrStrp : public kShape
{
    DECLARE_SERIAL(kFrStrp)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kClassCode = 50;
    static constexpr int kBarId = 7065;
    static constexpr UINT kHintId = 77;
    static constexpr UINT kContextMenuId = 5109;
    // For reading: the stripe over a line from (0, 0) to (0, 0) with the default pattern.
    kFrStrp();
    // Takes the profile; the default pattern.
    explicit kFrStrp(outlineFigure* profile);
    // The stripe's profile and segments.
    explicit kFrStrp(const olStrp& stripe);
    // The stripe figure and the style chain.
    kFrStrp(const kFrStrp& other);
    kFrStrp& operator=(const kFrStrp&) = delete;
    ~kFrStrp() override;

    olStrp& Stripe() { return m_stripe; }
    const olStrp& Stripe() const { return m_stripe; }

    // The stripe helpers every shape holding a stripe uses.
    void SetSinglePattern(const kStrpPtrn& segment);
    // With the scale and the store of the context's drawing.
    void SetPatternAt(const std::string& patternName, const SPoint& point, kIntContext* context, kSettings& settings);
    // The preview of a pattern tool over the point: the pattern set there ("INVISIBLE"
    // shown as a single solid line), that segment alone visible with an inner gap of three
    // pick tolerances.
    void ShowPatternPreview(const std::string& patternName, const SPoint& point, kIntContext& context);
    void PaintRange(const SPoint& a, const SPoint& b, const kScale& scale, kSettings& settings, std::int16_t type);

    // --- kShape ----------------------------------------------------------------------
    // Version 1, the shape record, then the stripe figure's record.
    void Serialize(CArchive& ar) override;
    // The stripe figure's record alone.
    void SerializeGeometry(CArchive& ar) override;
    // "NEXTPATTERN" and "SETNPATTERNS"; other verbs are the shape's.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    // Dropped "SETPROFILE" and "SETPATTERN" tools.
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override;
    // Properties (the line page only) and the four profiles; others are the shape's.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // A right click shows the stripe's menu; other events are the shape's.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // The rubber band of the creation drag.
    int CreateStep(kMouseEvent& event) override;
    void Transform(const Matrix& matrix) override;
    // The style chain's scaling, then the stripe's.
    void Scale(double factor) override;
    void MoveBy(const SSize& offset) override;
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    // During a boundary drag only that boundary, highlighted; otherwise the outline.
    void DrawDragImage(Sdc& dc) override;
    // A boundary drag moves the boundary for good.
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    bool GetHintText(std::string& text) override;
    kShape* FindToolMessageTarget(kToolMsgRecord& record, double tolerance) override;
    kShape* QueryToolMessage(kToolMsgRecord& record) override;
    // The stripe's, grown by half the line width and one on every side.
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // The stripe's grips, then one at every pattern boundary.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* Clone() const override;
    int PropertyBarId() const override { return kBarId; }
    int ClassCode() const override { return kClassCode; }
    // The stripe figure's cursor before the rubber band starts.
    HCURSOR CreateCursor() override;

private:
    // Half the line width and one: what the line adds around the stripe.
    int Reach() const;
    // The Set Profile step of the commands kCmdIdProfileLine to kCmdIdProfileOffsetArc.
    void SetProfileStep(UINT commandId, kIntContext* context, kCmdGroup& group);

    olStrp m_stripe;
};
