/*
 * Runs a list of commands as one step that is applied whole or taken back whole. The first Do runs
 * the commands, recording them in a change set, then a recalculation, and finally recentres the
 * drawing if it has left the coordinate range. A later Do either replays the change set or, for a
 * recentred step, restores an image of the drawing that Undo took. Undo goes the other way: first
 * back to the state before the recentring, then back through the change set. Along the way the
 * text zoom is refitted to the printed page, and listeners are told the new bounds.
 */
#include "kCmdGroup.h"

#include "kChangeSet.h"
#include "kDesktopShell.h"
#include "kDrawing.h"
#include "kDrawingChangeSink.h"
#include "kLayer.h"
#include "common/application/CProgressDlg.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/geometry/GeometryHelpers.h"
#include "platform/gdi/CDC.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace {

// HIMETRIC (0.01 mm) to inches, in single precision as the print area is kept.
constexpr float kInchesPerHimetric = 0.0003937007859349251f;

// Stands for the visible area in the temporary layer of a normalisation: a rectangle
// that moves and scales with the drawing and answers it as its bounds.
class ViewMarker : public kShape
{
public:
    explicit ViewMarker(const SRect& rect) : m_rect(rect) {}
    void GetBounds(SRect& bounds) const override { bounds = m_rect; }
    void MoveBy(const SSize& offset) override { m_rect.Offset(offset); }
    void Scale(double factor) override
    {
        m_rect = SRect(RoundToInt(m_rect.left * factor), RoundToInt(m_rect.top * factor),
                       RoundToInt(m_rect.right * factor), RoundToInt(m_rect.bottom * factor));
    }

private:
    SRect m_rect;
};

RECT ToRect(const SRect& rect)
{
    return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

// An edge exactly at the limit is still in range: with half 1000, 1000 passes and 1001 does not.
// The values are widened to long long because the absolute value of the smallest int does not fit
// an int.
bool OutOfRange(const SRect& bounds, long long half)
{
    return std::llabs(bounds.left) > half || std::llabs(bounds.top) > half || std::llabs(bounds.right) > half ||
           std::llabs(bounds.bottom) > half;
}

} // namespace

kCmdGroup::kCmdGroup(kDrawing& drawing)
    : m_pDrawing(&drawing), m_pEnvironment(nullptr), m_changes(std::make_unique<kChangeSet>(&drawing))
{
}

// A group without a drawing has to carry the environment itself, since Environment() otherwise
// asks the drawing for it.
kCmdGroup::kCmdGroup(kEnvironment& environment)
    : m_pDrawing(nullptr), m_pEnvironment(&environment), m_changes(std::make_unique<kChangeSet>(nullptr))
{
}

kCmdGroup::~kCmdGroup() = default;

// --- path stack ----------------------------------------------------------------------

void kCmdGroup::PushPath(DWORD id)
{
    m_pathStack.push_back(id);
}

// Popping an empty stack does nothing; the return value is the depth that is left.
int kCmdGroup::PopPath()
{
    if (!m_pathStack.empty())
        m_pathStack.pop_back();
    return GetDepth();
}

// The bottom of the stack, the id pushed first, is read as a layer id.
kLayer* kCmdGroup::GetFirstTarget()
{
    if (m_pathStack.empty() || !m_pDrawing)
        return nullptr;
    return m_pDrawing->FindLayerById(static_cast<int>(m_pathStack.front()));
}

// Takes ownership of the command. Recalculations go to a list of their own, so they do not count
// in the group's name, in the progress range or in merging.
void kCmdGroup::AddCommand(kCmd* command)
{
    if (!command)
        return;
    std::unique_ptr<kCmd> owned(command);
    if (owned->IsRecalculation())
        m_recalcCommands.push_back(std::move(owned));
    else
        m_commands.push_back(std::move(owned));
}

std::string kCmdGroup::GetName() const
{
    return m_commands.empty() ? std::string() : m_commands.front()->GetName();
}

// --- Do and Undo -----------------------------------------------------------------------

int kCmdGroup::Do(kIntContext& context)
{
    // This has to be tested before m_bRun, which is set for a normalised step too.
    if (m_redo) {
        // A normalised step comes back whole from the image Undo took; its commands
        // are not run again.
        kMemento redo = std::move(m_redo);
        RestoreDrawing(context, redo, m_viewAtUndo);
        m_viewAtUndo.SetEmpty();
        m_bExecuted = 1;
        m_bounds = DrawingBounds(context);
        SendChanged();
        return 1;
    }
    if (m_bRun) {
        // Run once; from then on the step's change set is replayed. What changed outside
        // the history since the undo cannot be redone over.
        const int ok = m_changes->Redo(context) ? 1 : 0;
        InvalidateWindow(context);
        RefitTextZoom(context);
        m_bounds = DrawingBounds(context);
        m_bExecuted = ok;
        SendChanged();
        return ok;
    }
    if (m_commands.empty())
        return 0;

    // Read before the commands run: Normalise carries this view along with the drawing, and Undo
    // zooms back to it.
    m_viewBefore = VisibleWorldRect(context);
    const int ok = RunCommands(context);
    // A failed step was taken back whole; a re-cut would still change the streets (new
    // area ids) in a step that is dropped.
    if (ok && !m_recalcCommands.empty()) {
        // Only the first recalculation is run, however many were added. It gets a phase after
        // those of the commands because it works on their result.
        kCmd& recalc = *m_recalcCommands.front();
        m_changes->BeginPhase();
        recalc.Stage(*m_changes);
        recalc.Do(context);
        m_changes->EndPhase();
    }
    m_bRun = ok ? 1 : 0;
    m_bExecuted = ok ? 1 : 0;
    // Normalise sets m_bounds itself; the failure branch has to measure them, as SendChanged
    // passes them on in both cases.
    if (ok) {
        Normalise(context);
        RefitTextZoom(context);
        context.SetModified();
    } else {
        m_bounds = DrawingBounds(context);
    }
    SendChanged();
    return ok;
}

int kCmdGroup::RunCommands(kIntContext& context)
{
    const size_t count = m_commands.size();
    std::unique_ptr<CProgressDlg> progress;
    // The lock taken here is released after the loop under the same condition, so the two tests
    // must stay alike. If the progress window cannot be created, the lock is still taken and the
    // commands run without it.
    if (count > static_cast<size_t>(kProgressThreshold)) {
        progress = std::make_unique<CProgressDlg>(context.Environment(), CProgressDlg::kDefaultCaptionId);
        if (progress->Create(context.GetWnd())) {
            progress->SetPos(1);
            progress->SetRange(1, static_cast<int>(count));
            progress->SetStep(1);
            progress->ShowCancelButton(false);
        } else {
            progress.reset();
        }
        context.LockUpdate();
    }

    // Each command in a phase of its own of the step's change set, staging before it runs.
    int ok = 1;
    // The loop ends at the first command that returns 0: if the third of five fails, the last two
    // do not run.
    for (size_t done = 0; done < count && ok; ++done) {
        kCmd& command = *m_commands[done];
        m_changes->BeginPhase();
        command.Stage(*m_changes);
        ok = command.Do(context);
        m_changes->EndPhase(ok != 0);
        if (progress)
            progress->StepIt();
    }
    // An edit is applied whole or not at all: what ran before the failure is taken back.
    if (!ok) {
        m_changes->Undo(context);
        // The fresh change set drops the recorded phases. m_bRun stays 0 after a failure, so
        // another Do would run the commands again and must start recording from nothing.
        m_changes = std::make_unique<kChangeSet>(m_pDrawing);
    }

    if (count > static_cast<size_t>(kProgressThreshold)) {
        context.ReleaseUpdate();
        if (progress)
            progress->DestroyWindow();
    }
    return ok;
}

namespace {

// The drawing's bounds as kCmdGroup::DrawingBounds gives them, right after the group's
// re-cut: the layer it re-cut is not walked again, its bounds are those the re-cut
// left (asked the same way, of the same drawing, with nothing run in between).
SRect BoundsAfterRecut(kDrawing* drawing, const std::vector<std::unique_ptr<kCmd>>& recalcCommands,
                       kIntContext& context)
{
    SRect result;
    if (!drawing)
        return result;
    SRect recutBounds;
    // With no recalculation, recut is null and matches no layer, so every layer is measured. The
    // pointer is only compared, not followed.
    const kShape* recut = recalcCommands.empty() ? nullptr : recalcCommands.front()->KnownBounds(recutBounds);
    Sdc* dc = context.GetSdc();
    for (const auto& layer : drawing->Layers().GetMembers()) {
        SRect bounds = recutBounds;
        if (layer.get() != recut) {
            if (dc)
                layer->GetBoundsWithHandles(bounds, *dc, true);
            else
                layer->GetBounds(bounds);
        }
        kShapeList::UniteBounds(result, bounds);
    }
    return result;
}

} // namespace

// Moves the drawing's centre to the origin when an edge is out of range, and shrinks it only if it
// is too large even then. With half 1000, a drawing from 1500 to 2500 is moved to -500 to 500 and
// keeps its scale.
void kCmdGroup::Normalise(kIntContext& context)
{
    m_bounds = BoundsAfterRecut(m_pDrawing, m_recalcCommands, context);
    if (!m_pDrawing)
        return;
    const long long half = context.Environment().App().m_nCoordinateMax / 2;
    if (!OutOfRange(m_bounds, half))
        return;

    m_pDrawing->DiscardCaches();
    // The image is taken after the commands and before the move. The change set was recorded in
    // these coordinates, so Undo must come back to this state before it undoes the change set.
    m_normalisation = kMemento(m_pDrawing->SaveState());

    const SPoint centre = m_bounds.Center();
    // Negated in long long, since the smallest int has no positive counterpart; the result is then
    // clamped to int.
    const SSize offset(SaturateToInt(-static_cast<long long>(centre.x)),
                       SaturateToInt(-static_cast<long long>(centre.y)));
    m_pDrawing->MoveBy(offset);
    m_bounds.Offset(offset);
    SRect view = m_viewBefore;
    view.Offset(offset);

    // The visible area rides along through a rescale in a layer of its own.
    auto* temp = new kLayer(kTempLayerName);
    temp->AddShape(new ViewMarker(view), false);
    m_pDrawing->AddLayer(temp);

    const long long width = static_cast<long long>(m_bounds.right) - m_bounds.left;
    // World y grows upwards here, so the height is top minus bottom.
    const long long height = static_cast<long long>(m_bounds.top) - m_bounds.bottom;
    if (width > 2 * half || height > 2 * half) {
        const long long extent = width > height ? width : height;
        // The larger side is brought to 90 percent of the range: with half 1000 and an extent of
        // 4000 the factor is 2000 * 0.9 / 4000 = 0.45.
        const double factor = static_cast<double>(2 * half) * 0.9 / static_cast<double>(extent);
        const kScale& scale = m_pDrawing->GetScale();
        // With half 1000, resolution 3 and extent 2100, the factor is about 0.857 and 2.57 rounds
        // back to 3, which shrinks nothing. The check below sees 6300 > 6000 and cuts the value to
        // 2 instead.
        int resolution = RoundToInt(scale.m_nResolution * factor);
        // Rounding up must not leave the drawing too large for the range.
        if (static_cast<double>(resolution) * static_cast<double>(extent) >
            static_cast<double>(2 * half) * scale.m_nResolution)
            resolution = static_cast<int>(scale.m_nResolution * factor);
        m_pDrawing->SetScale(scale.WithResolution(resolution));
        if (Sdc* dc = context.GetSdc())
            dc->SetScale(m_pDrawing->GetScale(), 1.0);
    }

    // The marker's bounds are now the old view in the new coordinates, so zooming to them keeps
    // the same part of the drawing on screen.
    if (kLayer* moved = m_pDrawing->FindLayer(kTempLayerName)) {
        SRect area;
        moved->GetBounds(area);
        Sdc* dc = context.GetSdc();
        if (dc && area.Width() > 0 && area.Height() > 0)
            dc->ZoomToFit(ToRect(context.GetWindowRect()), area, 0);
    }
    // The temporary layer has to go before the bounds are measured again, or the view would count
    // as part of the drawing.
    m_pDrawing->DeleteLayer(kTempLayerName);

    InvalidateWindow(context);
    m_bounds = DrawingBounds(context);
}

void kCmdGroup::Undo(kIntContext& context)
{
    // Read before anything is restored, because a redo from the image zooms back to this view.
    m_viewAtUndo = VisibleWorldRect(context);
    if (m_normalisation && m_pDrawing) {
        m_pDrawing->DiscardCaches();
        // The normalised state must be saved before the next call replaces it; the change set
        // alone holds neither the move nor the new scale.
        m_redo = kMemento(m_pDrawing->SaveState());
        RestoreDrawing(context, m_normalisation, m_viewBefore);
    }
    // The step's change set, the streets' re-cut in it, goes back last part first.
    m_changes->Undo(context);
    InvalidateWindow(context);
    RefitTextZoom(context);
    m_bounds = DrawingBounds(context);
    SendChanged();
    m_bExecuted = 0;
}

// Puts back a whole image of the drawing. The current layer is remembered by name across the
// restore, and the device context gets the restored scale before it zooms, as the view is in that
// scale's coordinates. An empty view, as VisibleWorldRect gives without a window, leaves the zoom
// alone.
void kCmdGroup::RestoreDrawing(kIntContext& context, const kMemento& memento, const SRect& view)
{
    if (!m_pDrawing)
        return;
    const std::string current = m_pDrawing->GetCurrentLayerName();
    m_pDrawing->RestoreState(memento.get());
    if (Sdc* dc = context.GetSdc()) {
        dc->SetScale(m_pDrawing->GetScale(), 1.0);
        if (!view.IsEmpty())
            dc->ZoomToFit(ToRect(context.GetWindowRect()), view, 0);
    }
    m_pDrawing->SetCurrentLayerByName(current, context);
    InvalidateWindow(context);
    RefitTextZoom(context);
    context.UpdateWindow();
}

// --- merging -------------------------------------------------------------------------

int kCmdGroup::MergeInto(kCmdGroup& newer)
{
    // This step absorbs the newer one. Commands are compared in pairs by position, and all pairs
    // must agree before anything is joined; the commands themselves are merged last, once the
    // change sets have been joined.
    if (m_commands.size() != newer.m_commands.size())
        return 0;
    for (size_t i = 0; i < m_commands.size(); ++i) {
        if (!m_commands[i]->CanMerge(*newer.m_commands[i]))
            return 0;
    }
    // The newer step's changes go on from where this one's left the drawing.
    if (!m_changes->Append(*newer.m_changes))
        return 0;
    for (size_t i = 0; i < m_commands.size(); ++i)
        m_commands[i]->Merge(*newer.m_commands[i]);
    return 1;
}

// --- text zoom -------------------------------------------------------------------------

kEnvironment& kCmdGroup::Environment() const
{
    return m_pDrawing ? m_pDrawing->Environment() : *m_pEnvironment;
}

CDC* kCmdGroup::GetPrinterDC(kIntContext& context)
{
    if (!context.GetWindow())
        return nullptr;
    // A control's editor frame is a top-level window of its own, not the program's.
    if (context.Environment().IsControl())
        return context.GetFramePrinterDC();
    return DesktopShell(context.Environment()).GetFramePrinterDC(context.GetWnd());
}

// Sets the text zoom to the one the drawing would have when fitted to its page. It depends on the
// drawing's extent and scale, so it is called after each change that may alter them. Nothing
// happens when the TextZoom setting is 0.
void kCmdGroup::RefitTextZoom(kIntContext& context)
{
    kSettings& settings = context.Environment().Settings();
    if (settings.GetInt("Visual", "TextZoom", 1) == 0)
        return;
    Sdc* dc = context.GetSdc();
    if (!dc || !m_pDrawing)
        return;
    if (context.Environment().IsControl()) {
        RefitTextZoomToPrintArea(context, *dc);
        return;
    }
    // Without fitting to the page there is no print zoom to follow, so a factor left from before
    // is put back to 1.
    if (settings.GetInt("Print", "FitToPage", 1) == 0) {
        if (dc->m_dTextZoom != 1.0) {
            dc->SetTextZoom(1.0, TRUE);
            InvalidateWindow(context);
        }
        return;
    }

    // Without a printer the screen's device data serves as the reference. The screen object is
    // declared at this level because the pointer to it is used until the zoom is computed.
    CDC* printer = GetPrinterDC(context);
    CDC screen;
    if (!printer)
        screen.CreateRecordingDC(GdiDeviceInfo::Screen());
    CDC* reference = printer ? printer : &screen;

    SRect bounds;
    m_pDrawing->GetExtent(bounds, *dc, false);
    const kScale& scale = m_pDrawing->GetScale();
    double zoom = 1.0;
    if (!context.Environment().IsServerMode()) {
        kPrtSettingsDrawing page;
        m_pDrawing->GetPrintSettings(page);
        zoom = ComputePrintZoom(page, scale, bounds, m_pDrawing->Environment().Settings(), reference);
    } else {
        // These sizes come in hundredths of a millimetre and are converted to inches below: 21000
        // becomes about 8.27.
        int width = 0, height = 0, margin = 0;
        context.Environment().App().GetServerPrintRect(settings, width, height, margin);
        zoom = ComputeFitZoom(scale, bounds, m_pDrawing->Environment().Settings(), reference,
                              static_cast<float>(width) * kInchesPerHimetric,
                              static_cast<float>(height) * kInchesPerHimetric,
                              static_cast<float>(margin) * kInchesPerHimetric);
    }
    // An unchanged zoom is not set again, which spares a repaint of the whole window.
    if (dc->m_dTextZoom != zoom) {
        dc->SetTextZoom(zoom, TRUE);
        InvalidateWindow(context);
    }
}

// The variant for a control, whose page comes from the template lists instead of the print
// settings. Without a printer, lists or a print area, the zoom stays as it is.
void kCmdGroup::RefitTextZoomToPrintArea(kIntContext& context, Sdc& dc)
{
    CDC* printer = GetPrinterDC(context);
    const kTemplateLists* lists = context.GetTemplateLists();
    if (!printer || !lists)
        return;
    float width = 4.0f, height = 4.0f, margin = 0.2f;
    if (!lists->GetPrintArea(width, height, margin))
        return;
    SRect bounds;
    m_pDrawing->GetExtent(bounds, dc, false);
    const double zoom =
        ComputeFitZoom(m_pDrawing->GetScale(), bounds, m_pDrawing->Environment().Settings(), printer, width, height, margin);
    if (dc.m_dTextZoom != zoom) {
        dc.SetTextZoom(zoom, TRUE);
        InvalidateWindow(context);
    }
}

// --- helpers ---------------------------------------------------------------------------

SRect kCmdGroup::VisibleWorldRect(kIntContext& context) const
{
    Sdc* dc = context.GetSdc();
    // The empty rectangle means that there is no view to return to; RestoreDrawing checks for it.
    if (!dc || !context.GetWindow())
        return SRect();
    SRect rect = context.GetWindowRect();
    dc->DPtoLPRect(rect);
    return rect;
}

SRect kCmdGroup::DrawingBounds(kIntContext& context) const
{
    SRect bounds;
    if (!m_pDrawing)
        return bounds;
    if (Sdc* dc = context.GetSdc())
        m_pDrawing->GetBoundsWithHandles(bounds, *dc, true);
    else
        m_pDrawing->GetBounds(bounds);
    return bounds;
}

void kCmdGroup::InvalidateWindow(kIntContext& context)
{
    if (InteractionWindow* window = context.GetWindow())
        window->InvalidateRect(window->GetClientRect(), true);
}

void kCmdGroup::SendChanged()
{
    // Sends m_bounds as they stand, so a caller has to update them first.
    DrawingChangeSink(Environment()).DrawingChanged(m_pDrawing, m_bounds);
}
