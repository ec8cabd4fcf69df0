// What a shape does with input when its class does not override it: the named verbs of
// the property bars, the menu commands, the keys, the right-button property sheet,
// creation and dragging. Every change becomes an undoable command in the current group,
// named by the group's drawing and path stack (which names this shape). Only the named
// verbs change the style chain at once, after taking a memento for their command.
#include "kCmdAddShape.h"
#include "kCmdBringToFront.h"
#include "kCmdDelete.h"
#include "kCmdDrag.h"
#include "kCmdEditStyle.h"
#include "kCmdEditText.h"
#include "kCmdGroup.h"
#include "kCmdMorphShape.h"
#include "kCmdOffset.h"
#include "kCmdRecord.h"
#include "kCmdRotate.h"
#include "kCmdSendToBack.h"
#include "kCmdTransform.h"
#include "kDrawing.h"
#include "kFontCommand.h"
#include "kLayer.h"
#include "kShape.h"
#include "common/application/CommandIds.h"
#include "common/application/KeyState.h"
#include "common/application/VirtualKeys.h"
#include "common/application/kTemplateLists.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksText.h"
#include "platform/services/StringTable.h"
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Degrees to radians as the menu commands and keys turn.
constexpr double kRadiansPerDegree = 0.017453293;
// Ctrl+Left and Ctrl+Right turn by this many degrees.
constexpr double kKeyRotationDegrees = 2.0;
// A shape dragged out smaller than this many device units both ways is dropped.
constexpr long long kMinCreateDeviceUnits = 10;

// The property sheet of a shape.
constexpr const char* kShapeSheetTitle = "Shape Properties";
constexpr const char* kEditStyleName = "Edit Style";

// --- named verbs -----------------------------------------------------------------------

enum class Verb { LineColor, LinePattern, FillColor, LineWidth, Font, SetText, TextAlign, TextConstraints, TextColor };

struct VerbEntry {
    const char* verb;
    Verb kind;
    // The string-table id of the undo name.
    UINT nameId;
};

constexpr VerbEntry kVerbs[] = {
    {"LINECOLOR", Verb::LineColor, 29},
    {"LINEPATTERN", Verb::LinePattern, 30},
    {"FILLCOLOR", Verb::FillColor, 42},
    {"LINEWIDTH", Verb::LineWidth, 43},
    {"FONT", Verb::Font, 58},
    {"SETTEXT", Verb::SetText, 60},
    {"TEXTALIGN", Verb::TextAlign, 59},
    {"TEXTCONSTRAINTS", Verb::TextConstraints, 96},
    {"TEXTCOLOR", Verb::TextColor, 29},
};

const VerbEntry* FindVerb(const std::string& verb)
{
    for (const VerbEntry& entry : kVerbs) {
        if (verb == entry.verb)
            return &entry;
    }
    return nullptr;
}

// The shape's bounds with handles in the window are repainted.
void InvalidateWithHandles(kShape& shape, kIntContext* context)
{
    Sdc* dc = context ? context->GetSdc() : nullptr;
    if (!dc)
        return;
    SRect bounds;
    shape.GetBoundsWithHandles(bounds, *dc, true);
    context->Invalidate(bounds);
}

// The chain's text style, or a new one with the font and alignments in effect at the
// shape's path inserted; null when the path's style cannot be had.
ksText* TextStyleFor(kShape& shape, kCmdGroup& group)
{
    kStyleHead& chain = shape.GetStyle();
    if (ksText* text = chain.FindText())
        return text;
    kDrawing* drawing = group.GetDrawing();
    if (!drawing)
        return nullptr;
    std::unique_ptr<ksText> effective = drawing->GetPathTextStyle(group.GetPathStack());
    BYTE hAlign = Sdc::kAlignLeft;
    BYTE vAlign = Sdc::kAlignTop;
    effective->GetHAlign(hAlign);
    effective->GetVAlign(vAlign);
    return chain.GetOrAddText(effective->Font(), hAlign, vAlign);
}

// Makes the verb's change to the chain.
void ApplyVerb(kShape& shape, Verb kind, const kCmdRecord& record, kCmdGroup& group)
{
    kStyleHead& chain = shape.GetStyle();
    switch (kind) {
    case Verb::LineColor:
        chain.SetLineColor(static_cast<COLORREF>(record.m_nValue1));
        return;
    case Verb::LinePattern:
        chain.SetLinePattern(static_cast<short>(record.m_nValue1));
        return;
    case Verb::FillColor:
        if (record.m_nValue1 == -1)
            chain.SetNoFill();
        else
            chain.SetFill(static_cast<COLORREF>(record.m_nValue1), record.m_nValue2);
        return;
    case Verb::LineWidth:
        chain.SetLineWidth(static_cast<WORD>(record.m_nValue1));
        return;
    default:
        break;
    }

    const int hAlign = record.m_nValue1 & 0xFF;
    const int vAlign = record.m_nValue2 & 0xFF;
    ksText* text = kind == Verb::Font ? chain.GetOrAddText(*record.m_font, hAlign, vAlign) : TextStyleFor(shape, group);
    if (!text)
        return;
    switch (kind) {
    case Verb::Font:
        text->SetHAlign(hAlign);
        text->SetVAlign(vAlign);
        text->SetFont(*record.m_font);
        break;
    case Verb::SetText:
        text->SetText(record.m_strArg2);
        break;
    case Verb::TextAlign:
        // Any other first argument changes nothing; the step is still recorded.
        if (record.m_strArg1 == "HORZ")
            text->SetHAlign(record.m_nValue1);
        else if (record.m_strArg1 == "VERT")
            text->SetVAlign(record.m_nValue1);
        break;
    case Verb::TextConstraints:
        text->SetConstraints(record.m_nValue1);
        break;
    case Verb::TextColor:
        text->SetTextColor(static_cast<COLORREF>(record.m_nValue1));
        break;
    default:
        break;
    }
}

// The verbs a shape sends itself, so that they become steps like a property bar's.
void SendText(kShape& shape, kCmdGroup& group, kIntContext* context, const std::string& text)
{
    kCmdRecord record(context, "SETTEXT");
    record.m_strArg2 = text;
    shape.ExecuteCommand(record, group);
}

void SendHorizontalAlign(kShape& shape, kCmdGroup& group, kIntContext* context, int align)
{
    kCmdRecord record(context, "TEXTALIGN");
    record.m_strArg1 = "HORZ";
    record.m_nValue1 = align;
    shape.ExecuteCommand(record, group);
}

// --- keys --------------------------------------------------------------------------------

// The font in effect at the shape's path with one property switched, sent as "FONT" with
// the alignments in effect.
void SendFontToggle(kShape& shape, kCmdGroup& group, kIntContext* context, kFontToggle toggle)
{
    kDrawing* drawing = group.GetDrawing();
    if (!drawing)
        return;
    kCmdRecord record =
        MakeFontCommand(*drawing, group.GetPathStack(), context, [toggle](kFontRec& font) { ToggleFont(font, toggle); });
    shape.ExecuteCommand(record, group);
}

// The UTF-8 form of a typed character; empty for a value that is no character.
std::string EncodeCharacter(UINT code)
{
    std::string out;
    if (code >= 0xD800 && code <= 0xDFFF)
        return out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x110000) {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The text less its last character (a whole UTF-8 sequence).
std::string WithoutLastCharacter(const std::string& text)
{
    size_t end = text.size();
    if (end == 0)
        return text;
    --end;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

// The arrow-key step: whole device pixels in logical units, times the repeat count,
// kept within the int range.
int ArrowStep(const Sdc& dc, UINT repeat)
{
    const double perPixel = std::ceil(dc.m_dLogUnitsPerPixel);
    const double step = perPixel * static_cast<double>(repeat);
    if (!(step < 2147483647.0))
        return step > 0 ? 2147483647 : 0;
    return static_cast<int>(step);
}

} // namespace

// --- named verbs ---------------------------------------------------------------------------

void kShape::ExecuteCommand(kCmdRecord& record, kCmdGroup& group)
{
    const VerbEntry* entry = FindVerb(record.m_strVerb);
    if (!entry)
        return;
    // "FONT" without a font record has nothing to set.
    if (entry->kind == Verb::Font && !record.m_font)
        return;
    const std::string name = LoadString(entry->nameId);
    // Without a memento the change could not be taken back: it is not made.
    HGLOBAL before = SaveState();
    if (!before)
        return;
    InvalidateWithHandles(*this, record.m_pContext);
    ApplyVerb(*this, entry->kind, record, group);
    if (entry->kind == Verb::Font)
        InvalidateWithHandles(*this, record.m_pContext);
    group.AddCommand(new kCmdMorphShape(group.GetDrawing(), group.GetPathStack(), before, name));
}

// --- menu commands -------------------------------------------------------------------------

namespace {

// The selection bounds of the layer at the bottom of the path stack.
bool LayerSelectionBounds(kCmdGroup& group, SRect& bounds)
{
    kLayer* layer = group.GetFirstTarget();
    return layer && layer->GetSelectionBounds(bounds) != 0;
}

} // namespace

void kShape::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    kDrawing* root = group.GetDrawing();
    const kIndexPath& path = group.GetPathStack();
    const DWORD id = event.m_nId;
    switch (id) {
    case kCmdIdDelete:
    case kCmdIdCut:
        group.AddCommand(new kCmdDelete(root, path, "Delete Shape"));
        return;
    case kCmdIdBringToFront:
        group.AddCommand(new kCmdBringToFront(root, path, "Bring to Front"));
        return;
    case kCmdIdSendToBack:
        group.AddCommand(new kCmdSendToBack(root, path, "Send to Back"));
        return;
    case kCmdIdProperties:
        group.AddCommand(new kCmdEditStyle(root, path, kShapeSheetTitle,
                                           {kCmdEditStyle::kInteriorPage, kCmdEditStyle::kBorderPage,
                                            kCmdEditStyle::kTextPage},
                                           kEditStyleName));
        return;
    case kCmdIdEditText:
        group.AddCommand(new kCmdEditText(root, path, "Edit Text"));
        return;
    case kCmdIdAlignLeft:
    case kCmdIdAlignRight:
    case kCmdIdAlignTop:
    case kCmdIdAlignBottom: {
        SRect selection;
        if (!LayerSelectionBounds(group, selection))
            return;
        SRect own;
        GetBounds(own);
        SSize offset;
        const char* name = "";
        auto difference = [](int to, int from) { return SaturateToInt(static_cast<long long>(to) - from); };
        if (id == kCmdIdAlignLeft) {
            offset = SSize(difference(selection.left, own.left), 0);
            name = "Align Left";
        } else if (id == kCmdIdAlignRight) {
            offset = SSize(difference(selection.right, own.right), 0);
            name = "Align Right";
        } else if (id == kCmdIdAlignTop) {
            offset = SSize(0, difference(selection.top, own.top));
            name = "Align Top";
        } else {
            offset = SSize(0, difference(selection.bottom, own.bottom));
            name = "Align Bottom";
        }
        group.AddCommand(new kCmdOffset(root, path, offset, name));
        return;
    }
    case kCmdIdFlipHorizontal:
    case kCmdIdFlipVertical: {
        SRect selection;
        if (!LayerSelectionBounds(group, selection))
            return;
        const SPoint centre = selection.Center();
        if (id == kCmdIdFlipHorizontal) {
            const Matrix mirror = MirrorMatrix(SPoint(centre.x, selection.top), SPoint(centre.x, selection.bottom));
            group.AddCommand(new kCmdTransform(root, path, mirror, "Flip Horizontal"));
        } else {
            const Matrix mirror = HorizontalMirrorMatrix(selection.left, selection.right, centre.y);
            group.AddCommand(new kCmdTransform(root, path, mirror, "Flip Vertical"));
        }
        return;
    }
    case kCmdIdPaste: {
        // A shape just read from the clipboard adds itself; one that is already a member
        // at its path must not be handed to a second owner.
        if (root && !path.empty() && root->FindByPath(path, 0, static_cast<int>(path.size())) == this)
            return;
        group.AddCommand(new kCmdAddShape(root, path, this, 1, 0, ""));
        return;
    }
    default:
        break;
    }
    if (id >= kCmdIdRotateFirst && id <= kCmdIdRotateLast) {
        SPoint centre = Centre();
        SRect selection;
        if (LayerSelectionBounds(group, selection)) {
            SRect own;
            GetBounds(own);
            if (selection != own)
                centre = selection.Center();
        }
        const double angle = RotationCommandDegrees(id) * kRadiansPerDegree;
        group.AddCommand(new kCmdRotate(root, path, angle, centre, "Rotate Shape"));
    }
}

// --- keys --------------------------------------------------------------------------------

void kShape::OnKey(kKeyEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    kDrawing* root = group.GetDrawing();
    const kIndexPath& path = group.GetPathStack();

    if (event.m_nKind == kKeyEvent::kCharacter) {
        const std::string current = GetText();
        if (!current.empty() && current == GetAttribute("SymbolText"))
            return;
        const std::string typed =
            event.m_nCode == VK_BACK ? WithoutLastCharacter(current) : current + EncodeCharacter(event.m_nCode);
        if (typed != current)
            SendText(*this, group, context, typed);
        return;
    }
    if (event.m_nKind != kKeyEvent::kKeyDown)
        return;

    if (IsCtrlKeyDown()) {
        switch (event.m_nCode) {
        case VK_LEFT:
        case VK_RIGHT: {
            const double degrees = event.m_nCode == VK_LEFT ? kKeyRotationDegrees : -kKeyRotationDegrees;
            group.AddCommand(new kCmdRotate(root, path, degrees * kRadiansPerDegree, Centre(), "Rotate Shape"));
            return;
        }
        case 'B':
            SendFontToggle(*this, group, context, kFontToggle::Bold);
            return;
        case 'I':
            SendFontToggle(*this, group, context, kFontToggle::Italic);
            return;
        case 'U':
            SendFontToggle(*this, group, context, kFontToggle::Underline);
            return;
        case 'L':
            SendHorizontalAlign(*this, group, context, Sdc::kAlignLeft);
            return;
        case 'E':
            SendHorizontalAlign(*this, group, context, Sdc::kAlignCentre);
            return;
        case 'R':
            SendHorizontalAlign(*this, group, context, Sdc::kAlignRight);
            return;
        default:
            return;
        }
    }

    switch (event.m_nCode) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: {
        Sdc* dc = context ? context->GetSdc() : nullptr;
        if (!dc)
            return;
        const int s = ArrowStep(*dc, event.m_nRepeat);
        SSize offset;
        if (event.m_nCode == VK_LEFT)
            offset = SSize(-s, 0);
        else if (event.m_nCode == VK_RIGHT)
            offset = SSize(s, 0);
        else if (event.m_nCode == VK_UP)
            offset = SSize(0, s);
        else
            offset = SSize(0, -s);
        group.AddCommand(new kCmdOffset(root, path, offset, "Move Shape"));
        return;
    }
    case VK_DELETE:
        group.AddCommand(new kCmdDelete(root, path, "Delete Shape"));
        return;
    case VK_F5: {
        const std::string classKey = GetAttribute("Class");
        kTemplateLists* lists = context ? context->GetTemplateLists() : nullptr;
        if (classKey.empty() || !lists)
            return;
        const std::string next = lists->GetNextName(classKey, GetText());
        if (!next.empty())
            SendText(*this, group, context, next);
        return;
    }
    default:
        return;
    }
}

// --- mouse -------------------------------------------------------------------------------

void kShape::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode != kMouseEvent::kRightUp)
        return;
    group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), kShapeSheetTitle,
                                       {kCmdEditStyle::kBorderPage, kCmdEditStyle::kInteriorPage,
                                        kCmdEditStyle::kTextPage},
                                       kEditStyleName));
}

// --- creating and dragging -----------------------------------------------------------------

bool kShape::FinishCreate(kIntContext& context, kCmdGroup& group)
{
    SRect bounds;
    GetBounds(bounds);
    if (Sdc* dc = context.GetSdc())
        dc->LPtoDPRect(bounds);
    const long long width = static_cast<long long>(bounds.right) - bounds.left;
    const long long height = std::llabs(static_cast<long long>(bounds.top) - bounds.bottom);
    if (width < kMinCreateDeviceUnits && height < kMinCreateDeviceUnits)
        return false;
    // The placeholder becomes the new member's id when the step runs.
    group.PushPath(0);
    group.AddCommand(new kCmdAddShape(group.GetDrawing(), group.GetPathStack(), this, 1, 1, ""));
    group.PopPath();
    return true;
}

void kShape::EndDrag(kMouseEvent& event, kCmdGroup& group)
{
    kIntContext* context = event.m_pContext;
    Sdc* dc = context ? context->GetSdc() : nullptr;
    if (dc)
        DrawDragImage(*dc);
    ksDragTracker* tracker = m_style.FindDragTracker();
    if (!tracker)
        return;
    if (context)
        context->Invalidate(tracker->m_dragRect);
    HGLOBAL before = tracker->TakeMemento();
    group.AddCommand(
        new kCmdDrag(group.GetDrawing(), group.GetPathStack(), before, "Drag Shape", tracker->TakeWholeMemento()));
    m_style.RemoveDragTracker();
}
