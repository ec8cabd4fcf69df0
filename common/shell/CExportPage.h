#pragma once
// The "Export" page of the options sheet: the size and margin of exported pictures
// (inches or centimetres), their colours and resolution, compression, and the folder and
// format the export dialog starts with.
#include "COptionsPage.h"

class CExportPage : public COptionsPage
{
public:
    enum : UINT {
        IDD = 106,
        IDC_WIDTH = 1011,
        IDC_HEIGHT = 1012,
        IDC_MARGIN = 1013,
        IDC_WIDTH_SPIN = 1014,
        IDC_HEIGHT_SPIN = 1015,
        IDC_MARGIN_SPIN = 1016,
        IDC_COLORS = 1010,
        IDC_RESOLUTION = 1009,
        IDC_COMPRESS = 1007,
        IDC_FOLDER = 1039,
        IDC_FORMAT = 1038,
    };
    static constexpr const char* kColorTexts[] = {"256 Colors", "True Color"};
    static constexpr const char* kResolutionTexts[] = {"75", "100", "150", "300"};
    static constexpr const char* kFormatTexts[] = {
        "Windows Bitmap File (*.bmp)",      "JPEG File Interchange Format (*.jpg)",
        "Tag Image File Format (*.tif)",    "PC Paintbrush (*.pcx)",
        "Truevision Targa (*.tga)",         "Portable Network Graphics (*.png)",
        "Windows Metafile (*.wmf)",
    };

    explicit CExportPage(QWidget* parent = nullptr);

    // The default format: the selected entry's extension; no selection keeps the loaded
    // one. Then every setting is written.
    void OnOK() override;

    // The extension an entry of the format list names: its text without the closing
    // bracket and blanks at the end, last three characters.
    static std::string FormatOfEntry(const std::string& entry);
    // The row of the format list chosen; -1 when none is (a typed text that is no row).
    int GetFormatSelection();

    std::string m_strWidth;
    std::string m_strHeight;
    std::string m_strMargin;
    int m_nColors = 0;      // row of "256 Colors" or "True Color"
    int m_nResolution = -1; // row of the resolution, -1 for none
    int m_bCompress = 0;
    std::string m_strFolder;
    std::string m_strFormat; // an extension: "bmp", "jpg", ...

protected:
    void OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
};
