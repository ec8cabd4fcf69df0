// The drawing's input hub: every key, mouse event, menu command, tool message and named
// command of a window reaches the shapes here. Each makes a fresh command group, lets the
// current layer (or the shape at an index path) fill it, runs it and keeps it in the
// history when it succeeded; a group that did nothing or failed is deleted.
#include "CExportFileDialog.h"
#include "kCmdEditStyle.h"
#include "kCmdGlobalTextAdjust.h"
#include "kCmdGroup.h"
#include "kCmdRecord.h"
#include "kCmdSelectTemplate.h"
#include "kCmdPrintSettings.h"
#include "kCmdSettingsChange.h"
#include "kDrawing.h"
#include "kDrawingCopyServices.h"
#include "kFMPt.h"
#include "SettingsChangeRequest.h"
#include "kToolMsgRecord.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/InteractionWindow.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/cfCirc.h"
#include "common/figures/cfSq.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/styles/ksCmd.h"
#include "common/styles/ksDragTracker.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <cmath>
#include <cstring>

namespace {

// The snap marker: a circle on a square of 2 x ceil(15 pixels) in yellow.
constexpr double kMarkerHalfSidePixels = 15.0;
constexpr COLORREF kMarkerColor = 0xFFFF00;
// Drag-tracker modes in which a shape follows the mouse to a snapped point.
constexpr int kDragModeSnapFirst = 2;
constexpr int kDragModeSnapLast = 3;

// Copy Drawing: the bitmap and the metafile of a letter page, in 0.01 mm.
constexpr int kCopyColorBits = 8;
constexpr int kCopyPixelsPerInch = 150;
constexpr int kCopyWidth = 16510;
constexpr int kCopyHeight = 22860;
constexpr size_t kMetafilePictBytes = 16;

// The names of the text-size steps.
constexpr UINT kIncreaseTextNameId = 179;
constexpr UINT kDecreaseTextNameId = 180;

} // namespace

// --- running a step ------------------------------------------------------------------------

bool kDrawing::RunGroup(std::unique_ptr<kCmdGroup> group, kIntContext* context)
{
    // A step always runs in some window's context; one without a window does nothing to
    // any window.
    kIntContext detached(Environment());
    if (!group->Do(context ? *context : detached))
        return false; // the group goes with whatever it holds
    m_history.Add(group.release());
    return true;
}

template <class Event>
bool kDrawing::RunOnLayer(kLayer& layer, void (kShape::*handler)(Event&, kCmdGroup&), Event& event,
                          kIntContext* context)
{
    auto group = std::make_unique<kCmdGroup>(*this);
    RouteToMember(layer, handler, event, *group);
    return RunGroup(std::move(group), context);
}

// --- view notices --------------------------------------------------------------------------

void kDrawing::BroadcastToCurrentLayer(kIntContext& context, int notice)
{
    // Grips are fixed in device pixels when they are made: a change of zoom or size and a
    // scroll drop them, and the next paint makes them anew where the shapes now lie.
    // Around a scroll the layer also takes its exclusive-or tracking away and draws it
    // again, so that what the scroll uncovers shows it too.
    DrawToolPreview(context, notice);
}

// --- keys ----------------------------------------------------------------------------------

void kDrawing::OnKey(kKeyEvent& event)
{
    if (kLayer* layer = GetCurrentLayer())
        RunOnLayer(*layer, &kShape::OnKey, event, event.m_pContext);
}

// --- mouse ---------------------------------------------------------------------------------

bool kDrawing::ShowsSnapMarker(const kMouseEvent& event)
{
    kIntContext* context = event.m_pContext;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    if (!dc || !dc->m_bEditorWindow || event.m_nCode != kMouseEvent::kMove)
        return false;
    kLayer* layer = GetCurrentLayer();
    if (!layer)
        return false;
    int toolCode = 0;
    if (layer->GetActiveToolCode(toolCode))
        return true;
    kIndexPath path;
    if (!AddIdTo(path) || path.size() < 2)
        return false;
    kShape* member = layer->FindByPath(path, 1, 2);
    if (!member)
        return false;
    if (const ksDragTracker* tracker = member->GetStyle().FindDragTracker()) {
        if (tracker->m_nMode >= kDragModeSnapFirst && tracker->m_nMode <= kDragModeSnapLast)
            return true;
    }
    return member->IsKindOf(RUNTIME_CLASS(kFMPt));
}

void kDrawing::SnapToStationPoint(kMouseEvent& event)
{
    kLayer* measurements = nullptr;
    if (!FindMeasurementLayer(measurements))
        return;
    SPoint nearest;
    std::string text;
    if (!measurements->FindNearestStationPoint(event.m_point, nearest, text))
        return;
    if (!event.SnapToPoint(nearest) || !ShowsSnapMarker(event))
        return;
    FigureShapeFactory* factory = Environment().Find<FigureShapeFactory>();
    Sdc* dc = event.m_pContext->GetSdc();
    if (!factory)
        return;
    const int side = 2 * static_cast<int>(std::ceil(kMarkerHalfSidePixels * dc->m_dLogUnitsPerPixel));
    auto* marker = static_cast<kShape*>(factory->MakeClosedFigureShape(
        new cfCirc(new cfSq(event.m_point, side, 0.0)), closedFigure::kPropertyBarId));
    if (!marker)
        return;
    marker->GetStyle().SetLineWidth(0);
    marker->GetStyle().SetLineColor(kMarkerColor);
    event.m_pContext->SetMarker(marker);
}

void kDrawing::OnMouseEvent(kMouseEvent& event)
{
    SnapToStationPoint(event);
    if (event.m_nCode == kMouseEvent::kViewLeftReleased && event.m_pContext) {
        const ksCmd* command = m_style.FindCmd();
        SRect bounds;
        GetBounds(bounds);
        if (command && !command->m_strPrompt.empty() && bounds.Contains(event.m_point)) {
            event.m_pContext->m_strPrompt = command->m_strPrompt;
            return;
        }
    }
    if (kLayer* layer = GetCurrentLayer())
        RunOnLayer(*layer, &kShape::OnMouseEvent, event, event.m_pContext);
}

// --- commands ------------------------------------------------------------------------------

DWORD kDrawing::CopyDrawingCommandId() const
{
    return Environment().IsControl() ? kCmdIdCopyDrawingControl : kCmdIdCopyDrawing;
}

void kDrawing::CopyDrawing()
{
    kDrawingCopyServices* services = Environment().Find<kDrawingCopyServices>();
    if (!services)
        return;
    std::vector<std::pair<UINT, HGLOBAL>> formats;
    kDrawingCopyServices::DibRequest request;
    request.colorBits = kCopyColorBits;
    request.pixelsPerInch = kCopyPixelsPerInch;
    request.width = kCopyWidth;
    request.height = kCopyHeight;
    request.margin = 0;
    request.fitToDrawing = 1;
    if (HGLOBAL dib = services->RenderToDib(*this, request))
        formats.emplace_back(kDrawingCopyServices::CF_DIB, dib);
    if (HGLOBAL picture = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kMetafilePictBytes)) {
        if (services->RenderToMetafile(*this, kCopyWidth, kCopyHeight, 0, picture))
            formats.emplace_back(kDrawingCopyServices::CF_METAFILEPICT, picture);
        else
            GlobalFree(picture);
    }
    // Without either rendering the clipboard keeps what it holds.
    if (!formats.empty())
        services->SetClipboard(std::move(formats));
}

int kDrawing::Export(kIntContext* context)
{
    SRect bounds;
    GetBounds(bounds);
    if (bounds.IsEmpty())
        return 0;
    const std::string filter = CExportFileDialog::FormatFilter();
    const DWORD filterIndex = CExportFileDialog::FormatIndex(Environment().Settings().GetString("Export", "DefaultFormat", ""));
    InteractionWindow* window = context ? context->GetWindow() : nullptr;
    CExportFileDialog dialog(Environment(), this, FALSE, nullptr, nullptr, CExportFileDialog::kExportFlags,
                             filter.c_str(), window ? window->GetWnd() : nullptr);
    if (filterIndex)
        dialog.m_ofn.nFilterIndex = filterIndex;
    const std::string folder = Environment().Settings().GetString("Export", "DefaultFolder", "");
    if (!folder.empty())
        dialog.m_ofn.lpstrInitialDir = folder;
    dialog.DoModal();
    return 1;
}

int kDrawing::OnCommand(kCommandEvent& event)
{
    kIntContext* context = event.m_pContext;
    const DWORD id = event.m_nId;
    if (id == CopyDrawingCommandId()) {
        CopyDrawing();
        return 1;
    }
    switch (id) {
    case kCmdIdDrawingProperties: {
        auto group = std::make_unique<kCmdGroup>(*this);
        group->AddCommand(new kCmdEditStyle(this, group->GetPathStack(), "Drawing Properties",
                                            {kCmdEditStyle::kInteriorPage, kCmdEditStyle::kBorderPage,
                                             kCmdEditStyle::kTextPage},
                                            "Edit Style"));
        RunGroup(std::move(group), context);
        return 1;
    }
    case kCmdIdExport:
        return Export(context);
    case kCmdIdStartOver: {
        auto group = std::make_unique<kCmdGroup>(*this);
        group->AddCommand(new kCmdSelectTemplate(this, group->GetPathStack(), "Select Template"));
        RunGroup(std::move(group), context);
        return 1;
    }
    case kCmdIdIncreaseText:
    case kCmdIdDecreaseText: {
        auto group = std::make_unique<kCmdGroup>(*this);
        const UINT nameId = id == kCmdIdIncreaseText ? kIncreaseTextNameId : kDecreaseTextNameId;
        group->AddCommand(new kCmdGlobalTextAdjust(this, group->GetPathStack(), static_cast<int>(id),
                                                   LoadString(nameId)));
        RunGroup(std::move(group), context);
        return 0;
    }
    case kCmdIdUndo:
        m_history.Undo(event);
        return 1;
    case kCmdIdRedo:
        m_history.Redo(event);
        return 1;
    default:
        break;
    }
    if (kLayer* layer = GetCurrentLayer())
        RunOnLayer(*layer, &kShape::OnCommand, event, context);
    return 0;
}

bool kDrawing::OnUpdateCommand(UINT commandId, std::string& text)
{
    if (commandId == CopyDrawingCommandId() || commandId == kCmdIdExport) {
        SRect bounds;
        GetBounds(bounds);
        return !bounds.IsEmpty();
    }
    switch (commandId) {
    case kCmdIdLayerProperties:
        return GetCurrentLayer() != nullptr;
    case kCmdIdStartOver:
        return !HasLayer(kLayer::kSymbolName);
    case kCmdIdUndo:
        return m_history.GetUndoText(text) != 0;
    case kCmdIdRedo:
        return m_history.GetRedoText(text) != 0;
    default:
        break;
    }
    kLayer* layer = GetCurrentLayer();
    if (!layer || !layer->OnUpdateCommand(commandId, text))
        return false;
    // What the clipboard offers is the one of the drawing's environment.
    return layer->CanPaste(commandId, Environment()).value_or(true);
}

// --- tool messages and named commands --------------------------------------------------------

int kDrawing::OnToolMessage(kToolMsgRecord& record)
{
    kLayer* current = GetCurrentLayer();
    if (current && RunOnLayer(*current, &kShape::OnToolMessage, record, record.m_pContext))
        return 1;
    if (record.m_nKind != kToolMsgRecord::kDragOver)
        return 0;
    // The other layers see the drag go by; what they would make of it is never run.
    kCmdGroup ignored(*this);
    for (kLayer* layer : GetLayers()) {
        if (layer->GetId() != m_nCurrentLayer)
            layer->ForwardCommand2(record, ignored);
    }
    return 0;
}

int kDrawing::ExecuteOnPath(kCmdRecord& record, const kIndexPath& path)
{
    kShape* target = FindByPath(path, 0, static_cast<int>(path.size()));
    if (!target)
        return 0;
    auto group = std::make_unique<kCmdGroup>(*this);
    ExecuteAlongPath(*target, record, path, *group);
    return RunGroup(std::move(group), record.m_pContext) ? 1 : 0;
}

// --- settings ------------------------------------------------------------------------------

void kDrawing::ApplyPrintSettingsChange(kIntContext* context, const kPrtSettingsDrawing* before,
                                        const std::string& name)
{
    auto group = std::make_unique<kCmdGroup>(*this);
    const kPrtSettingsDrawing* after = m_pPrintSettings.get();
    group->AddCommand(new kCmdPrintSettings(this, group->GetPathStack(), before, after, name));
    RunGroup(std::move(group), context);
}

void kDrawing::ApplySettingsChange(SettingsChangeRequest& request)
{
    auto group = std::make_unique<kCmdGroup>(*this);
    group->AddCommand(
        new kCmdSettingsChange(this, group->GetPathStack(), std::move(request.m_pSnapshot), "Settings Change"));
    RunGroup(std::move(group), request.m_pContext);
}
