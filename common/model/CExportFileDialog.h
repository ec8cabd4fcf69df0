#pragma once
// The image-export save dialog: picks the file and writes the drawing as a picture in it,
// with the sizes and colour depth of the "Export" settings.
#include "platform/base/WinTypes.h"
#include <string>

class CWnd;
class kDrawing;

class CExportFileDialog
{
public:
    enum { IDD = 807 };
    static constexpr const char* kTitle = "Image Export";
    // Flags of the Export command: explorer style, hide read-only, prompt to overwrite.
    static constexpr DWORD kExportFlags = 0x80006;

    // The file dialog's own settings that callers fill in before it is shown.
    struct OpenFileName {
        DWORD Flags = 0;
        DWORD nFilterIndex = 0; // 1-based row of the filter; 0 leaves the first
        std::string lpstrFilter; // "description|pattern|...||"
        std::string lpstrDefExt;
        std::string lpstrFile;
        std::string lpstrInitialDir;
        std::string lpstrTitle;
    };

    // Null texts stand for none. Reads the "Export" settings.
    CExportFileDialog(kDrawing* drawing, BOOL openFileDialog, const char* defaultExt,
                      const char* fileName, DWORD flags, const char* filter, CWnd* parent);

    int DoModal();

    kDrawing* m_pDrawing;
    BOOL m_bOpenFileDialog;
    CWnd* m_pParent;
    OpenFileName m_ofn;

    short m_nColorBits = 8;
    short m_nPPI = 100;
    LONG m_nHeight = 0; // HIMETRIC
    LONG m_nWidth = 0;  // HIMETRIC
    LONG m_nMargin = 0; // HIMETRIC
    int m_bCompress = 1;
};
