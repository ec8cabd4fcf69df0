#pragma once
// "Image Export Options": the picture's width, height and margins as paper lengths, its
// resolution, colour palette and compression, as texts the user edits. The engine keeps
// the texts and the checks OK makes; the window belongs to the user interface, which
// runs it through the environment's desktop shell (without one the dialog answers
// Cancel).
#include "platform/base/WinTypes.h"
#include <array>
#include <string>
#include <vector>

class kEnvironment;

class CImageExportDlg
{
public:
    enum { IDD = 805 };
    enum : UINT {
        IDC_WIDTH = 1002,
        IDC_HEIGHT = 1003,
        IDC_RESOLUTION = 1004,
        IDC_PALETTE = 1005,
        IDC_MARGIN = 1006,
        IDC_COMPRESS = 1008,
    };
    // The refusals of OK.
    enum : UINT { kMsgBadDimension = 97, kMsgTooSmall = 35920, kMsgBadResolution = 35890 };

    // The colour palettes offered: text and bits per pixel.
    struct Palette {
        const char* text;
        short bits;
    };
    static constexpr std::array<Palette, 2> kPalettes{{{"256 Colors", 8}, {"True Color", 24}}};

    // Shown and refused through the environment, which outlives the dialog.
    explicit CImageExportDlg(const kEnvironment& environment) : m_pEnvironment(&environment) {}

    // IDOK or IDCANCEL.
    int DoModal();

    // The first check the texts fail: its message and the control that takes the focus;
    // 0 when they pass.
    UINT Check(UINT& focusId) const;
    // The OK button: true when the dialog may close; otherwise the refusal was shown and
    // focusId names the control to go back to.
    bool OnOK(UINT& focusId) const;

    std::vector<std::string> m_paletteTexts;
    std::string m_strPalette;
    std::string m_strHeight;
    std::string m_strMargin;
    std::string m_strWidth;
    std::string m_strResolution;
    int m_bCompress = 0;

private:
    const kEnvironment* m_pEnvironment;
};
