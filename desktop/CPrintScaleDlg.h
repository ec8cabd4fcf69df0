#pragma once
// "Print to Scale": prints a copy of the drawing at 1 paper unit to N of the real world,
// on one page or tiled over a grid of pages that are taped together afterwards. It offers
// the scales that fit the drawing on 1, 2, ... pages of the printer's page and the
// standard engineering scales, a custom N, border lines, a preview of the whole grid and
// the page set-up. Pages of a grid carry a label and alignment marks, the last page the
// title and the scale. The choice is kept in three attributes of the drawing.
#include "common/application/kScale.h"
#include "common/model/kPageTiling.h"
#include "common/geometry/SRect.h"
#include "common/geometry/SSize.h"
#include "platform/base/WinTypes.h"
#include <QDialog>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDC;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QScrollBar;
class kDrawing;
class kEnvironment;

class CPrintScaleDlg : public QDialog
{
public:
    enum : UINT {
        IDD = 1540,
        IDC_SCALE_LIST = 1243,
        IDC_SPIN = 1228,
        IDC_SCALE = 1226,
        IDC_APPLY = 12321,
        IDC_SCALE_TEXT = 5138,
        IDC_PAGES_TEXT = 5139,
        IDC_BORDER = 1231,
        IDC_PAGE_SETUP = 1233,
        IDC_PREVIEW = 1238,
    };
    static constexpr const char* kCaption = "Print to Scale";
    static constexpr const char* kFitOnePage = "Fit to 1 page ";
    static constexpr const char* kFitPages = "Fit to %d pages";
    static constexpr const char* kScaleText = "Scale: ";
    static constexpr const char* kPagesText = "Pages required: %d";
    static constexpr const char* kInchFeet = "1 inch = %d feet";
    static constexpr const char* kCmWholeMetres = "1 cm = %d m";
    static constexpr const char* kCmTenthMetres = "1 cm = %4.1f m";
    static constexpr const char* kCmMetres = "1 cm = %4.2f m";
    static constexpr const char* kManyPages = "%d pages will be printed. Do you wish to continue?";
    static constexpr const char* kPrintComplete = "Print Complete";
    static constexpr const char* kNoPrinter1 = "Before you can print, you need to install a printer.\n";
    static constexpr const char* kNoPrinter2 =
        "To do this, add a print queue in the system's printer settings, or as root with the print "
        "system's lpadmin (for example: lpadmin -p NAME -E -v DEVICE-URI -m everywhere).";
    // The PDF writer prints into a file the user names.
    static constexpr const char* kPdfFilter = "PDF Files (*.pdf)|*.pdf||";
    // The drawing's attributes that keep the choice.
    static constexpr const char* kAttrScale = "PrtScale";
    static constexpr const char* kAttrBorder = "PrtBorder";
    static constexpr const char* kAttrScaleSel = "PrtScaleSel";
    // Pages above this many ask before printing.
    static constexpr int kAskAbovePages = 16;
    static constexpr int kImperialScales[9] = {36, 60, 72, 96, 120, 144, 240, 360, 600};
    static constexpr int kMetricScales[9] = {25, 50, 100, 150, 200, 250, 300, 350, 400};

    // Works on the drawing (a copy the caller owns); the title names the print job.
    CPrintScaleDlg(kDrawing& drawing, const std::string& title, QWidget* parent = nullptr);
    ~CPrintScaleDlg() override;

    // The printer Print to Scale lays out and prints on: the environment's, else the
    // program's current printer; null when none can be made.
    static std::unique_ptr<CDC> CreatePrinterDC(kEnvironment& environment);

    // Initialises and runs the dialog through the blocking seam: IDOK after printing or
    // the Page Setup button, IDCANCEL.
    int DoModal();
    // The attributes of the choice made, written into a drawing.
    void StoreChoice(kDrawing& drawing) const;
    bool PageSetupChosen() const { return m_bPageSetup; }

    // The steps of the dialog, as its controls run them.
    void OnInitDialog();
    void OnApply();
    void OnScaleSelChange();
    // A position change of the spin control: negative for its up arrow.
    void OnSpinDelta(int delta);
    void OnBorderClicked();
    void OnPageSetup();
    // The Print button: false when the dialog stays open.
    bool OnOK();
    void LoadMargins();
    void ComputePageLayout();
    void BuildScaleList();
    void InvalidatePreview();
    // One page of the grid into the printable and usable device rectangles at the zoom.
    void PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& usable, int index)
    {
        m_tiling.PrintTile(dc, zoom, printable, usable, index);
    }
    // The preview of the grid drawn on the context inside the rectangle.
    void DrawPreview(CDC& dc, const RECT& preview, int gap);

    // The scale of N in the user's unit system, keeping the drawing's logical size.
    kScale ScaleOf(UINT n) const;
    // The text a standard scale is listed with.
    static std::string StandardScaleText(int n, bool metric);

    // What the dialog shows and computed.
    UINT GetScale() const { return m_nScale; }
    int GetPagesAcross() const { return m_tiling.m_nPagesAcross; }
    int GetPagesDown() const { return m_tiling.m_nPagesDown; }
    int GetMinScale() const { return m_tiling.m_nMinScale; }
    int GetMaxScale() const { return m_tiling.m_nMaxScale; }
    bool GetBorder() const { return m_tiling.m_bBorder; }
    const std::string& GetScaleText() const { return m_strScaleText; }
    const std::string& GetPagesText() const { return m_strPagesText; }
    const std::string& GetScaleSel() const { return m_strScaleSel; }
    const SRect& GetGrid() const { return m_tiling.m_rcGrid; }
    const SRect& GetExtent() const { return m_tiling.m_rcExtent; }
    const SSize& GetPageSize() const { return m_tiling.m_szPage; }
    std::int16_t GetBorderWidth() const { return m_tiling.m_nBorderWidth; }
    const RECT& GetPrintableRect() const { return m_tiling.m_rcPrintable; }
    const RECT& GetUsableRect() const { return m_tiling.m_rcUsable; }
    double GetPageWidth() const { return m_tiling.m_dPageWidth; }
    double GetPageHeight() const { return m_tiling.m_dPageHeight; }
    // The entries of the list: text and N.
    std::vector<std::pair<std::string, int>> GetScaleList() const;
    int GetSelectedEntry() const;
    QListWidget* GetList() const { return m_pList; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The scale and page texts of the layout.
    void DescribeLayout();
    // Moves the members into the controls or, saving, back.
    bool UpdateData(bool save);
    void SetDrawingScale(UINT n);
    UINT ClampScale(UINT n) const;
    // Selects the first entry of item data n (none when there is none).
    void SelectScale(UINT n);
    // What the dialog asks and tells the user through: the drawing's environment.
    kEnvironment& Environment() const;
    // A new printer context from the environment's factory.
    std::unique_ptr<CDC> MakePrinterDC() const;

    QListWidget* m_pList = nullptr;
    QScrollBar* m_pSpin = nullptr;
    QLineEdit* m_pScaleEdit = nullptr;
    QLabel* m_pScaleLabel = nullptr;
    QLabel* m_pPagesLabel = nullptr;
    QCheckBox* m_pBorderCheck = nullptr;
    QWidget* m_pPreview = nullptr;

    UINT m_nScale = 120;
    std::string m_strScaleText;
    std::string m_strPagesText;
    bool m_bPageSetup = false;
    std::string m_strTitle;
    std::string m_strScaleSel;
    kDrawing* m_pDrawing;
    std::string m_strOnePageText;
    // The page layout at N (margins, border, grid of pages) and the range of N.
    kPageTiling m_tiling;
    bool m_bMetric = false;
    // The printer the page layout is measured on; null without a printer.
    std::unique_ptr<CDC> m_pPrinterDC;
};
