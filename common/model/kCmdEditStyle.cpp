/*
 * Runs a modal property sheet on a preview drawing and carries the edited style over to the target
 * only on OK. The first Do saves the before state, shows the sheet and, once accepted, saves the
 * after state; a later Do finds that memento and replays it without a dialog. Undo goes back to
 * the before state. Next to the target's own memento, the Passed entries keep the state of layers
 * that pushing a style down to the children may touch.
 */
#include "kCmdEditStyle.h"

#include "CAnnotationPage.h"
#include "CBorderStylePage.h"
#include "CInteriorStylePage.h"
#include "common/application/kEnvironment.h"
#include "common/model/StylePropertySheet.h"
#include "CTextStylePage.h"
#include "kDrawing.h"
#include "kLayer.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"
#include "common/figures/closedFigure.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/styles/ksText.h"
#include "platform/services/MessageSink.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(kCmdEditStyle, kCmd)

namespace {

// Caption strings of the border page.
enum : UINT { kCaptionLine = 31, kCaptionBorder = 37, kCaptionStripes = 38, kCaptionStripe = 50 };

// The closed-figure square the pages show a drawing's or a layer's style on; null when
// no closed-figure shape can be made.
kShape* MakePreviewSquare(const kEnvironment& environment)
{
    closedFigure* figure = closedFigure::MakeRectangle(SRect(0, kCmdEditStyle::kPreviewSide, kCmdEditStyle::kPreviewSide, 0));
    if (!figure)
        return nullptr;
    FigureShapeFactory* factory = environment.Find<FigureShapeFactory>();
    // Without a factory nothing takes the new figure over, so it has to be freed here.
    if (!factory) {
        delete figure;
        return nullptr;
    }
    return static_cast<kShape*>(factory->MakeClosedFigureShape(figure, closedFigure::kPropertyBarId));
}

// A "Layer1" with a copy of the chain, added to the preview drawing.
kLayer* AddPreviewLayer(kDrawing& preview, const kStyleHead& chain)
{
    auto* layer = new kLayer("Layer1");
    layer->GetStyle().CopyFrom(chain);
    preview.AddLayer(layer);
    return layer;
}

// Appends the shape unselected after it took the preview drawing's unset values; its id.
int AppendMerged(kLayer& layer, kShape* shape, const kDrawing& preview)
{
    // Lets callers pass the result of MakePreviewSquare or Clone unchecked; 0 then stands in for
    // the id.
    if (!shape)
        return 0;
    shape->GetStyle().MergeFrom(preview.GetStyle());
    return layer.AddShape(shape, false);
}

bool ContainsId(const std::vector<UINT>& ids, UINT id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

} // namespace

kCmdEditStyle::kCmdEditStyle(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                             std::string name)
    : kCmdEditStyle(root, path, std::move(title), std::move(pageIds), std::move(name), MementoKind::Style)
{
}

kCmdEditStyle::kCmdEditStyle(kDrawing* root, const kIndexPath& path, std::string title, std::vector<UINT> pageIds,
                             std::string name, MementoKind kind)
    : kCmd(root, path, std::move(name)), m_strTitle(std::move(title)), m_pageIds(std::move(pageIds)), m_kind(kind)
{
}

void kCmdEditStyle::AfterAccept(kShape&, kShape&) {}

std::vector<kCmdEditStyle::Passed> kCmdEditStyle::TakePassed(kShape& target)
{
    // The drawing gives one entry for each layer, with style and member geometry. A single layer
    // gives one entry without a style, since the command's own memento of that layer already holds
    // it. Any other shape gives an empty list.
    std::vector<Passed> states;
    if (m_pRoot && &target == m_pRoot) {
        for (kLayer* layer : m_pRoot->GetLayers()) {
            Passed state;
            state.layerId = layer->GetId();
            state.style = TakeMemento(*layer, MementoKind::Style);
            state.members = TakeMemento(*layer, MementoKind::Geometry);
            states.push_back(std::move(state));
        }
    } else if (target.IsLayer()) {
        Passed state;
        state.layerId = target.GetId();
        state.members = TakeMemento(target, MementoKind::Geometry);
        states.push_back(std::move(state));
    }
    return states;
}

void kCmdEditStyle::RestorePassed(kShape& target, const std::vector<Passed>& states)
{
    for (const Passed& state : states) {
        kShape* layer = &target;
        // Entries of the drawing are matched by layer id, not by order, and one whose layer is no
        // longer found is skipped. For a layer as target, the single entry belongs to the target
        // itself.
        if (m_pRoot && &target == m_pRoot)
            layer = m_pRoot->FindLayerById(state.layerId);
        if (!layer)
            continue;
        layer->DiscardCaches();
        // The style is null in the entry of a single layer, and restoring it then changes nothing.
        RestoreMemento(*layer, MementoKind::Style, state.style);
        RestoreMemento(*layer, MementoKind::Geometry, state.members);
    }
}

int kCmdEditStyle::Do(kIntContext& context)
{
    kShape* target = FindTarget();
    if (!target)
        return 0;
    if (m_after) {
        InvalidateShape(*target, context);
        target->DiscardCaches();
        RestoreMemento(*target, m_kind, m_after);
        // The order matters: the push spreads the style just restored, and RestorePassed then
        // overwrites what the push did to the layers with the states saved for them.
        target->PushStyleToChildren();
        RestorePassed(*target, m_passedAfter);
        InvalidateShape(*target, context);
        return 1;
    }
    if (!m_pRoot)
        return 0;
    return RunSheet(context, *target);
}

int kCmdEditStyle::RunSheet(kIntContext& context, kShape& target)
{
    const double textZoom = context.GetSdc() ? context.GetSdc()->m_dTextZoom : 1.0;
    // Taken before the sheet opens; without it the edit could not be undone, so the command fails
    // before showing anything.
    m_before = TakeMemento(target, m_kind);
    if (!m_before)
        return 0;
    m_passedBefore = TakePassed(target);
    target.DiscardCaches();

    // The pages edit a copy; the target changes only on OK.
    auto preview = std::make_unique<kDrawing>("Drawing1", m_pRoot->GetScale(), m_pRoot->Environment());
    // Has to come before shapes are appended, because AppendMerged fills their unset values from
    // this style.
    preview->GetStyle().CopyFrom(m_pRoot->GetStyle());
    kIndexPath previewPath;
    kShape* firstLevel = FindFirst();
    kLayer* realLayer = firstLevel ? firstLevel->AsLayer() : nullptr;
    // The three cases decide what the pages edit. For the drawing previewPath stays empty and
    // names the preview drawing itself; for a layer it holds the preview layer's id; for a shape
    // it holds that id and the clone's. A target at {3, 7, 9} also gets a path of two elements, as
    // its clone goes straight into a layer styled like layer 3. The ids are the preview's own, so
    // they may differ from the real ones.
    if (&target == m_pRoot) {
        if (kLayer* layer = preview->AddLayerByName("Layer1"))
            AppendMerged(*layer, MakePreviewSquare(m_pRoot->Environment()), *preview);
    } else if (m_path.size() == 1 && realLayer && &target == realLayer) {
        kLayer* layer = AddPreviewLayer(*preview, realLayer->GetStyle());
        AppendMerged(*layer, MakePreviewSquare(m_pRoot->Environment()), *preview);
        previewPath.push_back(static_cast<DWORD>(layer->GetId()));
    } else if (realLayer) {
        kLayer* layer = AddPreviewLayer(*preview, realLayer->GetStyle());
        const int cloneId = AppendMerged(*layer, target.Clone(), *preview);
        previewPath.push_back(static_cast<DWORD>(layer->GetId()));
        previewPath.push_back(static_cast<DWORD>(cloneId));
    }

    auto sheet = std::make_unique<StylePropertySheet>(m_pRoot->Environment(), m_strTitle);
    std::vector<std::unique_ptr<StylePage>> pages;
    kDrawing* drawing = preview.get();
    for (UINT id : m_pageIds) {
        switch (id) {
        case kInteriorPage:
            pages.push_back(std::make_unique<CInteriorStylePage>(drawing, previewPath, textZoom));
            break;
        case kBorderPage: {
            UINT caption = kCaptionLine;
            if (IsOfClassNamed(target, "kCfWrap"))
                caption = kCaptionBorder;
            else if (IsOfClassNamed(target, "kStrt"))
                caption = kCaptionStripes;
            else if (IsOfClassNamed(target, "kFrStrp"))
                caption = kCaptionStripe;
            pages.push_back(std::make_unique<CBorderStylePage>(drawing, previewPath, caption, textZoom));
            break;
        }
        case kTextPage:
            pages.push_back(std::make_unique<CTextStylePage>(drawing, previewPath, textZoom));
            break;
        case kAnnotationPage:
            pages.push_back(std::make_unique<CAnnotationPage>(drawing, previewPath));
            break;
        default:
            break;
        }
        // An id the switch does not know makes no page, and back() is then still the page before
        // it. With the interior page followed by an unknown id, the comparison fails and the
        // interior page is not added twice.
        if (!pages.empty() && pages.back()->GetDialogId() == id)
            sheet->AddPage(pages.back().get());
    }
    // The annotation page also comes unasked, when the setting is nonzero or the drawing has the
    // symbol layer, but not when the list already names it, which would show it twice.
    if (!ContainsId(m_pageIds, kAnnotationPage) &&
        (context.Environment().Settings().GetInt("ShapeProperties", "Annotation", 0) != 0 || m_pRoot->HasLayer(kLayer::kSymbolName))) {
        pages.push_back(std::make_unique<CAnnotationPage>(drawing, previewPath));
        sheet->AddPage(pages.back().get());
    }

    int result = 0;
    // With any other answer the target keeps its style, m_after stays null and the result is 0.
    if (sheet->DoModal() == IDOK) {
        InvalidateShape(target, context);
        // An empty path gives the preview drawing itself, so this one lookup serves the drawing, a
        // layer and a shape alike.
        kShape* edited = preview->FindByPath(previewPath, 0, static_cast<int>(previewPath.size()));
        if (edited) {
            target.GetStyle().CopyFrom(edited->GetStyle());
            // A text of blanks only is no text: the box loses its text style.
            if (&target != m_pRoot && !target.IsLayer()) {
                if (const ksText* text = target.GetStyle().FindText()) {
                    std::string value;
                    text->GetText(value);
                    // Works on a local copy, so "a b" keeps its space in the shape. Only the space
                    // character counts as blank: a text holding a tab or a line break keeps its
                    // text style.
                    value.erase(std::remove(value.begin(), value.end(), ' '), value.end());
                    if (value.empty())
                        target.GetStyle().RemoveText();
                }
            }
        }
        target.PushStyleToChildren();
        InvalidateShape(target, context);
        if (edited)
            AfterAccept(target, *edited);
        // Taken after every change of OK, so that a redo gives all of them back.
        m_after = TakeMemento(target, m_kind);
        m_passedAfter = TakePassed(target);
        result = 1;
    }

    // Pages go last first, then the preview drawing and the sheet.
    while (!pages.empty())
        pages.pop_back();
    // The pages were built with a bare pointer to this drawing, so it has to outlive them.
    preview.reset();
    sheet.reset();
    return result;
}

void kCmdEditStyle::Undo(kIntContext& context)
{
    UndoToBefore(context, m_kind, m_before, m_after, [this](kShape& target) {
        // The before memento is already back when this hook runs, so the push spreads the old
        // style; the saved layer states go on top of it last, as in a redo.
        target.PushStyleToChildren();
        RestorePassed(target, m_passedBefore);
    });
}

bool kCmdEditStyle::UndoRestoresWhole() const
{
    return true;
}
