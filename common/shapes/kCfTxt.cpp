/*
 * Implements a text box: a wrapped rectangle with neither fill nor border, whose text sits in its
 * style chain. CreateStep takes the frame from the mouse drag, or gives a default one for a mere
 * click. FinishCreate then puts the box into its layer for the time of typing, takes it out again
 * and, if a text was confirmed, adds it through a command in the group. When m_nFitToText is set,
 * Draw first resizes the frame to the text.
 */
#include "kCfTxt.h"
#include "ShapeSteps.h"
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/context/Sdc.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kMouseEvent.h"
#include "common/figures/cfRect.h"
#include "common/geometry/ArchiveVersion.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdEditStyle.h"
#include "common/model/kCmdEditText.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/model/kShapeList.h"
#include "common/styles/kStyleScope.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"
#include <cstdlib>

IMPLEMENT_SERIAL(kCfTxt, kCfWrap, 1)

namespace {

constexpr int kMinCreateDeviceUnits = 10;
// The frame shows while the text is typed.
constexpr COLORREF kTypingFrame = 0x808080;

// Neither fill nor border.
void Invisible(kStyleHead& style)
{
    style.SetNoFill();
    style.SetLineColor(kNoColor);
}

} // namespace

kCfTxt::kCfTxt()
{
    Invisible(m_style);
}

kCfTxt::kCfTxt(const SPoint& centre, int width, int height) : kCfWrap(centre, width, height)
{
    Invisible(m_style);
}

kCfTxt::kCfTxt(const SRect& rect) : kCfWrap(rect)
{
    Invisible(m_style);
}

kCfTxt::kCfTxt(const ksText& text, const SRect& rect, double angle) : kCfWrap(rect)
{
    Invisible(m_style);
    m_style.GetOrAddTextCopy(text);
    if (angle != 0.0) {
        // The layout is dropped before the figure turns, as it belongs to the frame at its old
        // angle.
        DropTextLayout();
        m_pFigure->RotateAboutCentre(angle);
    }
}

void kCfTxt::Serialize(CArchive& ar)
{
    const BYTE version = ArchiveVersion(ar, kVersion);
    // The flag lies between the version byte and the base record, so it has to be read before
    // kCfWrap::Serialize. Records before version 2 lack it and get 0, a frame that keeps its size.
    if (ar.IsStoring())
        ar << m_nFitToText;
    else if (version >= 2)
        ar >> m_nFitToText;
    else
        m_nFitToText = 0;
    kCfWrap::Serialize(ar);
}

bool kCfTxt::GetHintText(std::string& text)
{
    text = LoadString(kHintId);
    return true;
}

HCURSOR kCfTxt::CreateCursor()
{
    return LoadResourceCursor(kCursorId);
}

void kCfTxt::OnMouseEvent(kMouseEvent& event, kCmdGroup& group)
{
    if (event.m_nCode == kMouseEvent::kRightUp) {
        if (event.m_pContext)
            event.m_pContext->RequestPopupMenu(kMenuId, event.m_point);
        return;
    }
    kCfWrap::OnMouseEvent(event, group);
}

void kCfTxt::OnCommand(kCommandEvent& event, kCmdGroup& group)
{
    if (event.m_nId != kCmdIdProperties) {
        kCfWrap::OnCommand(event, group);
        return;
    }
    group.AddCommand(new kCmdEditStyle(group.GetDrawing(), group.GetPathStack(), "Text Properties",
                                       {kCmdEditStyle::kTextPage, kCmdEditStyle::kBorderPage,
                                        kCmdEditStyle::kInteriorPage},
                                       "Edit Style"));
}

int kCfTxt::CreateStep(kMouseEvent& event)
{
    const int result = kCfWrap::CreateStep(event);
    Sdc* dc = event.m_pContext ? event.m_pContext->GetSdc() : nullptr;
    if (result != kCreateDone || !dc)
        return result;
    SRect bounds;
    GetBounds(bounds);
    // Measured in device units, so that a slip of the mouse counts the same at each zoom.
    dc->LPtoDPRect(bounds);
    // Both sides have to be under 10: a drag of 200 x 3 keeps its frame. The absolute values allow
    // for an axis that runs the other way, and 64 bits keep the differences from overflowing.
    if (std::llabs(static_cast<long long>(bounds.right) - bounds.left) < kMinCreateDeviceUnits &&
        std::llabs(static_cast<long long>(bounds.top) - bounds.bottom) < kMinCreateDeviceUnits) {
        const kScale& scale = dc->m_scale;
        const int inch = scale.PaperToLogical(PaperUnitRatio(kPaperInch, scale.m_nPaperUnit));
        // A box of 1.5 by 0.5 inches on paper, centred on the click. Multiplying before dividing
        // keeps the half: an inch of 25 units gives 37, not 25.
        SetFigure(new cfRect(event.m_anchor, 3 * inch / 2, inch / 2, 0.0));
    }
    return result;
}

bool kCfTxt::FinishCreate(kIntContext& context, kCmdGroup& group)
{
    kDrawing* drawing = group.GetDrawing();
    const kIndexPath layerPath = group.GetPathStack();
    kShape* layer = drawing ? drawing->FindByPath(layerPath, 0, int(layerPath.size())) : nullptr;
    kShapeList* members = layer ? layer->MemberList() : nullptr;
    // Noted before the insertion takes an id.
    const int nextId = members ? members->GetNextId() : 0;
    group.PushPath(0);
    // This command is run and undone here and not given to the group, so the typing leaves no step
    // in the history.
    kCmdAddShape insert(drawing, group.GetPathStack(), this, 1, 1, "");
    group.PopPath();
    bool keep = false;
    if (insert.Do(context)) {
        // Compared again after the undo: the counter goes back only if it still stands here, so an
        // id taken meanwhile is not handed out twice.
        const int nextWhileTyping = members ? members->GetNextId() : 0;
        m_style.SetLineColor(kTypingFrame);
        // The path needs the shape's id in its layer, so it is built after the insertion.
        group.PushPath(static_cast<DWORD>(GetId()));
        kCmdEditText edit(drawing, group.GetPathStack(), "Edit Text");
        group.PopPath();
        const bool confirmed = edit.Do(context) != 0;
        // A text of nothing but spaces counts as empty, and the box is not kept.
        keep = confirmed && !RemoveChar(GetText(), ' ').empty();
        m_style.SetLineColor(kNoColor);
        insert.Undo(context);
        // The box stood in the layer only while its text was typed, outside the history:
        // the id it took there is given back, so that a cancelled box leaves the layer as
        // it was and the step's undo gives back the counter from before the click.
        if (members && members->GetNextId() == nextWhileTyping)
            members->SetNextId(nextId);
    }
    // The shape must outlast this local command: it goes into the new one below, or stays out of
    // the drawing when false is returned.
    insert.ReleaseShape();
    if (!keep)
        return false;
    group.PushPath(0);
    group.AddCommand(new kCmdAddShape(drawing, group.GetPathStack(), this, 1, 1, ""));
    group.PopPath();
    return true;
}

void kCfTxt::FitFrameToText(Sdc& dc)
{
    ksText* text = m_style.FindText();
    // An empty text leaves the frame alone; fitting would shrink it to almost nothing.
    if (!m_nFitToText || !text || text->Text().empty())
        return;
    kStyleScope scope;
    scope.Apply(dc, m_style);
    const int oneLine = dc.GetTextExtent(text->Text()).cx;
    std::vector<std::string> lines;
    // A text as wide as the range (a font read from a file) doubles past it.
    SSize size = dc.WrapText(text->Text(), lines, SRect(0, 0, SaturateToInt(2LL * oneLine), 0), text->GetConstraints());
    // Only whether there is a margin counts, not its size. With an "A" 100 high the frame grows by
    // 20 * 2 + 2 = 42 in width and 10 * 2 + 2 = 22 in height.
    if (text->GetMargin() > 0) {
        // A font read from a file may be as tall as the range: the frame stays within it.
        const long long a = dc.GetTextExtent("A").cy;
        size.dx = SaturateToInt(size.dx + (a * 20 / 100) * 2 + 2);
        size.dy = SaturateToInt(size.dy + (a * 10 / 100) * 2 + 2);
    }
    SRect old;
    GetBounds(old);
    const auto* rect = dynamic_cast<const cfRect*>(m_pFigure.get());
    // The angle is read from the old figure before SetFigure replaces it; a figure that is no
    // cfRect gives 0.
    SetFigure(new cfRect(old.Center(), size.dx, size.dy, rect ? rect->GetAngle() : 0.0));
    // The new frame is centred on the old one, then moved so that the aligned edge stays put.
    // Left-aligned, 0 to 100 shrunk to 60 wide becomes 20 to 80, then 0 to 60.
    if (dc.m_nHAlign == Sdc::kAlignLeft)
        AlignLeft(old.left);
    else if (dc.m_nHAlign == Sdc::kAlignRight)
        AlignRight(old.right);
    if (dc.m_nVAlign == Sdc::kAlignTop)
        AlignTop(old.top);
    else if (dc.m_nVAlign == Sdc::kAlignBottom)
        AlignBottom(old.bottom);
    // Restored only now, because the alignments read above come from the style applied to the
    // context.
    scope.Restore();
}

void kCfTxt::Draw(Sdc& dc)
{
    // Fitting comes first, so that figure and text are drawn with the same frame.
    FitFrameToText(dc);
    DrawFigureAndText(dc);
}

kShape* kCfTxt::Clone() const
{
    return new kCfTxt(*this);
}
