#include "kBarDialogServices.h"

#include "CCalloutBar.h"
#include "CCalloutLineBar.h"
#include "CCrosswalkBar.h"
#include "CInPlaceTextWnd.h"
#include "CMedianBar.h"
#include "CParkingBar.h"
#include "CPointPositionWnd.h"
#include "CLineBar.h"
#include "CLineTextBar.h"
#include "CClosedShapeBar.h"
#include "CFreeStripeBar.h"
#include "CCurbReturnBar.h"
#include "CDividerBar.h"
#include "CIntersectionBar.h"
#include "CLaneBar.h"
#include "CShoulderBar.h"
#include "CStreetBar.h"
#include "CStreetNameBar.h"
#include "CStreetStripeBar.h"
#include "CSymbolBar.h"
#include "CShapeTextBar.h"
#include "CSymbolTextBar.h"
#include "CTapeBar.h"
#include "CTrigLegsBar.h"
#include "CStationLineBar.h"
#include "kBarMeasureDialogServices.h"
#include "kBarShapeDialogServices.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/application/CInPlaceTextDlg.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CWndHandle.h"
#include <QApplication>

bool kBarDialogServices::Offers(Dialog dialog) const
{
    return dialog == kInPlaceText || dialog == kPointPosition || (m_pNext && m_pNext->Offers(dialog));
}

int kBarDialogServices::RunPointPosition(CPointPositionDlg& dlg)
{
    CPointPositionWnd window(dlg, QApplication::activeWindow());
    return BlockingUi().DoModal(window);
}

int kBarDialogServices::RunInPlaceText(CInPlaceTextDlg& dlg)
{
    CInPlaceTextWnd box(dlg.m_position, dlg.m_strText, ToWidget(dlg.m_pOwner));
    const int result = BlockingUi().DoModal(box);
    if (result == IDOK)
        dlg.m_strText = box.GetText();
    return result;
}

void InstallBarServices()
{
    static kBarDialogServices services;
    InstallBarMeasureServices();
    if (&DialogServices() != &services)
        services.SetNext(SetDialogServices(&services));
    static kBarShapeDialogServices shapeServices;
    if (&ShapeDialogServices() != &shapeServices)
        shapeServices.SetNext(SetShapeDialogServices(&shapeServices));
    CPropertyBarHost::SetBarConstructor(CStationLineBar::kTemplateId, &CPropertyBar::Construct<CStationLineBar>);
    CPropertyBarHost::SetBarConstructor(CLineBar::kBarId, &CPropertyBar::Construct<CLineBar>);
    CPropertyBarHost::SetBarConstructor(CLineTextBar::kBarId, &CPropertyBar::Construct<CLineTextBar>);
    CPropertyBarHost::SetBarConstructor(CTapeBar::kBarId, &CPropertyBar::Construct<CTapeBar>);
    CPropertyBarHost::SetBarConstructor(CClosedShapeBar::kBarId, &CPropertyBar::Construct<CClosedShapeBar>);
    CPropertyBarHost::SetBarConstructor(CShapeTextBar::kBarId, &CPropertyBar::Construct<CShapeTextBar>);
    CPropertyBarHost::SetBarConstructor(CFreeStripeBar::kBarId, &CPropertyBar::Construct<CFreeStripeBar>);
    CPropertyBarHost::SetBarConstructor(CSymbolTextBar::kBarId, &CPropertyBar::Construct<CSymbolTextBar>);
    CPropertyBarHost::SetBarConstructor(CCalloutBar::kBarId, &CPropertyBar::Construct<CCalloutBar>);
    CPropertyBarHost::SetBarConstructor(CCalloutLineBar::kBarId, &CPropertyBar::Construct<CCalloutLineBar>);
    CPropertyBarHost::SetBarConstructor(CTrigLegsBar::kBarId, &CPropertyBar::Construct<CTrigLegsBar>);
    CPropertyBarHost::SetBarConstructor(CParkingBar::kBarId, &CPropertyBar::Construct<CParkingBar>);
    CPropertyBarHost::SetBarConstructor(CMedianBar::kBarId, &CPropertyBar::Construct<CMedianBar>);
    CPropertyBarHost::SetBarConstructor(CCrosswalkBar::kBarId, &CPropertyBar::Construct<CCrosswalkBar>);
    CPropertyBarHost::SetBarConstructor(CStreetBar::kBarId, &CPropertyBar::Construct<CStreetBar>);
    CPropertyBarHost::SetBarConstructor(CLaneBar::kBarId, &CPropertyBar::Construct<CLaneBar>);
    CPropertyBarHost::SetBarConstructor(CShoulderBar::kBarId, &CPropertyBar::Construct<CShoulderBar>);
    CPropertyBarHost::SetBarConstructor(CDividerBar::kBarId, &CPropertyBar::Construct<CDividerBar>);
    CPropertyBarHost::SetBarConstructor(CStreetStripeBar::kBarId, &CPropertyBar::Construct<CStreetStripeBar>);
    CPropertyBarHost::SetBarConstructor(CStreetNameBar::kBarId, &CPropertyBar::Construct<CStreetNameBar>);
    CPropertyBarHost::SetBarConstructor(CIntersectionBar::kBarId, &CPropertyBar::Construct<CIntersectionBar>);
    CPropertyBarHost::SetBarConstructor(CCurbReturnBar::kBarId, &CPropertyBar::Construct<CCurbReturnBar>);
    CPropertyBarHost::SetBarConstructor(CSymbolBar::kBarId, &CPropertyBar::Construct<CSymbolBar>);
}
