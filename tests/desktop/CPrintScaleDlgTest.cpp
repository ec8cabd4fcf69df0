// Print to Scale: the scales offered for a drawing and a page, custom scales, the grid of
// pages and its tiles, the preview, and what is printed: measured on the PDF the printer
// writes, a street printed at a scale has the length the scale gives it on paper.
#include "PrintTestSupport.h"
#include "FilePermissionsBind.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/model/kPageTiling.h"
#include "common/figures/olLn.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kLnWrap.h"
#include "common/streets/kStrt.h"
#include "common/styles/ksText.h"
#include "desktop/CPrintScaleDlg.h"
#include "platform/gdi/ReferencePrinter.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/CDialogTemplate.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <filesystem>
#include <sys/stat.h>
#include "tests/support/common/application/TestEnvironment.h"
#include "tests/support/common/application/ModuleEnvironment.h"
#include "common/application/CommandIds.h"

namespace {

class CPrintScaleDlgTest : public PrintWorld
{
protected:
    // Pages measured on the 600-dpi reference printer: letter, a quarter inch unprintable.
    void UseReferencePrinter()
    {
        m_environment.SetPrinterDCs([] { return std::unique_ptr<CDC>(CreateReferencePrinterDC()); });
    }
    // A drawing in feet (24 units a foot) holding a rectangle of the size in feet, its
    // lower left corner at the origin; empty for a size of 0.
    static std::unique_ptr<kDrawing> Rectangle(double widthFeet, double heightFeet)
    {
        auto drawing = std::make_unique<kDrawing>("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 24), ModuleEnvironment());
        kLayer* layer = drawing->AddLayerByName("Sketch");
        if (widthFeet > 0)
            layer->AddShape(new kCfWrap(SRect(0, int(heightFeet * 24), int(widthFeet * 24), 0)), false);
        return drawing;
    }
    void Type(CPrintScaleDlg& dlg, const std::string& n)
    {
        auto* edit = dynamic_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_SCALE));
        ASSERT_NE(edit, nullptr);
        edit->setText(QString::fromStdString(n));
        dlg.OnApply();
    }

    TestEnvironment m_environment;
};

TEST_F(CPrintScaleDlgTest, StandardScalesAreWrittenInTheirUnit)
{
    const struct
    {
        int n;
        bool metric;
        const char* text;
    } cases[] = {
        {120, false, "1 inch = 10 feet"}, {36, false, "1 inch = 3 feet"}, {600, false, "1 inch = 50 feet"},
        {150, true, "1 cm =  1.5 m"},     {25, true, "1 cm = 0.25 m"},    {300, true, "1 cm = 3 m"},
        {250, true, "1 cm =  2.5 m"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CPrintScaleDlg::StandardScaleText(c.n, c.metric), c.text) << c.n;
}

// An empty drawing (or no printer) offers 36 to 720: every imperial standard scale, the
// metric ones from 50 to 400; N starts at the drawing's own scale and the first entry
// that begins with an empty text is selected.
TEST_F(CPrintScaleDlgTest, AnEmptyDrawingOffersTheStandardScales)
{
    UseReferencePrinter();
    for (int metric : {0, 1}) {
        SCOPED_TRACE(metric);
        m_world.Store().WriteInt("WorldSettings", "UnitType", metric);
        std::unique_ptr<kDrawing> drawing = Rectangle(0, 0);
        CPrintScaleDlg dlg(*drawing, "QVD");
        dlg.OnInitDialog();
        EXPECT_EQ(dlg.GetMinScale(), 36);
        EXPECT_EQ(dlg.GetMaxScale(), 720);
        const auto list = dlg.GetScaleList();
        std::vector<int> ns;
        for (const auto& entry : list)
            ns.push_back(entry.second);
        if (metric)
            EXPECT_EQ(ns, (std::vector<int>{50, 100, 150, 200, 250, 300, 350, 400}));
        else
            EXPECT_EQ(ns, (std::vector<int>{36, 60, 72, 96, 120, 144, 240, 360, 600}));
        EXPECT_EQ(dlg.GetPagesText(), "Pages required: 1");
        EXPECT_EQ(dlg.GetScale(), 36u);
    }
}

// The fitting entries, from "Fit to 1 page " down to the most pages, then the standard
// scales from the smallest fitting N to twice the one-page N; each entry's page count
// holds at its N, and N grows as the pages fall.
TEST_F(CPrintScaleDlgTest, TheListOffersWhatFitsThePages)
{
    UseReferencePrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(300, 200);
    CPrintScaleDlg dlg(*drawing, "QVD");
    dlg.OnInitDialog();
    const auto list = dlg.GetScaleList();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list.front().first, CPrintScaleDlg::kFitOnePage);
    EXPECT_EQ(dlg.GetSelectedEntry(), 0) << "without a choice: the one page";
    EXPECT_EQ(dlg.GetScaleSel(), CPrintScaleDlg::kFitOnePage);
    EXPECT_EQ(dlg.GetPagesAcross() * dlg.GetPagesDown(), 1);
    const int onePage = list.front().second;
    EXPECT_EQ(dlg.GetMaxScale(), 2 * onePage);
    int previousPages = 1, previousN = onePage;
    size_t i = 1;
    for (; i < list.size() && list[i].first.rfind("Fit to ", 0) == 0; ++i) {
        int pages = 0;
        ASSERT_EQ(std::sscanf(list[i].first.c_str(), CPrintScaleDlg::kFitPages, &pages), 1);
        EXPECT_GT(pages, previousPages);
        EXPECT_LT(list[i].second, previousN);
        Type(dlg, std::to_string(list[i].second));
        EXPECT_EQ(dlg.GetPagesAcross() * dlg.GetPagesDown(), pages) << list[i].first;
        EXPECT_LE(dlg.GetPagesAcross(), 10);
        EXPECT_LE(dlg.GetPagesDown(), 10);
        previousPages = pages;
        previousN = list[i].second;
    }
    EXPECT_EQ(dlg.GetMinScale(), previousN);
    for (; i < list.size(); ++i) {
        EXPECT_EQ(list[i].first.rfind("1 inch = ", 0), 0u);
        EXPECT_GE(list[i].second, dlg.GetMinScale());
        EXPECT_LE(list[i].second, dlg.GetMaxScale());
    }
    // 300 ft at the one-page N fits the 7.5 in between the margins and the border inset.
    Type(dlg, std::to_string(onePage));
    EXPECT_LE(300.0 * 12 / onePage, 6.0 + 1e-9);

    // At most 25 pages a side, whatever the profile says.
    m_world.Store().WriteInt("Print", "GridMax", 40);
    CPrintScaleDlg wide(*drawing, "QVD");
    wide.OnInitDialog();
    const auto last = wide.GetScaleList();
    int most = 1;
    for (const auto& entry : last)
        if (entry.first.rfind("Fit to ", 0) == 0 && entry.first != CPrintScaleDlg::kFitOnePage)
            most = std::max(most, std::atoi(entry.first.c_str() + 7));
    Type(wide, std::to_string(wide.GetMinScale()));
    EXPECT_LE(wide.GetPagesAcross(), 25);
    EXPECT_LE(wide.GetPagesDown(), 25);
    EXPECT_EQ(wide.GetPagesAcross() * wide.GetPagesDown(), most);
}

// Boxes with notes in a 10-point font, whatever the scale, or 4 ft high, and lines over
// 300 by 200 ft: the list found measuring only where the pages change, and the notes
// alone at each step (the rectangle and the lines kept), or only those along the edges
// where they already need the pages of the step below, is the one measuring every step
// gives, and the page laid out at the chosen scale is the same. The notes' heights round
// to another device size from one step to the next.
TEST_F(CPrintScaleDlgTest, TheListIsTheSameWithKeptExtents)
{
    UseReferencePrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(300, 200);
    kLayer* layer = drawing->FindLayer("Sketch");
    for (int i = 0; i < 4; ++i)
        layer->AddShape(new kLnWrap(new olLn(SPoint(i * 90 * 24, -20 * 24), SPoint(i * 90 * 24 + 60 * 24, -40 * 24))),
                        false);
    const auto addNote = [layer](int height, int align, int valign, const SRect& box, double angle,
                                 const std::string& text) {
        kFontRec font;
        font.lfHeight = height;
        font.SetFaceName("Arial");
        const ksText style(font, align, valign, RGB(0, 0, 0), kNoColor, 3);
        auto* note = new kCfTxt(style, box, angle);
        note->GetStyle().FindText()->SetText(text);
        layer->AddShape(note, false);
    };
    for (int i = 0; i < 12; ++i) {
        const int x = (i % 4) * 100 * 24, y = (i / 4) * 90 * 24;
        addNote(i % 2 == 0 ? -200 : 4 * 24, Sdc::kAlignLeft, Sdc::kAlignTop, SRect(x, y + 5 * 24, x + 12 * 24, y),
                i % 3 == 0 ? 30.0 : 0.0, "Final rest of unit " + std::to_string(i) + ", facing north");
    }
    const int heights[] = {-190, 37, -211, 41, -163, 29};
    for (int i = 0; i < 96; ++i) {
        const int x = (i % 12) * 25 * 24, y = (i / 12) * 25 * 24;
        addNote(heights[i % 6], Sdc::kAlignCentre, Sdc::kAlignMiddle, SRect(x, y + 3 * 24, x + 10 * 24, y),
                i % 5 == 0 ? 15.0 : 0.0, "Skid " + std::to_string(i) + " ft");
    }
    struct Seen
    {
        std::vector<std::pair<std::string, int>> list;
        int across = 0, down = 0;
        SRect extent;
    };
    const auto open = [&] {
        std::unique_ptr<kDrawing> copy(static_cast<kDrawing*>(drawing->Clone()));
        CPrintScaleDlg dlg(*copy, "QVD");
        dlg.OnInitDialog();
        return Seen{dlg.GetScaleList(), dlg.GetPagesAcross(), dlg.GetPagesDown(), dlg.GetExtent()};
    };
    const Seen kept = open();
    kEnvironment& environment = drawing->Environment();
    const kEnvironment::Shortcuts shortcuts = environment.GetShortcuts();
    kEnvironment::Shortcuts plainPath = shortcuts;
    plainPath.reusingExtents = false;
    environment.SetShortcuts(plainPath);
    const Seen plain = open();
    environment.SetShortcuts(shortcuts);
    ASSERT_GE(plain.list.size(), 4u);
    EXPECT_EQ(kept.list, plain.list);
    EXPECT_EQ(kept.across, plain.across);
    EXPECT_EQ(kept.down, plain.down);
    EXPECT_EQ(kept.extent, plain.extent);
}

// A custom N is clamped to the offered range; the spin steps it by one; the scale and
// page texts follow.
TEST_F(CPrintScaleDlgTest, CustomScalesAreClampedAndStepped)
{
    UseReferencePrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(100, 50);
    CPrintScaleDlg dlg(*drawing, "QVD");
    dlg.OnInitDialog();
    Type(dlg, "0");
    EXPECT_EQ(dlg.GetScale(), UINT(dlg.GetMinScale()));
    Type(dlg, "100000");
    EXPECT_EQ(dlg.GetScale(), UINT(dlg.GetMaxScale()));
    Type(dlg, "120");
    EXPECT_EQ(dlg.GetScale(), 120u);
    EXPECT_EQ(dlg.GetScaleText(), "Scale: 1 in = 10 ft");
    EXPECT_EQ(drawing->GetScale().m_nResolution, 24) << "logical units keep their size";
    // An entry of N 120 is selected, as the standard scale that has it.
    ASSERT_GE(dlg.GetSelectedEntry(), 0);
    EXPECT_EQ(dlg.GetScaleList()[dlg.GetSelectedEntry()].first, "1 inch = 10 feet");
    Type(dlg, "121");
    EXPECT_EQ(dlg.GetSelectedEntry(), -1) << "no entry has 121";
    EXPECT_EQ(dlg.GetScaleText(), "Scale: 1 in = 10.08 ft");

    auto* spin = dynamic_cast<QScrollBar*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_SPIN));
    ASSERT_NE(spin, nullptr);
    spin->triggerAction(QAbstractSlider::SliderSingleStepSub); // the up arrow
    auto* edit = dynamic_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_SCALE));
    EXPECT_EQ(edit->text(), "122");
    EXPECT_EQ(spin->value(), 1);
    spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    spin->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(edit->text(), "120");
    EXPECT_EQ(dlg.GetScaleText(), "Scale: 1 in = 10.08 ft") << "applied only by Apply";
}

// The grid is centred on the drawing's extent; tiles follow rows top to bottom and
// columns left to right, each one usable page, joining edge to edge.
TEST_F(CPrintScaleDlgTest, TheGridIsCentredAndItsTilesJoin)
{
    UseReferencePrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(100, 150);
    CPrintScaleDlg dlg(*drawing, "QVD");
    dlg.OnInitDialog();
    Type(dlg, "120");
    // 10 in by 15 in of paper on pages of 6 in by 8.5 in usable: 2 across, 2 down.
    EXPECT_DOUBLE_EQ(dlg.GetPageWidth(), 6.0);
    EXPECT_DOUBLE_EQ(dlg.GetPageHeight(), 8.5);
    ASSERT_EQ(dlg.GetPagesAcross(), 2);
    ASSERT_EQ(dlg.GetPagesDown(), 2);
    EXPECT_EQ(dlg.GetPagesText(), "Pages required: 4");
    // 6 in at 1 in = 10 ft is 60 ft: 1440 units; 8.5 in: 2040.
    EXPECT_EQ(dlg.GetPageSize().dx, 1440);
    EXPECT_EQ(dlg.GetPageSize().dy, 2040);
    const SRect grid = dlg.GetGrid();
    const SRect extent = dlg.GetExtent();
    EXPECT_NEAR((grid.left + grid.right) / 2.0, (extent.left + extent.right) / 2.0, 1.0);
    EXPECT_NEAR((grid.top + grid.bottom) / 2.0, (extent.top + extent.bottom) / 2.0, 1.0);
    EXPECT_NEAR(grid.right - grid.left, 2 * 1440, 1);
    EXPECT_NEAR(grid.top - grid.bottom, 2 * 2040, 1);
    // 1/64 in of paper at 1 in = 10 ft, 24 units a foot: 3.75 units.
    EXPECT_EQ(dlg.GetBorderWidth(), 3);
    EXPECT_EQ(dlg.GetPrintableRect().left, 450);
    EXPECT_EQ(dlg.GetUsableRect().left, 600);

    // Without borders the usable page is the printable one.
    auto* border = dynamic_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_BORDER));
    ASSERT_NE(border, nullptr);
    border->click();
    EXPECT_FALSE(dlg.GetBorder());
    EXPECT_EQ(dlg.GetUsableRect().left, 450);
    EXPECT_DOUBLE_EQ(dlg.GetPageWidth(), 6.5);
}

// Printed on the PDF writer at 1 inch = 10 feet, a street of 100 ft measures 10 in; in
// metric at 1 cm = 2 m, one of 30 m measures 15 cm. Legal paper across holds either.
TEST_F(CPrintScaleDlgTest, AStreetPrintedToScaleHasItsLengthOnPaper)
{
    UsePdfPrinter(QPageSize::Legal, QPageLayout::Landscape);
    struct Case
    {
        int metric;
        kScale scale;
        int length;     // logical
        int laneWidth;  // logical
        const char* n;
        double paperInches;
    };
    const Case cases[] = {
        {0, kScale(kPaperInch, kWorldFoot, 20.0, 24), 2400, 240, "120", 10.0},
        {1, kScale(kPaperCentimetre, kWorldMetre, 5.0, 100), 3000, 350, "200", 15.0 / 2.54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        m_world.Store().WriteInt("WorldSettings", "UnitType", c.metric);
        auto drawing = std::make_unique<kDrawing>("Drawing", c.scale, ModuleEnvironment());
        kLayer* streets = drawing->AddLayerByName(kLayer::kStreetsName);
        streets->AddShape(new kStrt(SPoint(-c.length / 2, 0), SPoint(c.length / 2, 0), c.scale,
                                    drawing->Environment().Settings(), 2, c.laneWidth, 0, 0),
                          false);
        CPrintScaleDlg dlg(*drawing, "QVD: street");
        dlg.OnInitDialog();
        auto* border = dynamic_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_BORDER));
        if (border->isChecked())
            border->click();
        Type(dlg, c.n);
        ASSERT_EQ(dlg.GetPagesAcross() * dlg.GetPagesDown(), 1);
        m_ui.fileNames.push_back(PdfPath());
        ASSERT_TRUE(dlg.OnOK());
        ASSERT_FALSE(m_messages.messages.empty());
        EXPECT_EQ(m_messages.messages.back().text, CPrintScaleDlg::kPrintComplete);
        ASSERT_EQ(PdfPageCount(PdfPath()), 1);
        const QImage page = RasterPage(PdfPath(), 1, 300);
        ASSERT_FALSE(page.isNull());
        // Along the street's edge lines: the first and last dark pixel of the longest row,
        // less the line's own width, which its ends stand out by (half of it each).
        double longest = 0;
        int edgeRow = -1, middle = 0;
        for (int y = 0; y < page.height(); ++y) {
            int first = -1, last = -1;
            for (int x = 0; x < page.width(); ++x)
                if (Dark(page.pixel(x, y))) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            if (first >= 0 && last - first + 1 > longest && last - first < page.width() * 0.9) {
                longest = last - first + 1;
                edgeRow = y;
                middle = (first + last) / 2;
            }
        }
        ASSERT_GE(edgeRow, 0);
        int top = edgeRow, bottom = edgeRow;
        while (top > 0 && Dark(page.pixel(middle, top - 1)))
            --top;
        while (bottom + 1 < page.height() && Dark(page.pixel(middle, bottom + 1)))
            ++bottom;
        longest -= bottom - top + 1;
        EXPECT_NEAR(longest / 300.0, c.paperInches, 0.01);
    }
}

// Over 2 x 2 pages: four pages of the printer's paper, each with its label, the marks of
// the pages before it, and the caption on the last; a rectangle across the sheets joins
// from page to page.
TEST_F(CPrintScaleDlgTest, TiledPagesJoinEdgeToEdge)
{
    UsePdfPrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(100, 150);
    CPrintScaleDlg dlg(*drawing, "QVD: tiles");
    dlg.OnInitDialog();
    Type(dlg, "120");
    ASSERT_EQ(dlg.GetPagesAcross(), 2);
    ASSERT_EQ(dlg.GetPagesDown(), 2);
    m_ui.fileNames.push_back(PdfPath());
    ASSERT_TRUE(dlg.OnOK());
    ASSERT_EQ(PdfPageCount(PdfPath()), 4);
    const QSizeF size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 612, 1);
    EXPECT_NEAR(size.height(), 792, 1);
    const int dpi = 200;
    QImage pages[4];
    for (int i = 0; i < 4; ++i) {
        pages[i] = RasterPage(PdfPath(), i + 1, dpi);
        ASSERT_FALSE(pages[i].isNull());
    }
    // Device rectangles at this resolution, on the paper (a quarter inch the printer
    // cannot print on before its origin).
    auto paperX = [&](int device) { return (device + 150) * dpi / 600.0; };
    const RECT usable = dlg.GetUsableRect();
    const double usableLeft = paperX(usable.left), usableRight = paperX(usable.right);
    const double usableTop = paperX(usable.top), usableBottom = paperX(usable.bottom);
    // The rectangle is 10 in by 15 in on paper: its left side on page 1 and its right side
    // on page 2 lie 10 in apart when the pages are laid edge to edge.
    const int row = int((usableTop + usableBottom) / 2);
    const std::vector<double> left = DarkRuns(pages[0], row, true);
    const std::vector<double> right = DarkRuns(pages[1], row, true);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    // Skip the border on the sheet's outside: the rectangle's side is the run inside the
    // usable area.
    auto inside = [&](const std::vector<double>& runs, bool first) {
        double found = -1;
        for (double x : runs)
            if (x > usableLeft + 2 && x < usableRight - 2) {
                found = x;
                if (first)
                    break;
            }
        return found;
    };
    const double x1 = inside(left, true), x2 = inside(right, false);
    ASSERT_GT(x1, 0);
    ASSERT_GT(x2, 0);
    EXPECT_NEAR(((usableRight - x1) + (x2 - usableLeft)) / dpi, 10.0, 0.02);
    const int column = int((usableLeft + usableRight) / 2);
    const std::vector<double> top = DarkRuns(pages[0], column, false);
    const std::vector<double> bottom = DarkRuns(pages[2], column, false);
    auto insideY = [&](const std::vector<double>& runs, bool first) {
        double found = -1;
        for (double y : runs)
            if (y > usableTop + 2 && y < usableBottom - 2) {
                found = y;
                if (first)
                    break;
            }
        return found;
    };
    const double y1 = insideY(top, true), y3 = insideY(bottom, false);
    ASSERT_GT(y1, 0);
    ASSERT_GT(y3, 0);
    EXPECT_NEAR(((usableBottom - y1) + (y3 - usableTop)) / dpi, 15.0, 0.02);
    // The label and the marks stand outside the printable area, the marks only where a
    // page follows another. The label of the first page stands above the sheet's top
    // border, clear of it: no line crosses it, and between the border and the drawing
    // area below it nothing is written.
    for (int i = 0; i < 4; ++i)
        SaveImage(pages[i], "CPrintScaleDlg_tile" + std::to_string(i + 1));
    const RECT printable = dlg.GetPrintableRect();
    const int border = int(std::lround(paperX(printable.top)));
    const int labelLeft = int(paperX(printable.left)) + 4, labelRight = labelLeft + dpi; // an inch of it
    auto darkInRows = [&](int from, int to) {
        int dark = 0;
        for (int y = from; y <= to; ++y)
            for (int x = labelLeft; x < labelRight; ++x)
                dark += Dark(pages[0].pixel(x, y));
        return dark;
    };
    EXPECT_GT(darkInRows(border - dpi / 4, border - 7), dpi / 10) << "the label above the border";
    EXPECT_EQ(darkInRows(border - 6, border - 4), 0) << "a gap between the label and the border";
    EXPECT_GT(darkInRows(border - 1, border + 1), dpi / 2) << "the border line";
    EXPECT_EQ(darkInRows(border + 4, int(usableTop) - 3), 0) << "nothing of the label below the border";
}

// More than 16 pages ask first; No keeps the dialog and prints nothing.
TEST_F(CPrintScaleDlgTest, ManyPagesAskBeforePrinting)
{
    UsePdfPrinter();
    std::unique_ptr<kDrawing> drawing = Rectangle(240, 280);
    CPrintScaleDlg dlg(*drawing, "QVD");
    dlg.OnInitDialog();
    Type(dlg, "36");
    const int pages = dlg.GetPagesAcross() * dlg.GetPagesDown();
    ASSERT_GT(pages, 16);
    m_messages.replies.push_back(IDNO);
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.back().text,
              std::to_string(pages) + " pages will be printed. Do you wish to continue?");
    EXPECT_FALSE(ExternalImageTools::FileExists(PdfPath()));
}

// The whole command as a user meets it: the dialog from the File menu's command, a scale
// chosen in the list, the preview looked at, Print; the choice stays with the drawing and
// the next opening selects it again.
TEST_F(CPrintScaleDlgTest, ASessionThroughTheCommand)
{
    UsePdfPrinter();
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    CQvDrawView* view = m_program->GetActiveView();
    ASSERT_NE(view, nullptr);
    kDrawing* drawing = view->GetCurrentDrawing();
    const kScale before = drawing->GetScale();
    std::string chosen;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CPrintScaleDlg&>(dialog);
        dialog.show();
        QListWidget* list = dlg.GetList();
        const int row = list->count() - 2;
        chosen = list->item(row)->text().toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
        EXPECT_EQ(dlg.GetScaleSel(), chosen);
        SaveScreenshot(dialog, "CPrintScaleDlg_session");
        auto* print = dynamic_cast<QPushButton*>(CDialogTemplate::GetDlgItem(dialog, IDOK));
        QTest::mouseClick(print, Qt::LeftButton);
        return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    m_ui.fileNames.push_back(PdfPath());
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdPrintToScale));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), CPrintScaleDlg::kCaption);
    EXPECT_GE(PdfPageCount(PdfPath()), 1);
    EXPECT_EQ(drawing->GetAttribute(CPrintScaleDlg::kAttrScaleSel), chosen);
    EXPECT_EQ(drawing->GetAttribute(CPrintScaleDlg::kAttrBorder), "1");
    EXPECT_FALSE(drawing->GetAttribute(CPrintScaleDlg::kAttrScale).empty());
    EXPECT_EQ(drawing->GetScale(), before) << "the drawing's own scale stays";

    // Opened again, the dialog selects the entry chosen.
    std::string selected;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CPrintScaleDlg&>(dialog);
        selected = dlg.GetScaleSel();
        return IDCANCEL;
    });
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdPrintToScale));
    EXPECT_EQ(selected, chosen);
}

// Print Setup's "Print to File (PDF)" names no file: Print asks for one. A name not given
// prints nothing and says nothing; a file in a read-only folder is not written, and the
// user is told which file and why, never "Print Complete", the dialog staying open; a file
// that can be written holds the page at the scale chosen (a rectangle 60 ft wide at 1 inch
// = 10 feet measures 6 inches) and is proposed again.
TEST_F(CPrintScaleDlgTest, APrintToAPdfFileAsksForItAndSaysWhatBecameOfIt)
{
    {
        std::unique_ptr<QPrinter> pdf = CreatePdfPrinter({});
        pdf->setPageSize(QPageSize(QPageSize::Letter));
        pdf->setPageOrientation(QPageLayout::Portrait);
        TheApp().TakePrinter(*pdf);
    }
    std::unique_ptr<kDrawing> drawing = Rectangle(60, 30);
    CPrintScaleDlg dlg(*drawing, "QVD: road.qvd");
    dlg.OnInitDialog();
    auto* border = dynamic_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(dlg, CPrintScaleDlg::IDC_BORDER));
    if (border->isChecked())
        border->click();
    Type(dlg, "120");
    ASSERT_EQ(dlg.GetPagesAcross() * dlg.GetPagesDown(), 1);

    m_ui.fileNames.push_back("");
    EXPECT_FALSE(dlg.OnOK());
    ASSERT_EQ(m_ui.fileFilters.size(), 1u);
    EXPECT_EQ(m_ui.fileFilters.back(), CPrintScaleDlg::kPdfFilter);
    EXPECT_TRUE(m_messages.messages.empty());

    namespace fs = std::filesystem;
    const std::string locked = m_world.user.File("locked");
    fs::create_directory(locked);
    ::chmod(locked.c_str(), 0555);
    {
        FilePermissionsBind bind;
        m_ui.fileNames.push_back(locked + "/road.pdf");
        EXPECT_FALSE(dlg.OnOK());
    }
    ::chmod(locked.c_str(), 0755);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages.back().text,
              "The drawing was not printed: printing to \"" + locked + "/road.pdf\" failed: Permission denied.");
    EXPECT_TRUE(fs::is_empty(locked));

    m_ui.fileNames.push_back(PdfPath());
    ASSERT_TRUE(dlg.OnOK());
    ASSERT_EQ(m_messages.messages.size(), 2u);
    EXPECT_EQ(m_messages.messages.back().text, CPrintScaleDlg::kPrintComplete);
    ASSERT_EQ(PdfPageCount(PdfPath()), 1);
    const QSizeF size = PdfPageSize(PdfPath());
    EXPECT_NEAR(size.width(), 612, 1);
    EXPECT_NEAR(size.height(), 792, 1);
    const QImage page = RasterPage(PdfPath(), 1, 300);
    ASSERT_FALSE(page.isNull());
    // The rectangle's middle lies on the middle of the page: its two sides cross that row.
    const std::vector<double> sides = DarkRuns(page, page.height() / 2, true);
    ASSERT_EQ(sides.size(), 2u);
    EXPECT_NEAR((sides[1] - sides[0]) / 300.0, 6.0, 0.01);
    // The next print proposes the file, and File > Print prints to it too.
    std::unique_ptr<QPrinter> current = TheApp().CreateCurrentPrinter();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current->outputFileName().toStdString(), PdfPath());
}

// The printers of File > Print: with no print queue the PDF writer, on the drawing's
// paper; only where no printer at all can be made the command says how to add a queue on
// this system, and opens nothing.
TEST_F(CPrintScaleDlgTest, WithoutAQueueThePdfWriterPrints)
{
    ASSERT_TRUE(Start({WriteDrawing("scene.qvd", {"Sketch"})}));
    std::string target;
    m_ui.dialogs.push_back([&](QDialog& dialog) {
        auto& dlg = dynamic_cast<CPrintScaleDlg&>(dialog);
        m_ui.fileNames.push_back(PdfPath());
        return dlg.OnOK() ? IDOK : IDCANCEL;
    });
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdPrintToScale));
    ASSERT_EQ(m_ui.dialogTitles.size(), 1u);
    EXPECT_EQ(m_ui.dialogTitles.back(), CPrintScaleDlg::kCaption);
    EXPECT_EQ(PdfPageCount(PdfPath()), 1);
    ASSERT_FALSE(m_messages.messages.empty());
    EXPECT_EQ(m_messages.messages.back().text, CPrintScaleDlg::kPrintComplete);

    m_ui.dialogTitles.clear();
    m_messages.messages.clear();
    kEnvironment& environment = m_program->GetActiveView()->GetCurrentDrawing()->Environment();
    environment.SetPrinterDCs([] { return std::unique_ptr<CDC>(); });
    const bool ran = m_program->GetMainFrame()->GetRouter().Execute(kCmdIdPrintToScale);
    environment.SetPrinterDCs({});
    ASSERT_TRUE(ran);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_EQ(m_messages.messages.back().text,
              "Before you can print, you need to install a printer.\nTo do this, add a print queue in the system's "
              "printer settings, or as root with the print system's lpadmin (for example: lpadmin -p NAME -E -v "
              "DEVICE-URI -m everywhere).");
    EXPECT_TRUE(m_ui.dialogTitles.empty());
}

} // namespace
