#pragma once
// The image-export save dialog: picks the file and writes the drawing as a picture in it,
// with the sizes and colour depth of the "Export" settings. The engine keeps its format
// table, its settings for one run and what it does with a name; the window belongs to the
// user interface, which runs it through the desktop shell. A failed write keeps the
// dialog open, so the user can try another name, type or option.
#include "platform/base/WinTypes.h"
#include <array>
#include <string>

class CWnd;
class kDrawing;
class kEnvironment;

class CExportFileDialog
{
public:
    enum { IDD = 807 };
    enum : UINT { IDC_OPTIONS = 1064 };
    static constexpr const char* kTitle = "Image Export";
    // Flags of the Export command: explorer style, hide read-only, prompt to overwrite.
    static constexpr DWORD kExportFlags = 0x80006;
    static constexpr DWORD OFN_OVERWRITEPROMPT = 0x2;
    // The "Export" settings where the profile has none: the same that Tools > Options >
    // Export shows, so the export follows what the options sheet says.
    static constexpr int kDefaultColorBits = 8;
    static constexpr int kDefaultPPI = 300;
    static constexpr const char* kDefaultWidth = "7.5 in";
    static constexpr const char* kDefaultHeight = "7.5 in";
    static constexpr const char* kDefaultMargin = ".1 in";
    static constexpr int kDefaultCompress = 1;

    // One row of the file-type list: the filter index is its position counting from 1.
    struct Format {
        const char* description;
        const char* pattern;
    };
    static constexpr std::array<Format, 8> kFormats{{
        {"Windows Bitmap File (*.bmp)", "*.bmp"},
        {"JPEG File Interchange Format (*.jpg)", "*.jpg"},
        {"Tag Image File Format (*.tif)", "*.tif"},
        {"PC Paintbrush (*.pcx)", "*.pcx"},
        {"Truevision Targa (*.tga)", "*.tga"},
        {"Portable Network Graphics (*.png)", "*.png"},
        {"Windows Metafile (*.wmf)", "*.wmf"},
        {"Enhanced Metafile (*.emf)", "*.emf"},
    }};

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

    // Null texts stand for none. Reads the "Export" settings of the environment, the
    // drawing's, whose shell and message boxes it runs through.
    CExportFileDialog(kEnvironment& environment, kDrawing* drawing, BOOL openFileDialog, const char* defaultExt,
                      const char* fileName, DWORD flags, const char* filter, CWnd* parent);

    int DoModal();
    // The environment given: its settings, its shell and its message boxes.
    kEnvironment& Environment() const { return *m_pEnvironment; }

    // The filter text of the format table: each row's description and pattern, then "|".
    static std::string FormatFilter();
    // The row whose pattern less its "*." is the text exactly; 0 when none is.
    static DWORD FormatIndex(const std::string& extension);

    // Another file type was picked (m_ofn.nFilterIndex holds it): the path typed so far
    // with the type's extension in place of its own; empty when the name box keeps what
    // it shows (no type of the table, nothing typed).
    std::string OnTypeChange(const std::string& path) const;
    // The name accepted: a name without an extension gets the chosen type's.
    std::string CompletePath(const std::string& path) const;
    // "Options >>": the options dialog over the settings of this run; OK takes its
    // values, Cancel leaves them. What OK took stays for the later exports of the
    // program's run, whatever their type (the settings' cache), and is not written to the
    // profile: the options sheet is where stored values are edited.
    void OnOptions();
    // The name accepted: the drawing written to the completed path (which becomes the
    // dialog's file on success); 0 closes the dialog, 1 keeps it open after the failure's
    // message box.
    int OnFileNameOK(const std::string& path);
    // Writes the drawing to the file with the settings of this run; false with the
    // reason, the file name and the settings in the error text.
    bool WriteFile(const std::string& path, std::string& error);

    kEnvironment* m_pEnvironment;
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
