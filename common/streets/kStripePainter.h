#pragma once
// The stripe painter of the streets layer: after a pattern command the user moves over a
// street stripe or a free stripe until a green tick marks it, presses, drags along it while
// a preview shows the stretch in the new pattern, and releases; the stretch between the
// press and the release takes the pattern as one undoable step "Paint Stripe". The layer
// holds the painter by value and, while it is active, gives it every mouse event, shows
// its hint and asks it for the cursor. Everything it shows is drawn exclusive-or, so it
// takes itself away when drawn again.
#include "kFrStrp.h"

#include "common/figures/olLn.h"
#include "common/geometry/kIndexPath.h"
#include "platform/services/Cursors.h"

#include <cstdint>
#include <memory>
#include <string>

class kCmdGroup;
class kIntContext;
class kMouseEvent;

class kStripePainter
{
public:
    enum : std::int32_t {
        kIdle = 0,     // the layer works normally
        kArmed = 1,    // a pattern is chosen, no stripe under the mouse
        kHovering = 2, // a stripe is marked by the tick
        kPainting = 3, // the button is held
    };
    // The mouse event code that ends the painter (no window sends it yet).
    static constexpr int kCancelCode = 4;
    static constexpr UINT kHintId = 37010;
    static constexpr int kCursorPriority = 5;
    // The exclusive-or feedback preset, drawn in green.
    static constexpr int kFeedbackPreset = 5;
    static constexpr COLORREF kFeedbackColour = 0x00FF00;
    static constexpr const char* kStepName = "Paint Stripe";
    // The stripe side of a street stripe: its main stripe or its axis extension.
    static constexpr std::int16_t kMainStripe = 1;
    static constexpr std::int16_t kAxisExtension = 0;

    // Idle: no tick, no preview, no path, the main stripe's side.
    kStripePainter();
    ~kStripePainter();
    kStripePainter(const kStripePainter&) = delete;
    kStripePainter& operator=(const kStripePainter&) = delete;

    // The pattern type a painter command chooses; false for any other command.
    static bool PatternOfCommand(UINT commandId, std::uint16_t& type);
    // The name of the cursor shown while the type is being painted.
    static const char* CursorName(std::uint16_t type);

    // Arms the painter with the type: the tick and the preview go (taken off the window
    // first when a context shows them) and the path is cleared.
    void SetPattern(std::uint16_t type, kIntContext* context = nullptr);
    // One mouse event while the painter is active; the group's first target is the layer
    // the painter works in.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group);
    // The cursor of the pattern type, loaded by name from the program's resources.
    HCURSOR GetCursor() const;
    // String 37010; true.
    bool GetHintText(std::string& text) const;
    bool IsActive() const { return m_nState != kIdle; }

    std::int32_t State() const { return m_nState; }
    std::uint16_t PatternType() const { return m_nPatternType; }
    std::int16_t StripeSide() const { return m_nStripeSide; }
    const kIndexPath& StripePath() const { return m_stripePath; }
    const olLn* Highlight() const { return m_pHighlight.get(); }
    const kFrStrp* Preview() const { return m_pPreview.get(); }

private:
    class Feedback;
    // The stripe under the mouse: its path, a copy of the stripe the stroke would follow
    // and the copy's point nearest to the mouse.
    struct Found
    {
        kIndexPath path;
        std::unique_ptr<olStrp> copy;
        SPoint point;
    };

    // Finds the stripe within the distance of the event point in the group's first
    // target; on a street stripe the side nearer to the point is remembered.
    bool FindStripe(const kMouseEvent& event, kCmdGroup& group, double distance, Found& found);
    void OnArmedOrHovering(kMouseEvent& event, kCmdGroup& group, Feedback& feedback, double distance);
    void OnPainting(kMouseEvent& event, kCmdGroup& group, Feedback& feedback, double distance);
    // The stroke starts on the found stripe: its path, the tick at the press point and a
    // hidden preview copy.
    void StartStroke(Found& found, double distance, kIntContext* context, kSettings& settings);
    // The release: the stripe still at the path is painted as one step and selected.
    void FinishStroke(const SPoint& from, const SPoint& to, kCmdGroup& group, kIntContext* context);
    // The type the preview shows at the point: the eraser shows a solid line, and the
    // dash and solid types follow the side of the stripe the mouse is on.
    std::int16_t DrawnType(const SPoint& point, const SPoint& onPreview, double distance);
    // The tick, the preview and the path are dropped.
    void Drop();

    std::int32_t m_nState = kIdle;
    // The tick across the stripe at the hovered point; while painting its midpoint is the
    // press point.
    std::unique_ptr<olLn> m_pHighlight;
    // While painting: a copy of the stripe being painted, for the preview and for
    // projecting the mouse.
    std::unique_ptr<kFrStrp> m_pPreview;
    // (layer, street, stripe) or (layer, free stripe).
    kIndexPath m_stripePath;
    std::uint16_t m_nPatternType = 0;
    std::int16_t m_nStripeSide = kMainStripe;
};
