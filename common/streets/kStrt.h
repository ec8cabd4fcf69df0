#pragma once
// The street the Street tool draws: a centreline (a line, an arc, a chain of arcs or an
// offset arc) and the cross-section of its components laid out across it. Everything
// but the centreline, the components' widths and kinds and the default lane width is
// derived: every change ends with the layout, which places each component at its offset
// from the centreline, closes the street with its two end caps, puts the name label back
// and recomputes the bounds. The street paints its own surface and forwards grips,
// drags and overlays to the one component it has selected.
#include "kStCompList.h"

#include "common/figures/olLn.h"
#include "common/figures/olWrap.h"
#include "common/model/kShape.h"
#include <functional>
#include <string>
#include <vector>

class StreetRebuildCache;
class kCrbRet;
class kSCStrp;
class kStComp;

class kStrt : public kShape
{
    DECLARE_SERIAL(kStrt)
public:
    static constexpr BYTE kVersion = 1;
    static constexpr int kBarId = 7058;
    static constexpr int kClassCode = 47;
    static constexpr UINT kCursorId = 151;
    static constexpr UINT kHintId = 76;
    // For reading: the centreline (0, 0)-(100, 100), no components, lane width 100.
    kStrt();
    // The default cross-section over the straight centreline from start to end: an edge
    // stripe, a shoulder and its stripe when asked for, the lanes each followed by a
    // stripe (dashed between lanes, solid after the last), the other shoulder and edge
    // stripe; laid out. Fewer than one lane is one. The lane stripes' lengths are read
    // from the store.
    kStrt(const SPoint& start, const SPoint& end, const kScale& scale, kSettings& settings, int lanes, int laneWidth,
          int useShoulders, int shoulderWidth);
    // Id 0; the components' copies keep their ids (the intersection areas make none),
    // nothing selected; laid out.
    kStrt(const kStrt& other);
    kStrt& operator=(const kStrt&) = delete;
    ~kStrt() override;

    // Version 1, the shape record, the centreline's figure, the component list, the two
    // caps and the lane width. Every version reads the same way; reading runs no layout.
    void Serialize(CArchive& ar) override;
    // The centreline alone; reading lays the street out.
    void SerializeGeometry(CArchive& ar) override;

    // --- edits (kStrtCommands.cpp) -------------------------------------------------------
    // The bars' verbs: lanes, bands, widths, the divider, the name and the areas' hide
    // setting; any other verb does nothing.
    void ExecuteCommand(kCmdRecord& record, kCmdGroup& group) override;
    // Dropped palette tools: profile, lanes, divider, shoulders, removal, patterns, name.
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override;
    // Properties, the profiles; the shape's commands ask for a rebuild when they did
    // anything.
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override;
    // With a component selected, clicks pick another component or drop the selection;
    // without, the right button gives the street's menu and a release picks a component.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    // F5 takes the next name of the "Street" list; Delete on a stripe hides its first
    // pattern, on a band removes it; without a selected component the shape's keys.
    void OnKey(kKeyEvent& event, kCmdGroup& group) override;
    // The selected component's answer; else the lane-width entries.
    bool OnUpdateCommand(UINT commandId, std::string& text) override;
    // The street takes its tools near it ("SETPATTERN" near a stripe).
    kShape* FindToolMessageTarget(kToolMsgRecord& record, double tolerance) override;
    // While a tool is dragged over the street: the highlight of what its drop would change
    // (the edges, the stripe or band it works on), the caller's; null for any other tool.
    kShape* QueryToolMessage(kToolMsgRecord& record) override;

    // --- creation and selection --------------------------------------------------------
    // The rubber band of the Street tool, snapped to the axes.
    int CreateStep(kMouseEvent& event) override;
    // A click on the name label selects it.
    void OnSelect(kMouseEvent& event) override;
    void OnDeselect(kIntContext* context) override;
    // Off the streets layer the street takes the stripe width and a white fill; the
    // streets are recalculated.
    bool FinishCreate(kIntContext& context, kCmdGroup& group) override;

    // --- geometry ----------------------------------------------------------------------
    void Transform(const Matrix& matrix) override;
    // The style chain, centreline, components and lane width.
    void Scale(double factor) override;
    // Everything moves exactly; no layout.
    void MoveBy(const SSize& offset) override;
    // The intersection areas turn with the centreline.
    void Rotate(double angle, const SPoint& centre) override;
    void FlipHAbout(int x) override;
    void FlipVAbout(int y) override;

    // --- drawing -----------------------------------------------------------------------
    // The surface (when the style has a fill), then every component.
    void Draw(Sdc& dc) override;
    void DrawOverlay(Sdc& dc) override;
    void ShowHandles(Sdc& dc) override;
    int RemoveHandles() override;
    void DiscardCaches() override;
    void DrawHandles(Sdc& dc) override;
    // The edge stripes while created; the dragged component; the edges and the
    // centreline while the whole street is dragged.
    void DrawDragImage(Sdc& dc) override;
    void PushStyleToChildren() override;
    void ApplyStyle(const kStyleHead& chain) override;

    // --- dragging ----------------------------------------------------------------------
    // On the name label the label is dragged; elsewhere the whole street.
    void BeginDrag(kMouseEvent& event) override;
    void EndDrag(kMouseEvent& event, kCmdGroup& group) override;
    void DragStep(kMouseEvent& event, kCmdGroup& group) override;
    void DragTo(const SPoint& point, kSettings& settings) override;
    void PathHook(const kIndexPath& path, int position, int end, kIntContext* context) override;
    int SetProperty(const std::string& name, const std::string& value) override;
    int AppendDescription(std::ostream& text, kIntContext* context, const kScale& scale, kSettings& settings) override;
    bool GetHintText(std::string& text) override;
    bool IsDragging() const override;

    // --- bounds and hits ---------------------------------------------------------------
    void GetBounds(SRect& bounds) const override;
    void GetBoundsWithHandles(SRect& bounds, Sdc& dc, bool withHandles) override;
    // The centreline's grips.
    void CreateHandles(Sdc& dc, kHandleList& handles) override;
    // The centreline's midpoint.
    SPoint Centre() const override;
    bool HitTest(const SPoint& point, double tolerance) const override;
    double Distance(const SPoint& point) const override;
    bool BeginHandleDrag(kMouseEvent& event, kIntContext& context) override;
    kShape* FindByPath(const kIndexPath& path, int position, int end) override;
    kShape* FindByPath2(const kIndexPath& path, int position, int end) override;
    int SetCursorAt(const SPoint& point, kIntContext& context) override;
    kShape* Clone() const override { return new kStrt(*this); }
    // The street's id, then the selected component's.
    bool AddIdTo(kIndexPath& path) override;
    int PropertyBarId() const override { return kBarId; }
    int ClassCode() const override { return kClassCode; }
    std::string GetText() const override { return GetStreetName(); }
    HCURSOR CreateCursor() override;

    // --- the street's own operations -----------------------------------------------------
    // Lays the street out.
    void Recalc();
    // Travel lanes (not bike lanes) take the width; laid out unless it is the current one.
    void SetLaneWidth(int width);
    // Inside the outline of the two edge stripes and their caps.
    bool PointInStreet(const SPoint& point) const;
    // The same with the street's two edge stripes already looked up.
    bool PointInStreet(const SPoint& point, const kSCStrp& first, const kSCStrp& last) const;
    // The name label's text; empty without one. (GetName is the name lists find drawings
    // and layers by.)
    std::string GetStreetName() const;
    // The first divider's kind; 0 without one.
    int GetDividerType() const;
    // The same, as the street bar's divider menu reads it.
    int GetDividerKind() const;
    // The component first in the selection; null when none is.
    kStComp* GetSelectedComponent() const;
    // A new centreline figure of the "Set Profile" command between the current one's
    // ends (an offset arc's reach from the store's lane width); null for another id.
    outlineFigure* MakeProfile(UINT commandId, const kScale& scale, kSettings& settings) const;
    // The figure (taken) replaces the centreline; laid out.
    void SetCentreline(outlineFigure* figure);
    // The last pass of the streets layer's rebuild, in its plain form (as
    // StreetRebuildReference runs it): the curb returns at this street's edges become
    // break lines across it, the stretches between them its new intersection areas (each
    // keeping the hide setting of an old one with the same breaks), and the interior
    // stripes are hidden inside the areas that ask for it. The layout is not run. A
    // street without two stripes keeps everything. (The streets are not asked.)
    void RebuildIntersectionAreas(const std::vector<kStrt*>& streets, const std::vector<kCrbRet*>& curbReturns,
                                  const kScale& scale, kSettings& settings);
    // "BreakLineSetback": how far from a curb return's apex its break line lies.
    static double BreakLineSetback(const kScale& scale, kSettings& settings);
    // The plain forms of the pass's two stages, with the stripes already taken
    // (kStCompList::TakeEdgeStripes). Intersection areas: the curb returns' break lines at
    // the setback and the areas between them, all made anew.
    void MakeIntersectionAreas(const std::vector<kCrbRet*>& curbReturns, double setback, kSCStrp& first,
                               kSCStrp& last);
    // Stripe zones: every interior stripe and axis extension hidden inside the areas that
    // ask for it, worked out afresh.
    void HideStripesInAreas(kSCStrp& first, kSCStrp& last, const std::vector<kSCStrp*>& inner);
    // The same with the stripes already taken (kStCompList::TakeEdgeStripes) and the
    // break-line setback already read, as the streets layer's rebuild has them, taking
    // back what the last rebuild worked out for the street where it still holds (the
    // rules are stated with each stage).
    void RebuildIntersectionAreas(const std::vector<kCrbRet*>& curbReturns, double setback, kSCStrp& first,
                                  kSCStrp& last, const std::vector<kSCStrp*>& inner, StreetRebuildCache& cache);

    kStCompList& Components() { return m_components; }
    kShapeList* MemberList() override;
    const kStCompList& Components() const { return m_components; }
    const outlineFigure& Centreline() const { return m_centreline.GetFigure(); }
    const olLn& StartCap() const { return m_startCap; }
    const olLn& EndCap() const { return m_endCap; }
    const SRect& DrawnExtent() const { return m_drawnExtent; }
    int LaneWidth() const { return m_nLaneWidth; }

private:
    // One edit as a step: the street's area repainted around the change (which names the
    // step), a whole-street memento, the layout when asked, and a rebuild of the streets
    // when asked.
    void Edit(kCmdGroup& group, kIntContext* context, const std::function<std::string()>& change, bool layout = true,
              bool rebuild = true);
    // The name label's text (a new label when there is none), placed at the point when
    // given: one "Set Name" step without a rebuild.
    void SetNameStep(const std::string& name, kCmdGroup& group, kIntContext* context, const SPoint* at);
    // The component becomes the only one selected.
    void SelectComponent(kStComp& component, kIntContext* context);
    // The union of the components' drawing bounds and the centreline's.
    SRect ComputeDrawBounds(Sdc& dc, bool withHandles) const;
    // The component list's bounds with the centreline's.
    void UpdateBounds();
    // Selects the name label for a drag or a click at the point: true when it is hit.
    bool LabelHitAt(const SPoint& point, kIntContext* context) const;

    olWrap m_centreline;
    kStCompList m_components;
    olLn m_startCap;
    olLn m_endCap;
    SRect m_bounds{0, 0, 0, 0};
    SRect m_drawnExtent{0, 0, 0, 0};
    int m_nLaneWidth = 100;
};
