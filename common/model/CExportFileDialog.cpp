/*
 * Keeps the state of one image export and turns an accepted name into a picture file. The
 * constructor fills the sizes, resolution and colour depth from the "Export" settings, OnOptions
 * may replace them, and WriteFile passes them to the drawing. OnTypeChange and CompletePath work
 * on the name alone, guided by the filter index in m_ofn, which counts from 1. Lengths are held in
 * HIMETRIC, a thousandth of a centimetre, and become text only for the options dialog and the
 * settings cache.
 */
#include "CExportFileDialog.h"
#include "CImageExportDlg.h"
#include "kDesktopShell.h"
#include "kDrawing.h"
#include "common/application/LengthTexts.h"
#include "common/application/MeasurementFields.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/geometry/TruncateToInt.h"
#include "platform/services/MessageSink.h"
#include <cstdio>
#include <cstdlib>

namespace {

// Where the file's name starts: after the last separator of either kind.
size_t NameStart(const std::string& path)
{
    // Limits later searches for a point to the file name, so a folder such as "C:\a.b\" isn't
    // taken for a name with an extension.
    const size_t separator = path.find_last_of("\\/");
    return separator == std::string::npos ? 0 : separator + 1;
}

// The path less its trailing points and blanks.
std::string WithoutTrailingDots(std::string path)
{
    const size_t start = NameStart(path);
    // The bound at the name's start keeps a path such as "..\" whole, because its points belong to
    // the folder.
    while (path.size() > start && (path.back() == '.' || path.back() == ' '))
        path.pop_back();
    return path;
}

// A HIMETRIC length as the options dialog shows it, in inches.
std::string InchesText(LONG himetric)
{
    // The factor 0.001 gives centimetres, which the ratio turns into inches: 2540 becomes 2.54 cm,
    // then 1 inch.
    return FormatPaperMeasurement(kPaperInch, himetric * 0.001 * PaperUnitRatio(kPaperCentimetre, kPaperInch));
}

// A HIMETRIC length as a text that reads back to the same length.
std::string CentimetresText(LONG himetric)
{
    char text[32];
    // Three decimals of a centimetre are exactly one HIMETRIC unit, so nothing is rounded away:
    // 19050 gives "19.050 cm".
    std::snprintf(text, sizeof text, "%.3f cm", himetric * 0.001);
    return text;
}

} // namespace

CExportFileDialog::CExportFileDialog(kEnvironment& environment, kDrawing* drawing, BOOL openFileDialog,
                                     const char* defaultExt, const char* fileName, DWORD flags,
                                     const char* filter, CWnd* parent)
    : m_pEnvironment(&environment), m_pDrawing(drawing), m_bOpenFileDialog(openFileDialog), m_pParent(parent)
{
    m_ofn.Flags = flags;
    // Null texts become empty ones here, since a std::string can't be assigned from a null
    // pointer.
    m_ofn.lpstrFilter = filter ? filter : "";
    m_ofn.lpstrDefExt = defaultExt ? defaultExt : "";
    m_ofn.lpstrFile = fileName ? fileName : "";
    m_ofn.lpstrTitle = kTitle;

    kSettings& settings = Environment().Settings();
    m_nColorBits = short(settings.GetInt("Export", "ColorBits", kDefaultColorBits));
    m_nPPI = short(settings.GetInt("Export", "PPI", kDefaultPPI));
    // Taken as they parse: a text without a unit still gives a number.
    m_nWidth = PaperTextToHimetric(settings.GetString("Export", "Width", kDefaultWidth));
    m_nHeight = PaperTextToHimetric(settings.GetString("Export", "Height", kDefaultHeight));
    m_nMargin = PaperTextToHimetric(settings.GetString("Export", "Margin", kDefaultMargin));
    m_bCompress = settings.GetInt("Export", "Compress", kDefaultCompress);
}

int CExportFileDialog::DoModal()
{
    return DesktopShell(Environment()).RunExportFileDialog(*this);
}

std::string CExportFileDialog::FormatFilter()
{
    std::string filter;
    for (const Format& format : kFormats) {
        filter += format.description;
        filter += '|';
        filter += format.pattern;
        filter += '|';
    }
    // Each row already ends in "|", so this one makes the closing "||" that ends the list.
    return filter + '|';
}

DWORD CExportFileDialog::FormatIndex(const std::string& extension)
{
    for (size_t row = 0; row < kFormats.size(); ++row) {
        // The comparison is case-sensitive: "png" finds row 6, while "PNG" or ".png" gives 0.
        if (extension == kFormats[row].pattern + 2) // the pattern less its "*."
            return static_cast<DWORD>(row + 1);
    }
    return 0;
}

std::string CExportFileDialog::OnTypeChange(const std::string& path) const
{
    const DWORD index = m_ofn.nFilterIndex;
    // Row 0 means no type is chosen, and it would index before the table below.
    if (index < 1 || index > kFormats.size() || path.empty())
        return {};
    std::string name = path;
    // The extension is what follows the last point of the file's name.
    const size_t start = NameStart(name);
    const size_t dot = name.rfind('.');
    // Cuts after the last point only, so earlier ones survive: with the JPEG type, "plan.v2.bmp"
    // becomes "plan.v2.", then "plan.v2", then "plan.v2.jpg".
    if (dot != std::string::npos && dot >= start)
        name.erase(dot + 1);
    name = WithoutTrailingDots(name);
    std::string extension = kFormats[index - 1].pattern;
    extension.erase(0, extension.find_first_not_of("*."));
    return name + "." + extension;
}

std::string CExportFileDialog::CompletePath(const std::string& path) const
{
    const DWORD index = m_ofn.nFilterIndex;
    const size_t start = NameStart(path);
    // An extension counts only if something follows the last point. "plan.png" stays as it is,
    // while "plan" and "plan." both go on to become "plan.png" under the PNG type. Any extension
    // is accepted, even one that differs from the chosen type.
    if (path.find('.', start) != std::string::npos && path.rfind('.') + 1 < path.size())
        return path;
    if (index < 1 || index > kFormats.size())
        return path;
    return WithoutTrailingDots(path) + (kFormats[index - 1].pattern + 1); // the pattern less its "*"
}

void CExportFileDialog::OnOptions()
{
    CImageExportDlg dlg(Environment());
    char resolution[16];
    std::snprintf(resolution, sizeof resolution, "%d", m_nPPI);
    dlg.m_strResolution = resolution;
    // Preselects the first palette, which stays chosen when the stored depth matches no row, for
    // example 4 bits.
    dlg.m_strPalette = CImageExportDlg::kPalettes[0].text;
    for (const CImageExportDlg::Palette& palette : CImageExportDlg::kPalettes) {
        dlg.m_paletteTexts.emplace_back(palette.text);
        if (palette.bits == m_nColorBits)
            dlg.m_strPalette = palette.text;
    }
    dlg.m_strWidth = InchesText(m_nWidth);
    dlg.m_strHeight = InchesText(m_nHeight);
    dlg.m_strMargin = InchesText(m_nMargin);
    dlg.m_bCompress = m_bCompress;
    // The dialog edits copies, so leaving here on Cancel keeps both the fields and the settings
    // cache unchanged.
    if (dlg.DoModal() != IDOK)
        return;

    // Goes back from text to bits, with the first palette's 8 bits standing for a text that
    // matches no row.
    m_nColorBits = CImageExportDlg::kPalettes[0].bits;
    for (const CImageExportDlg::Palette& palette : CImageExportDlg::kPalettes) {
        if (dlg.m_strPalette == palette.text)
            m_nColorBits = palette.bits;
    }
    m_nPPI = static_cast<short>(std::strtol(dlg.m_strResolution.c_str(), nullptr, 10));
    // Read as the options dialog checked them: a bare number in the user's paper unit.
    const auto typed = [this](const std::string& text, bool& read) {
        int unit = 0;
        double value = 0.0;
        read = ReadTypedPaperLength(text, UserPaperUnit(Environment().Settings()), unit, value);
        // The ratio brings the value to centimetres and 1000 brings it to HIMETRIC: "2 cm" gives
        // 2000. The 0 for an unreadable text is told apart from a real zero by the flag.
        return read ? TruncateToInt(value * PaperUnitRatio(unit, kPaperCentimetre) * 1000.0) : 0;
    };
    bool widthRead = false, heightRead = false, marginRead = false;
    const LONG width = typed(dlg.m_strWidth, widthRead);
    const LONG height = typed(dlg.m_strHeight, heightRead);
    const LONG margin = typed(dlg.m_strMargin, marginRead);
    // The three lengths change together or not at all, so one unreadable text can't leave a new
    // width beside an old margin.
    if (widthRead && heightRead && marginRead) {
        m_nWidth = width;
        m_nHeight = height;
        m_nMargin = margin;
    }
    m_bCompress = dlg.m_bCompress;
    // Kept for the run: the next export starts from them, whatever its type.
    Environment().Settings().MergeIntoCache({
        {{"Export", "ColorBits"}, std::to_string(m_nColorBits)},
        {{"Export", "PPI"}, std::to_string(m_nPPI)},
        {{"Export", "Width"}, CentimetresText(m_nWidth)},
        {{"Export", "Height"}, CentimetresText(m_nHeight)},
        {{"Export", "Margin"}, CentimetresText(m_nMargin)},
        {{"Export", "Compress"}, std::to_string(m_bCompress)},
    });
}

int CExportFileDialog::OnFileNameOK(const std::string& path)
{
    // The completed path is used for both the write and the stored name, so m_ofn names the file
    // that was really written.
    const std::string completed = CompletePath(path);
    std::string error;
    if (!WriteFile(completed, error)) {
        Environment().MessageBox(error, MB_OK);
        return 1;
    }
    // Reached only after a successful write; a failed attempt leaves the earlier name in place.
    m_ofn.lpstrFile = completed;
    return 0;
}

bool CExportFileDialog::WriteFile(const std::string& path, std::string& error)
{
    error.clear();
    if (!m_pDrawing)
        return false;
    // Compression is passed as an option text; an empty one means it was not asked for.
    const std::string options = m_bCompress ? "Compress=1" : "";
    return m_pDrawing->ExportToFile(path, m_nColorBits, m_nPPI, options, m_nWidth, m_nHeight, m_nMargin,
                                    error) != 0;
}
