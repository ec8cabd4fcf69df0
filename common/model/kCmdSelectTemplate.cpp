/*
 * Replaces the contents of the whole drawing with those of a template, undone and redone through
 * two full mementos. The first Do asks in a dialog, loads the source, assigns it to the root and
 * then records m_after. Later runs find m_after and restore it without asking again. After a
 * restore, the scale, the current layer and the zoom are set again, because they belong to the
 * view of the drawing just replaced.
 */
#include "kCmdSelectTemplate.h"

#include "kNewDrawingRequest.h"
#include "kDesktopShell.h"
#include "kDrawing.h"
#include "kTemplateLoader.h"
#include "common/application/FileServices.h"
#include "common/application/PathMacros.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "platform/services/MessageSink.h"
#include "common/application/CommandIds.h"

#include <numbers>

IMPLEMENT_DYNAMIC(kCmdSelectTemplate, kCmd)

namespace {

std::unique_ptr<kDrawing> LoadTemplate(kEnvironment& environment, const std::string& path)
{
    kTemplateLoader* loader = environment.Find<kTemplateLoader>();
    return loader ? loader->LoadTemplate(environment, path) : nullptr;
}

} // namespace

kCmdSelectTemplate::kCmdSelectTemplate(kDrawing* root, const kIndexPath& path, std::string name)
    : kCmd(root, path, std::move(name))
{
}

int kCmdSelectTemplate::Do(kIntContext& context)
{
    kDrawing* root = m_pRoot;
    if (!root)
        return 0;
    root->DiscardCaches();
    // Taken before the dialog opens, while the drawing still has its old contents, and kept for
    // later runs.
    if (!m_before)
        m_before = TakeMemento(*root, MementoKind::Full);
    if (m_after) {
        // The name is read before the restore, since the layers may be replaced by it.
        const std::string current = root->GetCurrentLayerName();
        RestoreMemento(*root, MementoKind::Full, m_after);
        AfterRestore(context, *root, current);
        return 1;
    }
    return ChooseTemplate(context, *root) ? 1 : 0;
}

bool kCmdSelectTemplate::ChooseTemplate(kIntContext& context, kDrawing& root)
{
    InteractionWindow* window = context.GetWindow();
    kNewDrawingRequest dlg(context.GetTemplateLists(), context.Environment(), window ? window->GetWnd() : nullptr);
    // Cancelling leaves before the root is touched, so the step fails with the drawing unchanged.
    if (dlg.DoModal() != IDOK)
        return false;

    const bool chosen = !dlg.GetTemplatePath().empty();
    std::unique_ptr<kDrawing> source;
    if (chosen) {
        source = LoadTemplate(root.Environment(), dlg.GetTemplatePath());
        // A chosen template that does not load fails the step; the default is tried only when no
        // path was chosen.
        if (source) {
            source->EnsureMeasurementLayer();
            source->ApplyLaneWidthOverride();
            source->SetTextSize(context.Environment().Settings().GetString("Fonts", "TextHeight", "18 in"), source->GetScale(),
                                context.Environment().Settings());
        }
    } else {
        if (kTemplateLists* lists = context.GetTemplateLists()) {
            const std::string path = ExpandPathMacros(lists->GetDefaultTemplate(), context.Environment().Settings().Profile());
            if (!path.empty() && FileExists(path))
                source = LoadTemplate(root.Environment(), path);
        }
        // Reached without a usable default template, so a built-in default drawing takes its
        // place.
        if (!source)
            source.reset(kDrawing::CreateDefault(root.Environment()));
        if (source)
            source->EnsureMeasurementLayer();
    }
    if (!source)
        return false;
    root.Assign(*source);
    source.reset();

    if (Sdc* dc = context.GetSdc())
        dc->SetScale(root.GetScale(), 1.0);
    DesktopShell(context.Environment()).SendToActiveFrameTree(kDesktopShell::kMsgSelectFirstDrawing, 0, 0);
    // The dialog gives degrees and the drawing turns by radians: 90 becomes about 1.571.
    if (chosen && dlg.GetRotation() != 0)
        root.RotateAboutCentre(dlg.GetRotation() * std::numbers::pi / 180.0);
    // Taken after the rotation, so that a redo brings back the turned drawing.
    m_after = TakeMemento(root, MementoKind::Full);
    context.PostMessage(kWmCommand, kCmdIdZoomToFit, 0);
    return true;
}

void kCmdSelectTemplate::AfterRestore(kIntContext& context, kDrawing& root, const std::string& layerName)
{
    if (Sdc* dc = context.GetSdc())
        dc->SetScale(root.GetScale(), 1.0);
    root.SetCurrentLayerByName(layerName, context);
    context.PostMessage(kWmCommand, kCmdIdZoomToFit, 0);
}

void kCmdSelectTemplate::Undo(kIntContext& context)
{
    kDrawing* root = m_pRoot;
    if (!root)
        return;
    root->DiscardCaches();
    // Do normally left this memento; otherwise the present state is kept here so that a redo has
    // something to restore.
    if (!m_after)
        m_after = TakeMemento(*root, MementoKind::Full);
    if (!m_before)
        return;
    const std::string current = root->GetCurrentLayerName();
    RestoreMemento(*root, MementoKind::Full, m_before);
    AfterRestore(context, *root, current);
}

bool kCmdSelectTemplate::UndoRestoresWhole() const
{
    return true;
}
