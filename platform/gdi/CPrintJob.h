#pragma once
// One print job on a printer context: a named document of pages, each started and
// ended in turn. A job still open when it goes is ended, so that what was printed
// reaches the printer (or its file).
#include <string>

class CDC;

class CPrintJob
{
public:
    explicit CPrintJob(CDC& dc) : m_dc(dc) {}
    ~CPrintJob();
    CPrintJob(const CPrintJob&) = delete;
    CPrintJob& operator=(const CPrintJob&) = delete;

    // Starts the document under the name the print queue shows; false when the printer
    // cannot be opened.
    bool Start(const std::string& name);
    bool StartPage();
    bool EndPage();
    // Ends the last page still open and the document; false when nothing was started.
    bool End();
    bool IsOpen() const { return m_bOpen; }
    // After Start or End failed: what became of the job, naming the printer or file and
    // the reason ("printing to \"/tmp/x.pdf\" failed: Permission denied").
    std::string GetFailure() const;
    int GetPageCount() const { return m_nPages; }

private:
    CDC& m_dc;
    bool m_bOpen = false;
    bool m_bInPage = false;
    int m_nPages = 0;
};
