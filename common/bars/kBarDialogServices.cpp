/*
 * Runs the in-place text and point position dialogs in modal windows, and registers the services
 * and bar constructors with the environment. InstallBarServices puts each chained service in front
 * of the one already present, so a dialog kind unknown to the new one is looked up in the older
 * one. It also fills a table from bar ids to construction functions, through which a bar can be
 * made from its id alone.
 */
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
#include "common/application/kEnvironment.h"
#include "common/editor/CBarConstructors.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/application/CInPlaceTextDlg.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CWndHandle.h"
#include <QApplication>

bool kBarDialogServices::Offers(Dialog dialog) const
{
    // The two own kinds are answered without asking the next service; with no next service every
    // other kind gives false.
    return dialog == kInPlaceText || dialog == kPointPosition || (m_pNext && m_pNext->Offers(dialog));
}

int kBarDialogServices::RunPointPosition(CPointPositionDlg& dlg)
{
    CPointPositionWnd window(dlg, QApplication::activeWindow());
    return BlockingUi().DoModal(window);
}

int kBarDialogServices::RunInPlaceText(CInPlaceTextDlg& dlg)
{
    // The box works on its own text and is parented to the dialog's owner, not to the active
    // window as the point position window is.
    CInPlaceTextWnd box(dlg.m_position, dlg.m_strText, ToWidget(dlg.m_pOwner));
    const int result = BlockingUi().DoModal(box);
    // The text is copied back only on IDOK, so any other result leaves the caller's string as it
    // was.
    if (result == IDOK)
        dlg.m_strText = box.GetText();
    return result;
}

void InstallBarServices(kEnvironment& environment)
{
    InstallBarMeasureServices(environment);
    // Each lead on to those the environment held before.
    environment.SetDialogs(&environment.Keep(
        std::make_unique<kBarDialogServices>(environment.HasDialogs() ? &environment.Dialogs() : nullptr)));
    // Find runs before Provide, so the new service links to the previous one and not to itself.
    environment.Provide<kShapeDialogServices>(
        std::make_unique<kBarShapeDialogServices>(environment.Find<kShapeDialogServices>()));
    auto made = std::make_unique<CBarConstructors>();
    CBarConstructors& bars = *made;
    // Each entry pairs an id with the function that constructs that class: 7100, the kBarId of
    // CTrigLegsBar, leads to Construct<CTrigLegsBar>. A new bar class needs an entry here to be
    // found by its id. This first one is keyed by kTemplateId, the others by kBarId.
    bars.Set(CStationLineBar::kTemplateId, &CPropertyBar::Construct<CStationLineBar>);
    bars.Set(CLineBar::kBarId, &CPropertyBar::Construct<CLineBar>);
    bars.Set(CLineTextBar::kBarId, &CPropertyBar::Construct<CLineTextBar>);
    bars.Set(CTapeBar::kBarId, &CPropertyBar::Construct<CTapeBar>);
    bars.Set(CClosedShapeBar::kBarId, &CPropertyBar::Construct<CClosedShapeBar>);
    bars.Set(CShapeTextBar::kBarId, &CPropertyBar::Construct<CShapeTextBar>);
    bars.Set(CFreeStripeBar::kBarId, &CPropertyBar::Construct<CFreeStripeBar>);
    bars.Set(CSymbolTextBar::kBarId, &CPropertyBar::Construct<CSymbolTextBar>);
    bars.Set(CCalloutBar::kBarId, &CPropertyBar::Construct<CCalloutBar>);
    bars.Set(CCalloutLineBar::kBarId, &CPropertyBar::Construct<CCalloutLineBar>);
    bars.Set(CTrigLegsBar::kBarId, &CPropertyBar::Construct<CTrigLegsBar>);
    bars.Set(CParkingBar::kBarId, &CPropertyBar::Construct<CParkingBar>);
    bars.Set(CMedianBar::kBarId, &CPropertyBar::Construct<CMedianBar>);
    bars.Set(CCrosswalkBar::kBarId, &CPropertyBar::Construct<CCrosswalkBar>);
    bars.Set(CStreetBar::kBarId, &CPropertyBar::Construct<CStreetBar>);
    bars.Set(CLaneBar::kBarId, &CPropertyBar::Construct<CLaneBar>);
    bars.Set(CShoulderBar::kBarId, &CPropertyBar::Construct<CShoulderBar>);
    bars.Set(CDividerBar::kBarId, &CPropertyBar::Construct<CDividerBar>);
    bars.Set(CStreetStripeBar::kBarId, &CPropertyBar::Construct<CStreetStripeBar>);
    bars.Set(CStreetNameBar::kBarId, &CPropertyBar::Construct<CStreetNameBar>);
    bars.Set(CIntersectionBar::kBarId, &CPropertyBar::Construct<CIntersectionBar>);
    bars.Set(CCurbReturnBar::kBarId, &CPropertyBar::Construct<CCurbReturnBar>);
    bars.Set(CSymbolBar::kBarId, &CPropertyBar::Construct<CSymbolBar>);
    // The table is handed over only once it is filled; ownership moves with it, so later entries
    // cannot be added through made.
    environment.Provide<CBarConstructors>(std::move(made));
}
