/*
 * Handles the icons of a symbol-set palette: a drag leads from the icon to its drawing in the
 * workbook, and from there to a palette command or to a copy of the drawing. FindSymbolDrawing
 * makes the first step, by place and then by name. StartIconDrag makes the second, reading the
 * drawing's symbol layer before it falls back to WriteDrawingDocument. The workbook may vanish at
 * any time, so it is looked up afresh through GetSymbolSet for each use.
 */
#include "kIconLayerEx.h"
#include "CCorvaneDoc.h"
#include "IconLayerInput.h"
#include "kCmdGroup.h"
#include "kDrawing.h"
#include "kWrkBk.h"
#include "common/application/OptionText.h"
#include "common/context/kIntContext.h"
#include "platform/base/CArchive.h"
#include "platform/base/CException.h"
#include "platform/base/CSharedFile.h"
#include <memory>
#include <new>

IMPLEMENT_SERIAL(kIconLayerEx, kLayer, 1)

namespace {

// The memory file of a dragged drawing grows in steps of this many bytes.
constexpr UINT kDragFileGrowBytes = 512;
constexpr const char* kLinePaint = "LPaint";

// A document of its own holding a copy of the drawing, as a drawing file in a new
// movable block; null when it cannot be written.
HGLOBAL WriteDrawingDocument(const kDrawing& drawing)
{
    try {
        auto workbook = std::make_unique<kWrkBk>();
        // A clone goes in, so tearing down the temporary document leaves the symbol set's own
        // drawing alone. The workbook is then released to the document.
        workbook->AddDrawing(static_cast<kDrawing*>(drawing.Clone()));
        CCorvaneDoc document(drawing.Environment(), workbook.release());
        CSharedFile file(GMEM_MOVEABLE | GMEM_SHARE, kDragFileGrowBytes);
        CArchive ar(&file, CArchive::store);
        document.Serialize(ar);
        // Closing flushes the archive's buffer into the file; detaching before that could lose the
        // end of the record.
        ar.Close();
        // Detach hands the block to the caller, so the file's destructor does not free it.
        return file.Detach();
    } catch (const CException&) {
        return nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

} // namespace

kIconLayerEx::kIconLayerEx() = default;

kIconLayerEx::kIconLayerEx(const std::string& name, kWrkBk* symbolSet)
    : kLayer(name), m_symbolSet(symbolSet ? symbolSet->GetHandle() : std::weak_ptr<kWrkBk>())
{
}

void kIconLayerEx::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << kVersion;
    } else {
        BYTE version = 0;
        ar >> version;
        // The record names no workbook, so a link held from before the read must not stay with the
        // newly read icons.
        m_symbolSet.reset();
    }
    kLayer::Serialize(ar);
}

kShape* kIconLayerEx::Clone() const
{
    return new kIconLayerEx(*this);
}

kWrkBk* kIconLayerEx::GetSymbolSet() const
{
    // The temporary shared pointer ends with this statement, so the result does not keep the
    // workbook alive. Ask again rather than store it.
    return m_symbolSet.lock().get();
}

void kIconLayerEx::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    IconLayerInput::OnMouseEvent(
        *this, event, group.Environment(), [this](kIntContext& context, kShape& icon) { StartIconDrag(context, icon); },
        [](kIntContext& context, kShape& icon) {
            std::string text;
            if (IconLayerInput::PatternCommandText(icon, text)) {
                context.m_strPrompt = text;
                return;
            }
            // A "SetPattern" icon that gave no pattern command stops here and does not become a
            // line paint command.
            if (icon.GetAttribute("Cmd") == "SetPattern" || icon.GetAttribute("DCMode") != kLinePaint)
                return;
            const std::string path = icon.GetAttribute("SymbSetPath");
            const std::string name = icon.GetAttribute("Name");
            // Path "Roads" and name "Fence" give "LPaint:Roads\Fence".
            if (!path.empty() && !name.empty())
                context.m_strPrompt = std::string(kLinePaint) + ":" + path + "\\" + name;
        });
}

int kIconLayerEx::DrawOverlayIfVisible(Sdc& dc, const SRect& clip)
{
    return IconLayerInput::DrawOverlay(*this, dc, &clip);
}

void kIconLayerEx::DrawOverlay(Sdc& dc)
{
    IconLayerInput::DrawOverlay(*this, dc, nullptr);
}

kDrawing* kIconLayerEx::FindSymbolDrawing(const kShape& icon) const
{
    kWrkBk* symbolSet = GetSymbolSet();
    if (!symbolSet)
        return nullptr;
    // The icon's place counted from the end names the drawing as long as every drawing
    // gave an icon; its name still finds it when one did not.
    const auto& icons = m_members.GetMembers();
    kDrawing* placed = nullptr;
    // Counts from the tail: of three icons the last has k 0 and maps to drawing 0, the first has k
    // 2 and maps to drawing 2.
    int k = 0;
    for (auto it = icons.rbegin(); it != icons.rend(); ++it, ++k) {
        if ((*it)->GetId() == icon.GetId()) {
            placed = symbolSet->GetDrawingAt(k);
            break;
        }
    }
    const std::string name = icon.GetAttribute("Name");
    // If drawing 1 of three gave no icon, the icon of drawing 2 sits at k 1; the names then differ
    // and the search by name below finds the right one.
    if (name.empty() || (placed && placed->GetName() == name))
        return placed;
    return symbolSet->FindDrawing(name);
}

void kIconLayerEx::StartIconDrag(kIntContext& context, kShape& icon)
{
    kDrawing* drawing = FindSymbolDrawing(icon);
    if (!drawing)
        return;
    // Stays empty when the drawing has no symbol layer; no command is found then and the drawing
    // itself is dragged.
    std::string globals;
    if (kLayer* symbol = drawing->FindLayer(kSymbolName))
        symbol->GetSymbolText(globals);
    const std::string cmd = GetOptionValue(globals, "Cmd", "");
    if (!cmd.empty()) {
        IconLayerInput::RequestToolDrag(context, cmd, GetOptionValue(globals, "SubCmd", ""),
                                        GetOptionValue(globals, "DragCursor", ""), icon.GetAttribute("S1"),
                                        icon.GetAttribute("S2"));
        return;
    }
    IconLayerInput::RequestDrawingDrag(context, WriteDrawingDocument(*drawing));
}

int kIconLayerEx::GetToolMsgAt(const SPoint& point, std::string& text) const
{
    // The first icon hit decides, even with an empty message; later icons under the point are not
    // asked. Without a hit, text is left untouched.
    for (const auto& icon : m_members.GetMembers()) {
        if (icon->HitTest(point, 0.0)) {
            text = icon->GetAttribute("ToolMsg");
            return text.empty() ? 0 : 1;
        }
    }
    return 0;
}
