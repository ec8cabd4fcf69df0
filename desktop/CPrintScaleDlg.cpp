/*
 * Lets the user choose the scale at which a drawing is printed, shows its division into pages and
 * prints it. A choice is written into the drawing itself; the page tiling is then computed from
 * the drawing, and the fields and the preview follow from the tiling, so these steps must keep
 * that order. OnApply is this path, and the list, the Apply button and Enter in the scale field
 * lead to it. DoModal has the printer context for layout and preview made at its start and drops
 * it at its end, while printing takes a fresh one.
 */
#include "CPrintScaleDlg.h"
#include "CQvDrawView.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/CProgressDlg.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/MeasurementFields.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kSettings.h"
#include "common/context/Sdc.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "common/model/kDrawing.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CPrinterDC.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/WaitCursor.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>

namespace {

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The progress of that search shows after this long.
constexpr qint64 kProgressDelayMs = 1500;

// The preview's paint area.
class PreviewArea : public QWidget
{
public:
    explicit PreviewArea(CPrintScaleDlg& dlg, QWidget* parent) : QWidget(parent), m_dlg(dlg) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QImage image(size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(palette().window().color());
        {
            // The dialog draws through a CDC, which here works on an image. The inner block ends
            // the CDC before the painter copies that image to the widget.
            CDC dc;
            if (dc.CreateImageDC(&image)) {
                // Half a line of text, so the space between the pages grows with the font, but at
                // least one pixel.
                const int gap = std::max(1, fontMetrics().height() / 2);
                m_dlg.DrawPreview(dc, RECT{0, 0, width(), height()}, gap);
            }
        }
        QPainter painter(this);
        painter.drawImage(0, 0, image);
    }

private:
    CPrintScaleDlg& m_dlg;
};

// The file proposed for a print to PDF: the document's name from the title ("QVD: name"),
// its extension replaced.
std::string ProposedPdfName(const std::string& title)
{
    // "QVD: plan.v2.qvd" loses everything up to the first colon and space, then its last extension
    // only, and becomes "plan.v2.pdf". With no name left the proposal is "drawing.pdf".
    std::string name = title;
    if (const auto colon = name.find(": "); colon != std::string::npos)
        name = name.substr(colon + 2);
    name = QFileInfo(QString::fromStdString(name)).completeBaseName().toStdString();
    return (name.empty() ? std::string("drawing") : name) + ".pdf";
}

} // namespace

kEnvironment& CPrintScaleDlg::Environment() const
{
    return m_pDrawing->Environment();
}

std::unique_ptr<CDC> CPrintScaleDlg::CreatePrinterDC(kEnvironment& environment)
{
    // A factory given to the environment goes before the default printer. The result can be null,
    // so callers have to reckon with having no printer.
    const kEnvironment::PrinterDCFactory& made = environment.PrinterDCs();
    return made ? made() : std::unique_ptr<CDC>(CreateDefaultPrinterDC(TheApp()));
}

std::unique_ptr<CDC> CPrintScaleDlg::MakePrinterDC() const
{
    return CreatePrinterDC(Environment());
}

// Sets up the controls only; the values come with OnInitDialog. The drawing is kept by pointer and
// must outlive the dialog. A control that the template lacks, or has with another type, stays
// null, and the methods test for that before they use it.
CPrintScaleDlg::CPrintScaleDlg(kDrawing& drawing, const std::string& title, QWidget* parent)
    : QDialog(parent), m_strTitle(title), m_pDrawing(&drawing), m_tiling(&drawing)
{
    CDialogTemplate::Create(IDD, *this);
    setWindowTitle(kCaption);
    m_pList = dynamic_cast<QListWidget*>(CDialogTemplate::GetDlgItem(*this, IDC_SCALE_LIST));
    m_pSpin = dynamic_cast<QScrollBar*>(CDialogTemplate::GetDlgItem(*this, IDC_SPIN));
    m_pScaleEdit = dynamic_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*this, IDC_SCALE));
    m_pScaleLabel = dynamic_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, IDC_SCALE_TEXT));
    m_pPagesLabel = dynamic_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, IDC_PAGES_TEXT));
    m_pBorderCheck = dynamic_cast<QCheckBox*>(CDialogTemplate::GetDlgItem(*this, IDC_BORDER));
    // The hint runs over several lines, as a static text does.
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(true);
    // The hidden group box only marks where the preview goes.
    if (QWidget* box = CDialogTemplate::GetDlgItem(*this, IDC_PREVIEW)) {
        box->hide();
        m_pPreview = new PreviewArea(*this, this);
        m_pPreview->setGeometry(box->geometry());
        m_pPreview->show();
    }
    if (m_pSpin) {
        // Only the arrows count: each click is one step from the middle.
        m_pSpin->setRange(0, 2);
        m_pSpin->setPageStep(1);
        m_pSpin->setValue(1);
        // A click takes the value from 1 to 0 or 2, which reaches OnSpinDelta as -1 or 1. The
        // return to 1 is no click and is passed over.
        connect(m_pSpin, &QScrollBar::valueChanged, this, [this](int value) {
            if (value != 1)
                OnSpinDelta(value - 1);
        });
    }
    if (m_pList)
        connect(m_pList, &QListWidget::itemSelectionChanged, this, [this] {
            if (m_pList->signalsBlocked())
                return;
            OnScaleSelChange();
        });
    if (auto* apply = dynamic_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*this, IDC_APPLY))) {
        apply->setAutoDefault(true);
        connect(apply, &QPushButton::clicked, this, [this] { OnApply(); });
    }
    if (m_pBorderCheck)
        connect(m_pBorderCheck, &QCheckBox::clicked, this, [this] { OnBorderClicked(); });
    if (auto* setup = dynamic_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*this, IDC_PAGE_SETUP)))
        connect(setup, &QPushButton::clicked, this, [this] { OnPageSetup(); });
    // Print prints before the dialog closes, and may keep it open.
    if (auto* print = dynamic_cast<QPushButton*>(CDialogTemplate::GetDlgItem(*this, IDOK))) {
        // Left connected, accept would close the dialog even where OnOK refuses.
        disconnect(print, &QPushButton::clicked, this, &QDialog::accept);
        connect(print, &QPushButton::clicked, this, [this] {
            if (OnOK())
                accept();
        });
    }
    // Enter applies the scale typed, as the default button.
    if (m_pScaleEdit)
        connect(m_pScaleEdit, &QLineEdit::returnPressed, this, [this] { OnApply(); });
}

CPrintScaleDlg::~CPrintScaleDlg() = default;

int CPrintScaleDlg::DoModal()
{
    // The printer context must exist before the dialog shows, because the first layout and the
    // preview take the page from it.
    OnInitDialog();
    const int result = BlockingUi().DoModal(*this);
    m_pPrinterDC.reset();
    return result;
}

kScale CPrintScaleDlg::ScaleOf(UINT n) const
{
    return kPageTiling::ScaleOf(m_pDrawing->GetScale(), int(n), m_bMetric);
}

std::string CPrintScaleDlg::StandardScaleText(int n, bool metric)
{
    // Imperial scales are whole feet, so 120 gives 10; the division drops the inches of a number
    // that is no multiple of 12. Metric scales are written with as many decimals as they need: 200
    // gives 2, 250 gives 2.5 and 125 gives 1.25.
    if (!metric)
        return FormatPrintf(kInchFeet, n / 12);
    if (n % 100 == 0)
        return FormatPrintf(kCmWholeMetres, n / 100);
    if (n % 10 == 0)
        return FormatPrintf(kCmTenthMetres, n * 0.01);
    return FormatPrintf(kCmMetres, n * 0.01);
}

void CPrintScaleDlg::SetDrawingScale(UINT n)
{
    // This changes the drawing itself, not a copy, and the tiling does not know of it until
    // ComputePageLayout has run.
    m_pDrawing->SetScale(ScaleOf(n));
}

UINT CPrintScaleDlg::ClampScale(UINT n) const
{
    // Negative limits count as 0, since as unsigned numbers they would turn into huge ones. The
    // lower limit is applied last and so wins if the two ever cross. Between 36 and 720, an entry
    // of 10 becomes 36 and one of 1000 becomes 720.
    n = std::min(n, UINT(std::max(m_tiling.m_nMaxScale, 0)));
    return std::max(n, UINT(std::max(m_tiling.m_nMinScale, 0)));
}

void CPrintScaleDlg::StoreChoice(kDrawing& drawing) const
{
    // OnInitDialog reads these three attributes back the next time; the list entry is kept by its
    // text, not by its number.
    drawing.SetAttribute(kAttrScale, FormatPrintf("%d", int(m_nScale)));
    drawing.SetAttribute(kAttrBorder, FormatPrintf("%d", m_tiling.m_bBorder ? 1 : 0));
    drawing.SetAttribute(kAttrScaleSel, m_strScaleSel);
}

void CPrintScaleDlg::OnInitDialog()
{
    // Made first, since the page geometry further down is measured on it; with no printer it stays
    // null and that step is left out.
    m_pPrinterDC = MakePrinterDC();
    kSettings& settings = m_pDrawing->Environment().Settings();
    m_bMetric = settings.GetInt("WorldSettings", "UnitType", 0) == 1;
    const std::string scale = m_pDrawing->GetAttribute(kAttrScale);
    const std::string border = m_pDrawing->GetAttribute(kAttrBorder);
    const std::string selection = m_pDrawing->GetAttribute(kAttrScaleSel);
    // The drawing's own choice goes before the profile's, which is on by default. Text that is not
    // a number reads as 0 and turns the border off.
    m_tiling.m_bBorder = (border.empty() ? settings.GetInt("Print", "Border", 1) : std::atoi(border.c_str())) != 0;
    if (scale.empty()) {
        m_nScale = UINT(std::max(0, m_pDrawing->GetScale().GetScaleDenominator()));
    } else {
        // Text that is not a number, or a negative one, becomes 0.
        m_nScale = UINT(std::max(0, std::atoi(scale.c_str())));
        kScale own = m_pDrawing->GetScale();
        const double metresPerPaper = PaperUnitRatio(own.m_nPaperUnit, kPaperCentimetre) * 0.01;
        const double metresPerWorld = MetersPerWorldUnit(own.m_nWorldUnit);
        if (metresPerWorld > 0.0) {
            // The ratio is world units for one paper unit. With centimetres on paper and metres in
            // the world, a remembered 100 gives 100 * 0.01 / 1 = 1, one metre to the centimetre.
            own.m_dRatio = m_nScale * metresPerPaper / metresPerWorld;
            // The remembered scale is the file's text: only one a drawing can have is set.
            if (own.HasUsableDivisors())
                m_pDrawing->SetScale(own);
        }
    }
    LoadMargins();
    // The page alone: the Apply that ends the initialisation lays the drawing out at the
    // scale chosen, and its extent at its own scale would be measured for nothing (every
    // text of a big drawing laid out once more).
    if (m_pPrinterDC)
        m_tiling.ComputePageGeometry(*m_pPrinterDC);
    DescribeLayout();
    UpdateData(false);
    // Besides filling the list this sets the limits that ClampScale uses, so it must come before
    // either OnApply below.
    BuildScaleList();

    if (!selection.empty() && m_pList) {
        // The remembered entry is looked up by its text because the number behind a fitting entry
        // depends on the printer, the margins and the border. The same wording then picks the
        // scale that fits today.
        for (int i = 0; i < m_pList->count(); ++i) {
            if (m_pList->item(i)->text().toStdString() == selection) {
                // Without the blocker, setting the row would call OnScaleSelChange, and the scale
                // would be applied twice.
                const QSignalBlocker quiet(m_pList);
                m_pList->setCurrentRow(i);
                m_nScale = m_pList->item(i)->data(Qt::UserRole).toUInt();
                m_strScaleSel = selection;
                // OnApply reads the scale back from its field, so the field must hold the new
                // number first.
                UpdateData(false);
                OnApply();
                break;
            }
        }
    }
    // Nothing was remembered, or the list no longer has it: the dialog starts with the scale that
    // fits one page.
    if (GetSelectedEntry() < 0) {
        m_nScale = UINT(m_tiling.m_nOnePageScale);
        m_strScaleSel = m_strOnePageText;
        if (m_pList) {
            const QSignalBlocker quiet(m_pList);
            for (int i = 0; i < m_pList->count(); ++i) {
                if (m_pList->item(i)->text().startsWith(QString::fromStdString(m_strOnePageText))) {
                    m_pList->setCurrentRow(i);
                    break;
                }
            }
        }
        UpdateData(false);
        OnApply();
    }
}

void CPrintScaleDlg::LoadMargins()
{
    kPrtSettingsDrawing settings;
    // The profile's defaults come first and the drawing's own settings over them; the other way
    // round, the defaults would overwrite the drawing's margins.
    settings.LoadDefaultMargins(m_pDrawing->Environment().Settings());
    m_pDrawing->GetPrintSettings(settings);
    m_tiling.m_dTopMargin = PaperMarginInches(settings.m_strTopMargin);
    m_tiling.m_dBottomMargin = PaperMarginInches(settings.m_strBottomMargin);
    m_tiling.m_dLeftMargin = PaperMarginInches(settings.m_strLeftMargin);
    m_tiling.m_dRightMargin = PaperMarginInches(settings.m_strRightMargin);
}

// Has to follow every change of the drawing's scale or of the border. The two texts made here
// reach the labels only with the next UpdateData(false).
void CPrintScaleDlg::ComputePageLayout()
{
    m_tiling.ComputePageLayout(m_pPrinterDC.get());
    DescribeLayout();
}

void CPrintScaleDlg::DescribeLayout()
{
    m_strScaleText = kScaleText + m_pDrawing->GetScale().DescribeShort();
    m_strPagesText = FormatPrintf(kPagesText, m_tiling.PageCount());
}

void CPrintScaleDlg::BuildScaleList()
{
    // The profile may lower the largest grid searched, or raise it to 25 at most.
    const int gridMax = std::min(m_pDrawing->Environment().Settings().GetInt("Print", "GridMax", 10), 25);
    // Both limits are set afresh on each call, because the upper one is doubled further down:
    // without this, a second build would go on from 720 to 1440.
    m_tiling.m_nMinScale = 36;
    m_tiling.m_nMaxScale = 360;
    if (m_pList)
        m_pList->clear();
    auto insertTop = [this](const std::string& text, int n) {
        if (!m_pList)
            return;
        auto* item = new QListWidgetItem(QString::fromStdString(text));
        // The number behind the text is what the selection methods read. Each new entry goes to
        // the top, so the one reported last by the search stands first.
        item->setData(Qt::UserRole, n);
        m_pList->insertItem(0, item);
    };

    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    // An empty drawing has nothing to fit, so no printer is asked for and the list holds standard
    // scales only, as it does when there is no printer.
    std::unique_ptr<CDC> printer = bounds.IsEmpty() ? nullptr : MakePrinterDC();
    if (printer) {
        WaitCursor wait;
        CProgressDlg progress(Environment(), CProgressDlg::kDefaultCaptionId);
        QElapsedTimer clock;
        clock.start();
        // Called as the search goes on. A quick search ends before the delay and shows no window;
        // once the window is open, each pass moves it one step. If it cannot be made, the next
        // pass tries again.
        const auto pass = [&progress, &clock] {
            if (progress.IsOpen()) {
                progress.StepIt();
            } else if (clock.elapsed() > kProgressDelayMs && progress.Create()) {
                progress.SetRange(1, 75);
                progress.SetStep(1);
                progress.ShowCancelButton(false);
            }
        };
        // The search reports each fitting scale with its number of pages. The text of the one-page
        // entry is kept, because OnInitDialog looks for that entry when nothing else is selected.
        m_tiling.FindFittingScales(*printer, gridMax, 20, m_bMetric, pass,
                                   [this, &insertTop](int n, int, int, int pages) {
                                       if (pages == 1) {
                                           m_strOnePageText = kFitOnePage;
                                           insertTop(kFitOnePage, n);
                                       } else {
                                           insertTop(FormatPrintf(kFitPages, pages), n);
                                       }
                                   });
        printer.reset();
        progress.DestroyWindow();
    }
    // Doubled as a 64-bit number and then limited to the range of int, so a very large scale
    // cannot overflow. A limit of 360 becomes 720, which leaves room for coarser standard scales
    // than the drawing needs.
    m_tiling.m_nMaxScale = SaturateToInt(2LL * m_tiling.m_nMaxScale);
    for (int n : m_bMetric ? kMetricScales : kImperialScales) {
        if (n >= m_tiling.m_nMinScale && n <= m_tiling.m_nMaxScale && m_pList) {
            auto* item = new QListWidgetItem(QString::fromStdString(StandardScaleText(n, m_bMetric)));
            item->setData(Qt::UserRole, n);
            m_pList->addItem(item);
        }
    }
}

// With save true the fields go into the members, otherwise the members into the fields and labels.
// A scale that cannot be read gives false before the border is taken over, and the methods that
// read the fields stop there.
bool CPrintScaleDlg::UpdateData(bool save)
{
    CDataExchange dx(*this, save);
    dx.Text(IDC_SCALE, m_nScale);
    if (dx.Failed())
        return false;
    int border = m_tiling.m_bBorder ? 1 : 0;
    dx.Check(IDC_BORDER, border);
    if (save) {
        m_tiling.m_bBorder = border != 0;
    } else {
        if (m_pScaleLabel)
            m_pScaleLabel->setText(QString::fromStdString(m_strScaleText));
        if (m_pPagesLabel)
            m_pPagesLabel->setText(QString::fromStdString(m_strPagesText));
    }
    return true;
}

int CPrintScaleDlg::GetSelectedEntry() const
{
    if (!m_pList)
        return -1;
    const QList<QListWidgetItem*> selected = m_pList->selectedItems();
    // The selection is asked for, not the current row, which can remain without being selected.
    // With no list or no selection the result is -1, which must not be used as a row.
    return selected.isEmpty() ? -1 : m_pList->row(selected.front());
}

std::vector<std::pair<std::string, int>> CPrintScaleDlg::GetScaleList() const
{
    std::vector<std::pair<std::string, int>> entries;
    for (int i = 0; m_pList && i < m_pList->count(); ++i)
        entries.emplace_back(m_pList->item(i)->text().toStdString(), m_pList->item(i)->data(Qt::UserRole).toInt());
    return entries;
}

void CPrintScaleDlg::SelectScale(UINT n)
{
    if (!m_pList)
        return;
    // A fitting entry and a standard scale can have the same number. If the selected entry already
    // has it, it stays, where a search from the top might jump to the other one.
    const int current = GetSelectedEntry();
    if (current >= 0 && m_pList->item(current)->data(Qt::UserRole).toUInt() == n)
        return;
    // Kept quiet because a selection signal would lead through OnScaleSelChange to OnApply and
    // back here. A number that no entry has leaves the list without a selection.
    const QSignalBlocker quiet(m_pList);
    m_pList->clearSelection();
    m_pList->setCurrentRow(-1);
    for (int i = 0; i < m_pList->count(); ++i) {
        if (m_pList->item(i)->data(Qt::UserRole).toUInt() == n) {
            m_pList->setCurrentRow(i);
            break;
        }
    }
}

void CPrintScaleDlg::OnApply()
{
    if (!UpdateData(true))
        return;
    // The number is brought into range before it reaches the drawing, and the later
    // UpdateData(false) shows the result: 10 typed with a lower limit of 36 turns into 36 in the
    // field.
    m_nScale = ClampScale(m_nScale);
    SetDrawingScale(m_nScale);
    ComputePageLayout();
    SelectScale(m_nScale);
    UpdateData(false);
    InvalidatePreview();
}

void CPrintScaleDlg::OnScaleSelChange()
{
    const int row = GetSelectedEntry();
    // A cleared selection is reported too and changes nothing.
    if (row < 0)
        return;
    m_strScaleSel = m_pList->item(row)->text().toStdString();
    m_nScale = m_pList->item(row)->data(Qt::UserRole).toUInt();
    // OnApply starts by reading the field, so without this the old number would come back.
    UpdateData(false);
    OnApply();
}

void CPrintScaleDlg::OnSpinDelta(int delta)
{
    if (!UpdateData(true))
        return;
    // The arrow that lowers the bar's value raises the scale number: from 48, a delta of -1 gives
    // 49 and a delta of 1 gives 47.
    m_nScale = delta < 0 ? m_nScale + 1 : m_nScale - 1;
    m_nScale = ClampScale(m_nScale);
    if (m_pSpin) {
        const QSignalBlocker quiet(m_pSpin);
        // Back to the middle, so that the next click either way is a change of value again; left
        // at an end, a second click on the same arrow would not be heard.
        m_pSpin->setValue(1);
    }
    // Only the field shows the step. The drawing, the layout and the preview follow when the scale
    // is applied.
    if (m_pScaleEdit)
        m_pScaleEdit->setText(QString::number(m_nScale));
}

// The border takes room from each page, so the fitting scales change with it and the list has to
// be built anew. The selected entry is found again by its text.
void CPrintScaleDlg::OnBorderClicked()
{
    if (!UpdateData(true))
        return;
    UINT n = m_nScale;
    ComputePageLayout();
    const int row = GetSelectedEntry();
    // Copied as text before the rebuild, which deletes the list's items.
    const QString remembered = row >= 0 ? m_pList->item(row)->text() : QString();
    BuildScaleList();
    n = ClampScale(n);
    if (m_pList) {
        const QSignalBlocker quiet(m_pList);
        for (int i = 0; !remembered.isEmpty() && i < m_pList->count(); ++i) {
            if (m_pList->item(i)->text() == remembered) {
                m_pList->setCurrentRow(i);
                // The entry found again may have another number now: a drawing that fits one page
                // at 96 may need 100 once the border is on.
                n = m_pList->item(i)->data(Qt::UserRole).toUInt();
                break;
            }
        }
    }
    if (GetSelectedEntry() < 0)
        SelectScale(n);
    // A number changed by the limits or by the rebuilt list goes into the drawing, and the pages
    // are laid out once more for it.
    if (n != m_nScale) {
        m_nScale = n;
        SetDrawingScale(n);
        ComputePageLayout();
    }
    UpdateData(false);
    InvalidatePreview();
}

void CPrintScaleDlg::OnPageSetup()
{
    if (!UpdateData(true))
        return;
    // The dialog ends with the same result as after printing, so this flag is what tells the two
    // apart.
    m_bPageSetup = true;
    accept();
}

void CPrintScaleDlg::InvalidatePreview()
{
    if (m_pPreview)
        m_pPreview->update();
}

void CPrintScaleDlg::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
}

void CPrintScaleDlg::DrawPreview(CDC& dc, const RECT& preview, int gap)
{
    // Without a printer, or before there is a layout with usable room, nothing is drawn and the
    // widget keeps its plain background. This also keeps zeros out of the divisions below.
    const int across = m_tiling.m_nPagesAcross;
    const int down = m_tiling.m_nPagesDown;
    if (!m_pPrinterDC || across < 1 || down < 1 || Width(m_tiling.m_rcUsable) <= 0 || Height(m_tiling.m_rcUsable) <= 0)
        return;
    // A pushed frame (shadow above and left, light below and right) filled grey.
    const int w = Width(preview), h = Height(preview);
    dc.FillSolidRect(preview.left, preview.top, w, 2, RGB(128, 128, 128));
    dc.FillSolidRect(preview.left, preview.top, 2, h, RGB(128, 128, 128));
    dc.FillSolidRect(preview.left, preview.bottom - 2, w, 2, RGB(255, 255, 255));
    dc.FillSolidRect(preview.right - 2, preview.top, 2, h, RGB(255, 255, 255));
    dc.FillSolidRect(preview.left + 2, preview.top + 2, w - 4, h - 4, RGB(128, 128, 128));

    CDC& printer = *m_pPrinterDC;
    const double physicalWidth = printer.GetDeviceCaps(PHYSICALWIDTH);
    const double physicalHeight = printer.GetDeviceCaps(PHYSICALHEIGHT);
    const double dpiX = printer.GetDeviceCaps(LOGPIXELSX);
    const double dpiY = printer.GetDeviceCaps(LOGPIXELSY);
    if (physicalWidth <= 0 || physicalHeight <= 0)
        return;
    const RECT area{preview.left + gap, preview.top + gap, preview.right - gap, preview.bottom - gap};
    // Gaps lie between pages only, one fewer than there are pages: three pages across 320 pixels
    // with a gap of 10 leave 300 for the pages.
    const int spaceWidth = Width(area) - (across - 1) * gap;
    const int spaceHeight = Height(area) - (down - 1) * gap;
    if (spaceWidth <= 0 || spaceHeight <= 0)
        return;
    // The proportion is that of the whole grid, not of a single page, so one comparison decides
    // whether the width or the height is the limit. Two pages of 2100 by 2970 side by side give
    // 1.414; in a space of 300 by 300 they need a height of 213 at most, so the width decides, and
    // each page is 150 by 212.
    const double aspect = (across * physicalWidth) / (down * physicalHeight);
    int pageWidth, pageHeight;
    if (std::ceil(spaceWidth / aspect) <= spaceHeight) {
        pageWidth = spaceWidth / across;
        pageHeight = int(std::floor(spaceWidth / aspect / down));
    } else {
        pageWidth = int(std::floor(spaceHeight * aspect / across));
        pageHeight = spaceHeight / down;
    }
    // A margin in inches times the resolution is printer pixels, and divided by the paper's width
    // it is a share of the page. Half an inch at 300 dpi on paper 2550 wide is 8.8 of 150 preview
    // pixels, cut to 8.
    const int left = TruncateToInt(pageWidth * m_tiling.m_dLeftMargin * dpiX / physicalWidth);
    const int right = TruncateToInt(pageWidth * m_tiling.m_dRightMargin * dpiX / physicalWidth);
    const int top = TruncateToInt(pageHeight * m_tiling.m_dTopMargin * dpiY / physicalHeight);
    const int bottom = TruncateToInt(pageHeight * m_tiling.m_dBottomMargin * dpiY / physicalHeight);
    // The border takes a quarter of an inch; the horizontal measure serves for all four sides.
    const int inset = m_tiling.m_bBorder ? TruncateToInt(pageWidth * 0.25 * dpiX / physicalWidth) : 0;

    std::vector<RECT> pages;
    for (int row = 0; row < down; ++row) {
        // The pages are collected row by row, and their place in this order is the number handed
        // to PrintTile below. The white sheets are drawn even if the drawing is empty.
        for (int column = 0; column < across; ++column) {
            const int x = area.left + column * (pageWidth + gap);
            const int y = area.top + row * (pageHeight + gap);
            RECT page{x, y, x + pageWidth, y + pageHeight};
            dc.FillSolidRect(&page, RGB(255, 255, 255));
            pages.push_back(page);
        }
    }
    if (m_tiling.m_rcExtent.IsEmpty())
        return;
    // Margins and border insets of all the pages are taken off first. What remains is fitted to
    // the whole grid at once, so all tiles share one zoom and the drawing goes on from page to
    // page at the same size.
    double zoom = 1.0;
    const int fitWidth = spaceWidth - across * (left + right + 2 * inset);
    const int fitHeight = spaceHeight - down * (top + bottom + 2 * inset);
    if (fitWidth > 0 && fitHeight > 0) {
        Sdc fit(&dc, m_pDrawing->GetScale(), m_pDrawing->Environment().Settings(), FALSE);
        fit.SetShortcuts(m_pDrawing->Environment().GetShortcuts());
        fit.ZoomToFit(RECT{0, 0, fitWidth, fitHeight}, m_tiling.m_rcGrid, 0);
        zoom = fit.m_dZoom;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        // Printable is the page within its margins; usable lies inside that by the border's inset
        // and equals it when there is no border.
        const RECT printable{pages[i].left + left, pages[i].top + top, pages[i].right - right, pages[i].bottom - bottom};
        const RECT usable{printable.left + inset, printable.top + inset, printable.right - inset,
                          printable.bottom - inset};
        PrintTile(dc, zoom, printable, usable, int(i));
    }
}

bool CPrintScaleDlg::OnOK()
{
    // False keeps the dialog open here and at each refusal below, so the user can correct the
    // entry or choose again.
    if (!UpdateData(true))
        return false;
    const int pages = m_tiling.m_nPagesAcross * m_tiling.m_nPagesDown;
    if (pages > kAskAbovePages && Environment().MessageBox(FormatPrintf(kManyPages, pages), MB_YESNO) != IDYES)
        return false;
    // The preview's context is left alone; this one is for the print job.
    std::unique_ptr<CDC> dc = MakePrinterDC();
    if (!dc) {
        Environment().MessageBox(std::string(kNoPrinter1) + kNoPrinter2, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The PDF writer prints into a file the user names (the last one proposed), as the
    // print dialog of File > Print asks for it; no name, no print.
    auto* device = dynamic_cast<CPrinterDC*>(dc.get());
    // A context of another kind, such as a factory may give, has no QPrinter to ask, so no file
    // name is requested for it.
    QPrinter* pdf = device && device->GetPrinter() && device->GetPrinter()->outputFormat() == QPrinter::PdfFormat
                        ? device->GetPrinter()
                        : nullptr;
    if (pdf) {
        std::string path = pdf->outputFileName().toStdString();
        if (path.empty())
            path = ProposedPdfName(m_strTitle);
        if (!BlockingUi().GetFileName(false, kPdfFilter, path, this))
            return false;
        pdf->setOutputFileName(QString::fromStdString(path));
    }
    std::string failure;
    const int printed = m_tiling.PrintPages(*dc, m_strTitle, m_strTitle + "     " + m_strScaleText, true, true, failure);
    if (printed <= 0) {
        // Nothing was produced: the user hears where and why, and may choose again.
        Environment().MessageBox(FormatPrintf(CQvDrawView::kNotPrinted, failure.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // The file is proposed again next time, and File > Print offers it too.
    if (pdf && !Environment().PrinterDCs())
        TheApp().TakePrinter(*pdf);
    // The PDF printer was reached through this context, so it is handed on before this point and
    // not used afterwards. The context ends before the user is told that printing is complete.
    dc.reset();
    Environment().MessageBox(kPrintComplete, MB_OK);
    return true;
}
