#pragma once
// What a print job carries from preparing to printing: whether it is a preview or a print
// without dialog, its pages, and the printer chosen for it.
#include "platform/base/WinTypes.h"
#include <QPrinter>
#include <memory>

struct CPrintInfo
{
    bool m_bPreview = false; // shown on screen, not printed
    bool m_bDirect = false;  // printed without the print dialog
    UINT m_nMinPage = 1;
    UINT m_nMaxPage = 1;
    UINT m_nCurPage = 1;
    // The printer the pages go to; set while preparing.
    std::unique_ptr<QPrinter> m_pPrinter;

    void SetMaxPage(UINT page) { m_nMaxPage = page; }
    UINT GetMaxPage() const { return m_nMaxPage; }
};
