#pragma once
// The layer of a symbol-set palette: one icon per symbol drawing of the set's workbook,
// the first drawing's icon last. It behaves like the icon layer, but knows the workbook
// its icons come from: dragging an icon drags that symbol drawing (or the palette command
// its global properties name), and a double click on a line-symbol icon chooses the
// line-symbol paint tool. The workbook is not the layer's: it is held through a handle
// that goes empty when the workbook is deleted, so the layer never reaches a dead one.
#include "kLayer.h"
#include <memory>
#include <string>

class kWrkBk;

class kIconLayerEx : public kLayer
{
    DECLARE_SERIAL(kIconLayerEx)
public:
    static constexpr BYTE kVersion = 1;

    // No workbook (as read from a file).
    kIconLayerEx();
    kIconLayerEx(const std::string& name, kWrkBk* symbolSet);
    kIconLayerEx(const kIconLayerEx& other) : kLayer(other), m_symbolSet(other.m_symbolSet) {}

    // Version 1, then the layer record; the workbook is not part of it.
    void Serialize(CArchive& ar) override;
    kShape* Clone() const override;
    // Adds no commands: selection and drags as on an icon layer; a double click sets the
    // context's prompt to a stripe-pattern command or to "LPaint:" with the icon's
    // symbol-set path and name.
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override;
    int DrawOverlayIfVisible(Sdc& dc, const SRect& clip) override;
    void DrawOverlay(Sdc& dc) override;

    // The symbol drawing the icon shows: its palette command (the "Cmd", "SubCmd" and
    // "DragCursor" of its global properties, "S1" and "S2" of the icon) as a pending drag
    // in the tool format, or, without a command, the drawing itself in a document of its
    // own as a pending drag in the drawing format. Nothing without the workbook or a
    // drawing for the icon.
    void StartIconDrag(kIntContext& context, kShape& icon);
    // The "ToolMsg" of the first icon whose HitTest takes the point with tolerance 0; 0
    // when none is hit or it is empty.
    int GetToolMsgAt(const SPoint& point, std::string& text) const;

    // The workbook while it lives; null for none or a deleted one.
    kWrkBk* GetSymbolSet() const;

private:
    // The symbol drawing of the icon: the one of the icon's "Name" (the drawing at the
    // icon's place counted from the end when its name agrees, or has none).
    class kDrawing* FindSymbolDrawing(const kShape& icon) const;

    std::weak_ptr<kWrkBk> m_symbolSet;
};
