#include "CExportFileDialog.h"
#include "kDesktopShell.h"
#include "common/application/MeasurementFields.h"
#include "common/application/kSettings.h"

CExportFileDialog::CExportFileDialog(kDrawing* drawing, BOOL openFileDialog,
                                     const char* defaultExt, const char* fileName, DWORD flags,
                                     const char* filter, CWnd* parent)
    : m_pDrawing(drawing), m_bOpenFileDialog(openFileDialog), m_pParent(parent)
{
    m_ofn.Flags = flags;
    m_ofn.lpstrFilter = filter ? filter : "";
    m_ofn.lpstrDefExt = defaultExt ? defaultExt : "";
    m_ofn.lpstrFile = fileName ? fileName : "";
    m_ofn.lpstrTitle = kTitle;

    kSettings& settings = TheSettings();
    m_nColorBits = short(settings.GetInt("Export", "ColorBits", 8));
    m_nPPI = short(settings.GetInt("Export", "PPI", 100));
    // Taken as they parse: a text without a unit still gives a number.
    m_nWidth = PaperTextToHimetric(settings.GetString("Export", "Width", "4 in"));
    m_nHeight = PaperTextToHimetric(settings.GetString("Export", "Height", "4 in"));
    m_nMargin = PaperTextToHimetric(settings.GetString("Export", "Margin", ".2 in"));
    m_bCompress = settings.GetInt("Export", "Compress", 1);
}

int CExportFileDialog::DoModal()
{
    return DesktopShell().RunExportFileDialog(*this);
}
