#include "CStationLineBar.h"
#include "common/context/kCommandEvent.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "platform/services/CMenu.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>

CStationLineBar::CStationLineBar(CCorvaneDoc* document, const std::string& drawingName, kIntContext* context,
                                 const kIndexPath& path, QWidget* parent)
    : QWidget(parent), m_pDocument(document), m_strDrawingName(drawingName), m_pContext(context), m_path(path)
{
}

bool CStationLineBar::Create()
{
    if (!CDialogTemplate::Create(kTemplateId, *this))
        return false;
    // The bar covers the host's own face.
    setAutoFillBackground(true);
    m_pColor = new CColorCombo(this);
    if (!m_pColor->Attach(kColorId, this, true, true, 2)) {
        delete m_pColor;
        m_pColor = nullptr;
        return false;
    }
    m_pColor->FillList();
    m_pMore = new CBitTextButton(this);
    if (!m_pMore->Attach(kMoreId, this, "ARROW2", "More", FALSE,
                         CBitTextButton::DT_CENTER | CBitTextButton::DT_VCENTER | CBitTextButton::DT_SINGLELINE)) {
        delete m_pMore;
        m_pMore = nullptr;
        return false;
    }
    connect(m_pColor, &QComboBox::activated, this, [this](int) { OnColorChange(); });
    connect(m_pMore, &QAbstractButton::clicked, this, [this] { OnMore(); });
    if (auto* edit = qobject_cast<QAbstractButton*>(CDialogTemplate::GetDlgItem(*this, kEditMeasurementsId)))
        connect(edit, &QAbstractButton::clicked, this, [this] { OnEditMeasurements(); });
    OnDrawingChanged();
    return true;
}

QWidget* CStationLineBar::Construct(CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                                    kIntContext* context, CPropertyBarHost* host)
{
    auto* bar = new CStationLineBar(document, drawingName, context, path, host);
    if (!bar->Create()) {
        delete bar;
        return nullptr;
    }
    return bar;
}

LRESULT CStationLineBar::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    if (message == kMsgDrawingChanged)
        OnDrawingChanged();
    return 0;
}

kDrawing* CStationLineBar::FindDrawing() const
{
    if (!m_pDocument || !m_pDocument->GetWrkBk())
        return nullptr;
    return m_pDocument->GetWrkBk()->FindDrawing(m_strDrawingName);
}

void CStationLineBar::OnDrawingChanged()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !m_pColor)
        return;
    int inherited = 0;
    const COLORREF color = drawing->GetPathLineColor(m_path, inherited);
    const int current = m_pColor->currentIndex();
    if (current < 0 || m_pColor->GetItemData(current) != color)
        m_pColor->SelectColor(color);
}

void CStationLineBar::OnColorChange()
{
    kDrawing* drawing = FindDrawing();
    const int current = m_pColor ? m_pColor->currentIndex() : -1;
    if (current < 0 || !drawing)
        return;
    kCmdRecord record(m_pContext, "LINECOLOR");
    record.m_nValue1 = static_cast<std::int32_t>(m_pColor->GetItemData(current));
    drawing->ExecuteOnPath(record, m_path);
}

void CStationLineBar::OnMore()
{
    CMenu menu;
    const CMenu* popup = menu.LoadMenu(kMenuId) ? menu.GetSubMenu(0) : nullptr;
    if (!popup || !m_pMore)
        return;
    CMenu shown(*popup);
    QWidget* owner = window();
    SendWndMessage(owner, WM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(&shown));
    const UINT chosen =
        BlockingUi().TrackPopupMenu(shown, m_pMore->mapToGlobal(QPoint(m_pMore->width(), 0)), owner);
    if (!chosen)
        return;
    // The choice reaches the selected line through the main window's command routing;
    // without a main window that routes commands, through the drawing.
    if (owner != this && dynamic_cast<CWndMessageTarget*>(owner)) {
        SendWndMessage(owner, WM_COMMAND, chosen, 0);
    } else if (kDrawing* drawing = FindDrawing()) {
        kCommandEvent event(m_pContext, chosen);
        drawing->OnCommand(event);
    }
}

void CStationLineBar::OnEditMeasurements()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    kCommandEvent event(m_pContext, kCmdIdEditMeasurements);
    drawing->OnCommand(event);
}
