/*
 * Fills three combo boxes with the fill colour, pattern and pattern colour the drawing reports for
 * the page's path, and writes the user's picks into a shape's style. Reading goes through the
 * drawing by path, writing through the shape that FindTarget returns. Fill colour and pattern are
 * set by one call, so a pick in either list sends the other's current value along and then reloads
 * the other list. Picks end by repainting the preview.
 */
#include "CInteriorStyleWnd.h"

#include "common/context/Sdc.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CPatternCombo.h"
#include "common/model/CInteriorStylePage.h"
#include "common/model/kDrawing.h"

#include <QPushButton>

CInteriorStyleWnd::CInteriorStyleWnd(CInteriorStylePage& page, QWidget* parent)
    : CStylePageWnd(page, parent), m_dTextZoom(page.m_dTextZoom)
{
}

bool CInteriorStyleWnd::OnInitDialog()
{
    // A combo whose Attach fails is deleted and its pointer set to null. The connects and the
    // Refresh methods below test for that, so the page still opens without the list.
    m_pFillColors = new CColorCombo;
    if (!m_pFillColors->Attach(kFillColorId, this, true, true, 2)) {
        delete m_pFillColors;
        m_pFillColors = nullptr;
    }
    m_pPatterns = new CPatternCombo;
    if (!m_pPatterns->Attach(kPatternId, this, 2)) {
        delete m_pPatterns;
        m_pPatterns = nullptr;
    }
    m_pPatternColors = new CColorCombo;
    if (!m_pPatternColors->Attach(kPatternColorId, this, true, false, 2)) {
        delete m_pPatternColors;
        m_pPatternColors = nullptr;
    }
    // activated is emitted for the user's picks and not for a selection made in code, so the
    // Refresh calls below do not write back into the style.
    if (m_pFillColors)
        connect(m_pFillColors, &QComboBox::activated, this, [this](int) { OnFillColor(); });
    if (m_pPatterns)
        connect(m_pPatterns, &QComboBox::activated, this, [this](int) { OnPattern(); });
    if (m_pPatternColors)
        connect(m_pPatternColors, &QComboBox::activated, this, [this](int) { OnPatternColor(); });
    RefreshFillColor();
    RefreshPattern();
    RefreshPatternColor();
    SubclassPreview(m_dTextZoom);
    if (auto* restore = qobject_cast<QPushButton*>(Item(kRestoreDefaultsId)))
        connect(restore, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    EnableRestoreDefaults();
    return true;
}

void CInteriorStyleWnd::RefreshFillColor()
{
    kDrawing* drawing = Drawing();
    if (!m_pFillColors || !drawing)
        return;
    int inherited = 0;
    m_pFillColors->FillList();
    m_pFillColors->SelectColor(drawing->GetPathFillColor(Page().m_path, inherited));
}

void CInteriorStyleWnd::RefreshPattern()
{
    kDrawing* drawing = Drawing();
    if (!m_pPatterns || !drawing)
        return;
    int inherited = 0;
    m_pPatterns->FillList();
    m_pPatterns->SelectPattern(drawing->GetPathFillPattern(Page().m_path, inherited));
}

void CInteriorStyleWnd::RefreshPatternColor()
{
    kDrawing* drawing = Drawing();
    if (!m_pPatternColors || !drawing)
        return;
    int inherited = 0;
    m_pPatternColors->FillList();
    m_pPatternColors->SelectColor(drawing->GetPathPatternColor(Page().m_path, inherited));
}

void CInteriorStyleWnd::OnFillColor()
{
    kShape* target = FindTarget();
    const int index = m_pFillColors->currentIndex();
    if (!target || index < 0)
        return;
    const COLORREF colour = m_pFillColors->GetItemData(index);
    // The kNoColor entry removes the fill instead of setting a colour, so it needs no pattern.
    if (colour == kNoColor) {
        target->GetStyle().SetNoFill();
    } else {
        int inherited = 0;
        int pattern = Drawing()->GetPathFillPattern(Page().m_path, inherited);
        // SetFill wants a pattern too, so the current one is passed on, with 0 raised to 1: a
        // pattern of 0 is sent as 1, a pattern of 5 stays 5. That is why the pattern list is
        // reloaded afterwards.
        target->GetStyle().SetFill(colour, pattern == 0 ? 1 : pattern);
    }
    RefreshPattern();
    RepaintPreview();
}

void CInteriorStyleWnd::OnPattern()
{
    kShape* target = FindTarget();
    const int index = m_pPatterns->currentIndex();
    if (!target || index < 0)
        return;
    int inherited = 0;
    // The colour now in force goes along with the new pattern, because SetFill replaces both.
    const COLORREF colour = Drawing()->GetPathFillColor(Page().m_path, inherited);
    target->GetStyle().SetFill(colour, static_cast<int>(m_pPatterns->GetItemData(index)));
    RefreshFillColor();
    RepaintPreview();
}

void CInteriorStyleWnd::OnPatternColor()
{
    kShape* target = FindTarget();
    const int index = m_pPatternColors->currentIndex();
    if (!target || index < 0)
        return;
    target->GetStyle().SetPatternColor(m_pPatternColors->GetItemData(index));
    RepaintPreview();
}

void CInteriorStyleWnd::OnRestoreDefaults()
{
    kShape* target = FindTarget();
    kShape* container = FindContainer();
    // Copying needs both the target and its container. The lists are reread either way, so they
    // show whatever the drawing reports afterwards.
    if (target && container)
        target->GetStyle().InheritFillStyle(container->GetStyle());
    RefreshFillColor();
    RefreshPattern();
    RefreshPatternColor();
    RepaintPreview();
}
