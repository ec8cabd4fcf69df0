/*
 * Steps a printer context through a document and its pages, with two flags that refuse calls out
 * of order: a page needs an open document, and a second page must wait for the first to end.
 */
#include "CPrintJob.h"
#include "CPrinterDC.h"
#include "PrinterBlocks.h"
#include <QPrinter>

CPrintJob::~CPrintJob()
{
    End();
}

bool CPrintJob::Start(const std::string& name)
{
    if (m_bOpen)
        return false;
    if (auto* printer = dynamic_cast<CPrinterDC*>(&m_dc); printer && printer->GetPrinter())
        printer->GetPrinter()->setDocName(QString::fromStdString(name));
    m_bOpen = m_dc.StartDoc(name) > 0;
    return m_bOpen;
}

bool CPrintJob::StartPage()
{
    if (!m_bOpen || m_bInPage)
        return false;
    m_bInPage = m_dc.StartPage() > 0;
    return m_bInPage;
}

bool CPrintJob::EndPage()
{
    if (!m_bInPage)
        return false;
    // Cleared and counted before the context answers, so a page whose ending fails still counts
    // and is not ended twice.
    m_bInPage = false;
    ++m_nPages;
    return m_dc.EndPage() > 0;
}

bool CPrintJob::End()
{
    if (!m_bOpen)
        return false;
    if (m_bInPage)
        EndPage();
    m_bOpen = false;
    // The result is that of the document alone; a failure to end the last page is not passed on.
    return m_dc.EndDoc() > 0;
}

std::string CPrintJob::GetFailure() const
{
    std::string reason = m_dc.GetDocError();
    if (reason.empty())
        reason = "the print system did not take the job";
    const auto* printer = dynamic_cast<const CPrinterDC*>(&m_dc);
    if (!printer || !printer->GetPrinter())
        return "printing failed: " + reason;
    return "printing to \"" + PrintTargetName(*printer->GetPrinter()) + "\" failed: " + reason;
}
