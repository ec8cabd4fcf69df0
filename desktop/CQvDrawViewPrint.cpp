// The view's printing: one page holding the whole drawing fitted a quarter inch inside the
// page margins, its preview, and the printer commands that store their choices in the
// drawing.
#include "CQvDrawView.h"
#include "CPrintScaleDlg.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/MeasurementFields.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrintDialogServices.h"
#include "common/application/kPrintSettingsHolder.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kSettings.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/context/SolidPenRec.h"
#include "common/geometry/TruncateToInt16.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/model/kShape.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/gdi/CPrintInfo.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <algorithm>
#include <limits>
#include <memory>

namespace {

// The drawing as the page set-up reads and writes it.
class DrawingSettings : public kPrintSettingsHolder
{
public:
    explicit DrawingSettings(kDrawing& drawing) : m_drawing(drawing) {}
    bool GetPrintSettings(kPrtSettingsDrawing& settings) const override { return m_drawing.GetPrintSettings(settings); }
    void SetPrintSettings(const kPrtSettingsDrawing& settings) override { m_drawing.SetPrintSettings(settings); }

private:
    kDrawing& m_drawing;
};

// The drawing's page margins in inches: its own, else the profile's.
struct Margins
{
    double left, top, right, bottom;
};

Margins PageMargins(const kDrawing& drawing)
{
    kPrtSettingsDrawing settings;
    settings.LoadDefaultMargins(drawing.Environment().Settings());
    drawing.GetPrintSettings(settings);
    return {PaperMarginInches(settings.m_strLeftMargin), PaperMarginInches(settings.m_strTopMargin),
            PaperMarginInches(settings.m_strRightMargin), PaperMarginInches(settings.m_strBottomMargin)};
}

void DiscardPrinterDC()
{
    if (TheApp().m_sendToMainWnd)
        TheApp().m_sendToMainWnd(kMsgDiscardPrinterDC);
}

// A copy of the drawing's settings, or null when it has none.
std::unique_ptr<kPrtSettingsDrawing> SettingsOf(const kDrawing& drawing)
{
    auto settings = std::make_unique<kPrtSettingsDrawing>();
    if (!drawing.GetPrintSettings(*settings))
        return nullptr;
    return settings;
}

// The drawing's own paper, orientation and paper source on the printer, where it has them:
// every way of printing the drawing uses them, whatever a print dialog or the queue's
// defaults made of the printer.
void ApplyDrawingPaper(const kDrawing& drawing, QPrinter& printer)
{
    kPrtSettingsDrawing settings;
    if (drawing.GetPrintSettings(settings))
        settings.ApplyPaperTo(printer);
}

// The drawing's own paper, orientation and paper source on the program's printer, where it
// has them, whichever printer that was set up from (a default, a queue named on the command
// line, another drawing's).
void PutDrawingPaperOnProgramPrinter(const kDrawing& drawing)
{
    CQvDrawApp& app = TheApp();
    kPrtSettingsDrawing settings;
    if (app.SelectDefaultPrinter() && drawing.GetPrintSettings(settings) && app.ApplyDrawingPaper(settings))
        DiscardPrinterDC();
}

bool SameSettings(const kPrtSettingsDrawing* a, const kPrtSettingsDrawing* b)
{
    if (!a || !b)
        return a == b;
    return a->m_strPrinterName == b->m_strPrinterName && a->m_nOrientation == b->m_nOrientation &&
           a->m_nPaperSize == b->m_nPaperSize && a->m_nPaperSource == b->m_nPaperSource &&
           a->m_strTopMargin == b->m_strTopMargin && a->m_strBottomMargin == b->m_strBottomMargin &&
           a->m_strLeftMargin == b->m_strLeftMargin && a->m_strRightMargin == b->m_strRightMargin;
}

} // namespace

std::string CQvDrawView::GetPrintTitle() const
{
    std::string title = "QVD";
    if (m_pDocument)
        title += ": " + m_strTitle;
    return title;
}

bool CQvDrawView::DoPreparePrinting(CPrintInfo& info)
{
    CQvDrawApp& app = TheApp();
    kDrawing* drawing = GetCurrentDrawing();
    // Printing without a dialog (/p, /pt) goes on the drawing's paper too; the page is
    // measured on the same printer.
    if (info.m_bDirect && drawing)
        PutDrawingPaperOnProgramPrinter(*drawing);
    std::unique_ptr<QPrinter> printer = app.CreateCurrentPrinter();
    if (info.m_bPreview) {
        // A preview needs no printer: the PDF writer shows the page a printer would.
        info.m_pPrinter = printer ? std::move(printer) : CreatePdfPrinter({});
        return true;
    }
    if (info.m_bDirect) {
        info.m_pPrinter = std::move(printer);
        return info.m_pPrinter != nullptr;
    }
    // The dialog also offers printing to a PDF file when the system has no printer.
    if (!printer)
        printer = CreatePdfPrinter({});
    if (drawing)
        ApplyDrawingPaper(*drawing, *printer);
    if (!Environment().PrintDialogs().RunPrint(*printer))
        return false;
    // The printer and the copies are the dialog's; the paper stays the drawing's.
    if (drawing)
        ApplyDrawingPaper(*drawing, *printer);
    app.TakePrinter(*printer);
    DiscardPrinterDC();
    SetUnprintableBorder(*printer);
    info.m_pPrinter = std::move(printer);
    return true;
}

bool CQvDrawView::OnPreparePrinting(CPrintInfo& info)
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return false;
    const Margins margins = PageMargins(*drawing);
    info.SetMaxPage(1);
    if (!DoPreparePrinting(info))
        return false;
    // Measured on the printer the job goes to, through a context of its own.
    CPrinterDC dc;
    {
        std::unique_ptr<QPrinter> measure = TheApp().CreateCurrentPrinter();
        if (!measure && info.m_bPreview)
            measure = CreatePdfPrinter({});
        if (!measure || !dc.CreateFromPrinter(std::move(measure)))
            return false;
    }
    const int dpiX = dc.GetDeviceCaps(LOGPIXELSX);
    const int dpiY = dc.GetDeviceCaps(LOGPIXELSY);
    m_rcPrintArea = GetPrintableRect(&dc, margins.left, margins.top, margins.right, margins.bottom);
    m_rcPrintFit = RECT{m_rcPrintArea.left + dpiX / 4, m_rcPrintArea.top + dpiY / 4, m_rcPrintArea.right - dpiX / 4,
                        m_rcPrintArea.bottom - dpiY / 4};
    m_dPrintZoom = 1.0;

    Sdc fit(&dc, drawing->GetScale(), drawing->Environment().Settings(), TRUE);
    fit.SetShortcuts(drawing->Environment().GetShortcuts());
    drawing->GetBounds(m_rcPrintExtent);
    // 1/64 inch of paper in logical units at the drawing's own scale.
    fit.SetZoom(1.0, m_rcPrintFit, m_rcPrintExtent.Center());
    m_nPrintBorderWidth = TruncateToInt16(dpiX / 64.0 * fit.m_dLogUnitsPerPixel);
    if (!m_rcPrintExtent.IsEmpty()) {
        SRect extent;
        drawing->GetExtent(extent, fit, false);
        fit.ZoomToFit(m_rcPrintFit, extent, 0);
        fit.ResetTextZoom();
        drawing->GetExtent(m_rcPrintExtent, fit, false);
        m_dPrintZoom = fit.m_dZoom;
    }
    return true;
}

void CQvDrawView::OnPrepareDC(CDC& dc, CPrintInfo* info)
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!info || !drawing)
        return;
    Sdc fit(&dc, drawing->GetScale(), drawing->Environment().Settings(), TRUE);
    fit.SetShortcuts(drawing->Environment().GetShortcuts());
    fit.ZoomToFit(m_rcPrintFit, m_rcPrintExtent, 0);
}

void CQvDrawView::OnPrint(CDC& dc, CPrintInfo&)
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return;
    Sdc draw(&dc, drawing->GetScale(), drawing->Environment().Settings(), TRUE);
    draw.SetShortcuts(drawing->Environment().GetShortcuts());
    draw.SetScale(drawing->GetScale(), m_dPrintZoom);
    draw.ResetTextZoom();
    drawing->DrawLabelPass(draw, Sdc::kColorPrint);
    if (drawing->Environment().Settings().GetInt("Print", "Border", 1) == 0)
        return;
    SRect area(m_rcPrintArea.left, m_rcPrintArea.top, m_rcPrintArea.right, m_rcPrintArea.bottom);
    draw.DPtoLPRect(area);
    draw.SelectPenRec(SolidPenRec(m_nPrintBorderWidth, 0));
    LOGBRUSH hollow;
    hollow.lbStyle = BS_NULL;
    draw.SelectBrushRec(hollow);
    draw.Rectangle(area);
}

bool CQvDrawView::PrintPage(CDC& dc, CPrintInfo& info)
{
    CPrintJob job(dc);
    if (!job.Start(GetPrintTitle())) {
        m_strPrintFailure = job.GetFailure();
        return false;
    }
    bool printed = true;
    for (info.m_nCurPage = info.m_nMinPage; info.m_nCurPage <= info.GetMaxPage(); ++info.m_nCurPage) {
        if (!job.StartPage()) {
            printed = false;
            break;
        }
        const int saved = dc.SaveDC();
        OnPrepareDC(dc, &info);
        OnPrint(dc, info);
        dc.RestoreDC(saved);
        printed = job.EndPage() && printed;
    }
    printed = job.End() && printed;
    if (!printed)
        m_strPrintFailure = job.GetFailure();
    return printed;
}

bool CQvDrawView::OnFilePrint(bool direct)
{
    m_strPrintFailure.clear();
    CPrintInfo info;
    info.m_bDirect = direct;
    if (!OnPreparePrinting(info)) {
        // Without a dialog nothing was cancelled: the printer was missing.
        if (direct && GetCurrentDrawing())
            m_strPrintFailure = "there is no printer";
        return false;
    }
    CPrinterDC dc;
    if (!dc.CreateFromPrinter(std::move(info.m_pPrinter))) {
        m_strPrintFailure = "the printer could not be opened";
        return false;
    }
    return PrintPage(dc, info);
}

void CQvDrawView::OnFilePrintPreview()
{
    CPrintInfo info;
    info.m_bPreview = true;
    if (!OnPreparePrinting(info))
        return;
    QPrintPreviewDialog preview(info.m_pPrinter.get(), this);
    preview.setWindowTitle("Print Preview");
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, this, [this, &info](QPrinter* printer) {
        CDC dc;
        if (dc.CreateVectorDC(printer, TRUE))
            PrintPage(dc, info);
    });
    BlockingUi().DoModal(preview);
}

void CQvDrawView::RefitTextZoom()
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing || !m_pEditWnd)
        return;
    kCmdGroup group(*drawing);
    group.RefitTextZoom(*m_pEditWnd->GetContext());
}

void CQvDrawView::RecordPrintSettings(kDrawing& drawing, const kPrtSettingsDrawing* before, const std::string& name)
{
    std::unique_ptr<kPrtSettingsDrawing> after = SettingsOf(drawing);
    if (SameSettings(before, after.get()))
        return;
    drawing.ApplyPrintSettingsChange(m_pEditWnd ? m_pEditWnd->GetContext() : nullptr, before, name);
}

void CQvDrawView::OnPageSetup()
{
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return;
    std::unique_ptr<kPrtSettingsDrawing> before = SettingsOf(*drawing);
    DrawingSettings settings(*drawing);
    TheApp().DoPageSetup(settings, drawing->Environment());
    RecordPrintSettings(*drawing, before.get(), "Page Setup");
    RefitTextZoom();
}

void CQvDrawView::OnPrintSetup()
{
    if (kDrawing* drawing = GetCurrentDrawing()) {
        CQvDrawApp& app = TheApp();
        std::unique_ptr<QPrinter> printer = app.CreateCurrentPrinter();
        if (!printer)
            printer = CreatePdfPrinter({});
        // The dialog starts from the drawing's set-up.
        ApplyDrawingPaper(*drawing, *printer);
        if (Environment().PrintDialogs().RunPrintSetup(*printer)) {
            app.TakePrinter(*printer);
            std::unique_ptr<kPrtSettingsDrawing> before = SettingsOf(*drawing);
            DrawingSettings settings(*drawing);
            app.StorePrinterInDrawing(settings, drawing->Environment().Settings());
            RecordPrintSettings(*drawing, before.get(), "Print Setup");
        }
        RefitTextZoom();
    }
    DiscardPrinterDC();
    OnLayerSelChange();
    update();
}

void CQvDrawView::OnPrintToScale()
{
    // The printers of File > Print: a print queue, else the PDF writer, which the print
    // dialog offers where the system has no queue.
    CQvDrawApp& app = TheApp();
    if (!app.CreateCurrentPrinter()) {
        app.TakePrinter(*CreatePdfPrinter({}));
        DiscardPrinterDC();
    }
    if (const kDrawing* drawing = GetCurrentDrawing())
        PutDrawingPaperOnProgramPrinter(*drawing);
    // Measured as the dialog measures it, through the drawing's environment.
    const kDrawing* current = GetCurrentDrawing();
    std::unique_ptr<CDC> printer = CPrintScaleDlg::CreatePrinterDC(current ? current->Environment() : Environment());
    if (!printer) {
        Environment().MessageBox(std::string(CPrintScaleDlg::kNoPrinter1) + CPrintScaleDlg::kNoPrinter2,
                                 MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    printer.reset();
    kDrawing* drawing = GetCurrentDrawing();
    if (!drawing)
        return;
    std::unique_ptr<kDrawing> clone(dynamic_cast<kDrawing*>(drawing->Clone()));
    if (!clone)
        return;
    if (std::unique_ptr<kPrtSettingsDrawing> settings = SettingsOf(*drawing))
        clone->SetPrintSettings(*settings);
    const std::string title = GetPrintTitle();
    for (;;) {
        CPrintScaleDlg dlg(*clone, title, this);
        if (dlg.DoModal() != IDOK)
            break;
        // The choice is kept in the drawing's file: a change of it is a change to save.
        const std::string before = drawing->GetAttributeText();
        dlg.StoreChoice(*drawing);
        if (drawing->GetAttributeText() != before)
            SetWindowsModified(true);
        if (!dlg.PageSetupChosen())
            break;
        dlg.StoreChoice(*clone);
        OnPageSetup();
        if (std::unique_ptr<kPrtSettingsDrawing> settings = SettingsOf(*drawing))
            clone->SetPrintSettings(*settings);
    }
}
