#include "CPrintJob.h"
#include "CPrinterDC.h"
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
    return m_dc.EndDoc() > 0;
}
