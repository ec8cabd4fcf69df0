#include "CPrintScaleDlg.h"
#include "common/application/CProgressDlg.h"
#include "common/application/DefaultPrinterDC.h"
#include "common/application/MeasurementFields.h"
#include "common/application/UnitRatios.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/application/kSettings.h"
#include "common/context/PrintZoom.h"
#include "common/context/Sdc.h"
#include "common/context/SolidPenRec.h"
#include "common/geometry/TruncateToInt16.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/TruncateToInt.h"
#include "common/model/kDrawing.h"
#include "platform/base/NumberFormat.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CPrintJob.h"
#include "platform/gdi/CRgn.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

CPrintScaleDlg::PrinterDCFactory& PrinterDCs()
{
    static CPrintScaleDlg::PrinterDCFactory factory;
    return factory;
}

int CeilPages(double length, double page)
{
    if (page <= 0.0)
        return 1;
    const double pages = std::ceil(length / page);
    return pages < 1.0 ? 1 : pages > 1e6 ? 1000000 : int(pages);
}

int Width(const RECT& r)
{
    return r.right - r.left;
}

int Height(const RECT& r)
{
    return r.bottom - r.top;
}

// The search for fitting scales gives up after this many passes: a drawing whose extent
// does not shrink with the scale (text at a fixed paper size) never fits one page.
constexpr int kMaxScalePasses = 2000;
// The progress of that search shows after this long.
constexpr qint64 kProgressDelayMs = 1500;

// A wait cursor while it lives.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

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
            CDC dc;
            if (dc.CreateImageDC(&image)) {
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

} // namespace

void CPrintScaleDlg::SetPrinterDCFactory(PrinterDCFactory factory)
{
    PrinterDCs() = std::move(factory);
}

std::unique_ptr<CDC> CPrintScaleDlg::MakePrinterDC()
{
    if (PrinterDCs())
        return PrinterDCs()();
    return std::unique_ptr<CDC>(CreateDefaultPrinterDC());
}

CPrintScaleDlg::CPrintScaleDlg(kDrawing* drawing, const std::string& title, QWidget* parent)
    : QDialog(parent), m_strTitle(title), m_pDrawing(drawing)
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
    OnInitDialog();
    const int result = BlockingUi().DoModal(*this);
    m_pPrinterDC.reset();
    return result;
}

kScale CPrintScaleDlg::ScaleOf(UINT n) const
{
    const kScale& own = m_pDrawing->GetScale();
    const double resolution = own.m_nResolution;
    if (m_bMetric)
        return kScale(kPaperCentimetre, kWorldMetre, n * 0.01,
                      TruncateToInt16(RoundToInt(WorldUnitRatio(kWorldMetre, own.m_nWorldUnit) * resolution)));
    return kScale(kPaperInch, kWorldFoot, n / 12.0,
                  TruncateToInt16(RoundToInt(WorldUnitRatio(kWorldFoot, own.m_nWorldUnit) * resolution)));
}

std::string CPrintScaleDlg::StandardScaleText(int n, bool metric)
{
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
    m_pDrawing->SetScale(ScaleOf(n));
}

UINT CPrintScaleDlg::ClampScale(UINT n) const
{
    n = std::min(n, UINT(std::max(m_nMaxScale, 0)));
    return std::max(n, UINT(std::max(m_nMinScale, 0)));
}

void CPrintScaleDlg::StoreChoice(kDrawing& drawing) const
{
    drawing.SetAttribute(kAttrScale, FormatPrintf("%d", int(m_nScale)));
    drawing.SetAttribute(kAttrBorder, FormatPrintf("%d", m_bBorder ? 1 : 0));
    drawing.SetAttribute(kAttrScaleSel, m_strScaleSel);
}

void CPrintScaleDlg::OnInitDialog()
{
    m_pPrinterDC = MakePrinterDC();
    m_bMetric = TheSettings().GetInt("WorldSettings", "UnitType", 0) == 1;
    const std::string scale = m_pDrawing->GetAttribute(kAttrScale);
    const std::string border = m_pDrawing->GetAttribute(kAttrBorder);
    const std::string selection = m_pDrawing->GetAttribute(kAttrScaleSel);
    m_bBorder = (border.empty() ? TheSettings().GetInt("Print", "Border", 1) : std::atoi(border.c_str())) != 0;
    if (scale.empty()) {
        m_nScale = UINT(std::max(0, m_pDrawing->GetScale().GetScaleDenominator()));
    } else {
        m_nScale = UINT(std::max(0, std::atoi(scale.c_str())));
        kScale own = m_pDrawing->GetScale();
        const double metresPerPaper = PaperUnitRatio(own.m_nPaperUnit, kPaperCentimetre) * 0.01;
        const double metresPerWorld = MetersPerWorldUnit(own.m_nWorldUnit);
        if (metresPerWorld > 0.0) {
            own.m_dRatio = m_nScale * metresPerPaper / metresPerWorld;
            m_pDrawing->SetScale(own);
        }
    }
    LoadMargins();
    ComputePageLayout();
    UpdateData(false);
    BuildScaleList();

    if (!selection.empty() && m_pList) {
        for (int i = 0; i < m_pList->count(); ++i) {
            if (m_pList->item(i)->text().toStdString() == selection) {
                const QSignalBlocker quiet(m_pList);
                m_pList->setCurrentRow(i);
                m_nScale = m_pList->item(i)->data(Qt::UserRole).toUInt();
                m_strScaleSel = selection;
                UpdateData(false);
                OnApply();
                break;
            }
        }
    }
    if (GetSelectedEntry() < 0) {
        m_nScale = UINT(m_nOnePageScale);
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
    settings.LoadDefaultMargins();
    m_pDrawing->GetPrintSettings(settings);
    m_dTopMargin = PaperMarginInches(settings.m_strTopMargin);
    m_dBottomMargin = PaperMarginInches(settings.m_strBottomMargin);
    m_dLeftMargin = PaperMarginInches(settings.m_strLeftMargin);
    m_dRightMargin = PaperMarginInches(settings.m_strRightMargin);
}

void CPrintScaleDlg::ComputePageLayout()
{
    m_nPagesAcross = m_nPagesDown = 1;
    m_rcExtent = SRect();
    if (m_pPrinterDC) {
        CDC& printer = *m_pPrinterDC;
        const int dpiX = printer.GetDeviceCaps(LOGPIXELSX);
        const int dpiY = printer.GetDeviceCaps(LOGPIXELSY);
        m_rcPrintable = ::GetPrintableRect(&printer, m_dLeftMargin, m_dTopMargin, m_dRightMargin, m_dBottomMargin);
        m_rcUsable = m_rcPrintable;
        if (m_bBorder) {
            m_rcUsable.left += dpiX / 4;
            m_rcUsable.right -= dpiX / 4;
            m_rcUsable.top += dpiY / 4;
            m_rcUsable.bottom -= dpiY / 4;
        }
        m_dPageWidth = dpiX > 0 ? double(Width(m_rcUsable)) / dpiX : 0.0;
        m_dPageHeight = dpiY > 0 ? double(Height(m_rcUsable)) / dpiY : 0.0;
        SRect bounds;
        m_pDrawing->GetBounds(bounds);
        if (bounds.IsEmpty()) {
            m_szPage = SSize(0, 0);
            m_nBorderWidth = 0;
        } else {
            const kScale& scale = m_pDrawing->GetScale();
            Sdc measure(&printer, scale, TRUE);
            measure.SetZoom(1.0, m_rcUsable, bounds.Center());
            m_pDrawing->GetExtent(m_rcExtent, measure, false);
            m_nPagesAcross = CeilPages(scale.LogicalToInches(double(m_rcExtent.right) - m_rcExtent.left), m_dPageWidth);
            m_nPagesDown = CeilPages(scale.LogicalToInches(double(m_rcExtent.top) - m_rcExtent.bottom), m_dPageHeight);
            m_szPage = SSize(scale.InchesToLogical(m_dPageWidth), scale.InchesToLogical(m_dPageHeight));
            m_nBorderWidth = TruncateToInt16(dpiX / 64.0 * measure.m_dLogUnitsPerPixel);
        }
        // The grid centred on the extent.
        const long long gridWidth = static_cast<long long>(m_nPagesAcross) * m_szPage.dx;
        const long long gridHeight = static_cast<long long>(m_nPagesDown) * m_szPage.dy;
        const long long growX = (gridWidth - (static_cast<long long>(m_rcExtent.right) - m_rcExtent.left)) / 2;
        const long long growY = (gridHeight - (static_cast<long long>(m_rcExtent.top) - m_rcExtent.bottom)) / 2;
        m_rcGrid = SRect(SaturateToInt(m_rcExtent.left - growX), SaturateToInt(m_rcExtent.top + growY),
                         SaturateToInt(m_rcExtent.right + growX), SaturateToInt(m_rcExtent.bottom - growY));
    }
    m_strScaleText = kScaleText + m_pDrawing->GetScale().DescribeShort();
    m_strPagesText = FormatPrintf(kPagesText, m_nPagesAcross * m_nPagesDown);
}

void CPrintScaleDlg::BuildScaleList()
{
    const int gridMax = std::min(TheSettings().GetInt("Print", "GridMax", 10), 25);
    m_nMinScale = 36;
    m_nMaxScale = 360;
    if (m_pList)
        m_pList->clear();
    auto insertTop = [this](const std::string& text, int n) {
        if (!m_pList)
            return;
        auto* item = new QListWidgetItem(QString::fromStdString(text));
        item->setData(Qt::UserRole, n);
        m_pList->insertItem(0, item);
    };

    SRect bounds;
    m_pDrawing->GetBounds(bounds);
    std::unique_ptr<CDC> printer = bounds.IsEmpty() ? nullptr : MakePrinterDC();
    if (printer && gridMax > 0) {
        const kScale remembered = m_pDrawing->GetScale();
        const double worldPerInch = WorldUnitRatio(kWorldInch, remembered.m_nWorldUnit);
        const double resolution = remembered.m_nResolution > 0 ? remembered.m_nResolution : 1;
        const double width = (double(bounds.right) - bounds.left) / resolution;
        const double height = (double(bounds.top) - bounds.bottom) / resolution;
        double start = 1.0;
        if (m_dPageWidth > 0.0 && worldPerInch > 0.0)
            start = std::max(start, std::ceil(width / (gridMax * m_dPageWidth * worldPerInch)));
        if (m_dPageHeight > 0.0 && worldPerInch > 0.0)
            start = std::max(start, std::ceil(height / (gridMax * m_dPageHeight * worldPerInch)));
        long long n = static_cast<long long>(std::min(start, 1e9));

        const int dpiX = printer->GetDeviceCaps(LOGPIXELSX);
        const int dpiY = printer->GetDeviceCaps(LOGPIXELSY);
        RECT usable = ::GetPrintableRect(printer.get(), m_dLeftMargin, m_dTopMargin, m_dRightMargin, m_dBottomMargin);
        if (m_bBorder) {
            usable.left += dpiX / 4;
            usable.right -= dpiX / 4;
            usable.top += dpiY / 4;
            usable.bottom -= dpiY / 4;
        }
        const double usableWidth = dpiX > 0 ? double(Width(usable)) / dpiX : 0.0;
        const double usableHeight = dpiY > 0 ? double(Height(usable)) / dpiY : 0.0;

        WaitCursor wait;
        CProgressDlg progress(CProgressDlg::kDefaultCaptionId);
        QElapsedTimer clock;
        clock.start();
        long long best = std::numeric_limits<int>::max();
        bool first = true;
        for (int pass = 0; best > 1 && pass < kMaxScalePasses && n <= std::numeric_limits<int>::max(); ++pass) {
            if (progress.IsOpen()) {
                progress.StepIt();
            } else if (clock.elapsed() > kProgressDelayMs && progress.Create()) {
                progress.SetRange(1, 75);
                progress.SetStep(1);
                progress.ShowCancelButton(false);
            }
            const kScale scale = ScaleOf(UINT(n));
            m_pDrawing->SetScale(scale);
            SRect extent;
            {
                Sdc measure(printer.get(), scale, TRUE);
                measure.SetZoom(1.0, usable, bounds.Center());
                m_pDrawing->GetExtent(extent, measure, false);
            }
            const long long across = CeilPages(scale.LogicalToInches(double(extent.right) - extent.left), usableWidth);
            const long long down = CeilPages(scale.LogicalToInches(double(extent.top) - extent.bottom), usableHeight);
            if (across <= gridMax && down <= gridMax && across * down < best) {
                if (first)
                    m_nMinScale = int(n);
                first = false;
                best = across * down;
                if (best == 1) {
                    m_strOnePageText = kFitOnePage;
                    m_nOnePageScale = int(n);
                    insertTop(kFitOnePage, int(n));
                } else {
                    insertTop(FormatPrintf(kFitPages, int(best)), int(n));
                }
                m_nMaxScale = int(n);
            }
            n += std::max(1LL, n / 20);
        }
        printer.reset();
        m_pDrawing->SetScale(remembered);
        progress.DestroyWindow();
    }
    m_nMaxScale = SaturateToInt(2LL * m_nMaxScale);
    for (int n : m_bMetric ? kMetricScales : kImperialScales) {
        if (n >= m_nMinScale && n <= m_nMaxScale && m_pList) {
            auto* item = new QListWidgetItem(QString::fromStdString(StandardScaleText(n, m_bMetric)));
            item->setData(Qt::UserRole, n);
            m_pList->addItem(item);
        }
    }
}

bool CPrintScaleDlg::UpdateData(bool save)
{
    CDataExchange dx(*this, save);
    dx.Text(IDC_SCALE, m_nScale);
    if (dx.Failed())
        return false;
    int border = m_bBorder ? 1 : 0;
    dx.Check(IDC_BORDER, border);
    if (save) {
        m_bBorder = border != 0;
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
    const int current = GetSelectedEntry();
    if (current >= 0 && m_pList->item(current)->data(Qt::UserRole).toUInt() == n)
        return;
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
    if (row < 0)
        return;
    m_strScaleSel = m_pList->item(row)->text().toStdString();
    m_nScale = m_pList->item(row)->data(Qt::UserRole).toUInt();
    UpdateData(false);
    OnApply();
}

void CPrintScaleDlg::OnSpinDelta(int delta)
{
    if (!UpdateData(true))
        return;
    m_nScale = delta < 0 ? m_nScale + 1 : m_nScale - 1;
    m_nScale = ClampScale(m_nScale);
    if (m_pSpin) {
        const QSignalBlocker quiet(m_pSpin);
        m_pSpin->setValue(1);
    }
    if (m_pScaleEdit)
        m_pScaleEdit->setText(QString::number(m_nScale));
}

void CPrintScaleDlg::OnBorderClicked()
{
    if (!UpdateData(true))
        return;
    UINT n = m_nScale;
    ComputePageLayout();
    const int row = GetSelectedEntry();
    const QString remembered = row >= 0 ? m_pList->item(row)->text() : QString();
    BuildScaleList();
    n = ClampScale(n);
    if (m_pList) {
        const QSignalBlocker quiet(m_pList);
        for (int i = 0; !remembered.isEmpty() && i < m_pList->count(); ++i) {
            if (m_pList->item(i)->text() == remembered) {
                m_pList->setCurrentRow(i);
                n = m_pList->item(i)->data(Qt::UserRole).toUInt();
                break;
            }
        }
    }
    if (GetSelectedEntry() < 0)
        SelectScale(n);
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
    const int across = m_nPagesAcross;
    const int down = m_nPagesDown;
    if (!m_pPrinterDC || across < 1 || down < 1 || Width(m_rcUsable) <= 0 || Height(m_rcUsable) <= 0)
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
    const int spaceWidth = Width(area) - (across - 1) * gap;
    const int spaceHeight = Height(area) - (down - 1) * gap;
    if (spaceWidth <= 0 || spaceHeight <= 0)
        return;
    const double aspect = (across * physicalWidth) / (down * physicalHeight);
    int pageWidth, pageHeight;
    if (std::ceil(spaceWidth / aspect) <= spaceHeight) {
        pageWidth = spaceWidth / across;
        pageHeight = int(std::floor(spaceWidth / aspect / down));
    } else {
        pageWidth = int(std::floor(spaceHeight * aspect / across));
        pageHeight = spaceHeight / down;
    }
    const int left = TruncateToInt(pageWidth * m_dLeftMargin * dpiX / physicalWidth);
    const int right = TruncateToInt(pageWidth * m_dRightMargin * dpiX / physicalWidth);
    const int top = TruncateToInt(pageHeight * m_dTopMargin * dpiY / physicalHeight);
    const int bottom = TruncateToInt(pageHeight * m_dBottomMargin * dpiY / physicalHeight);
    const int inset = m_bBorder ? TruncateToInt(pageWidth * 0.25 * dpiX / physicalWidth) : 0;

    std::vector<RECT> pages;
    for (int row = 0; row < down; ++row) {
        for (int column = 0; column < across; ++column) {
            const int x = area.left + column * (pageWidth + gap);
            const int y = area.top + row * (pageHeight + gap);
            RECT page{x, y, x + pageWidth, y + pageHeight};
            dc.FillSolidRect(&page, RGB(255, 255, 255));
            pages.push_back(page);
        }
    }
    if (m_rcExtent.IsEmpty())
        return;
    double zoom = 1.0;
    const int fitWidth = spaceWidth - across * (left + right + 2 * inset);
    const int fitHeight = spaceHeight - down * (top + bottom + 2 * inset);
    if (fitWidth > 0 && fitHeight > 0) {
        Sdc fit(&dc, m_pDrawing->GetScale(), FALSE);
        fit.ZoomToFit(RECT{0, 0, fitWidth, fitHeight}, m_rcGrid, 0);
        zoom = fit.m_dZoom;
    }
    for (size_t i = 0; i < pages.size(); ++i) {
        const RECT printable{pages[i].left + left, pages[i].top + top, pages[i].right - right, pages[i].bottom - bottom};
        const RECT usable{printable.left + inset, printable.top + inset, printable.right - inset,
                          printable.bottom - inset};
        PrintTile(dc, zoom, printable, usable, int(i));
    }
}

void CPrintScaleDlg::PrintTile(CDC& dc, double zoom, const RECT& printable, const RECT& usable, int index)
{
    if (m_rcExtent.IsEmpty() || m_nPagesAcross < 1)
        return;
    const int saved = dc.SaveDC();
    const int row = index / m_nPagesAcross;
    const int column = index % m_nPagesAcross;
    const long long tileLeft = static_cast<long long>(m_rcGrid.left) + static_cast<long long>(column) * m_szPage.dx;
    const long long tileTop = static_cast<long long>(m_rcGrid.top) - static_cast<long long>(row) * m_szPage.dy;
    const SRect tile(SaturateToInt(tileLeft), SaturateToInt(tileTop), SaturateToInt(tileLeft + m_szPage.dx),
                     SaturateToInt(tileTop - m_szPage.dy));
    {
        Sdc draw(&dc, m_pDrawing->GetScale(), TRUE);
        draw.SetZoom(zoom, usable, tile.Center());
        CRgn clip;
        clip.CreateRectRgn(usable.left, usable.top, usable.right, usable.bottom);
        dc.SelectClipRgn(&clip);
        m_pDrawing->DrawOutputPass(draw, Sdc::kColorPrint);
        dc.SelectClipRgn(nullptr);

        if (m_bBorder) {
            SRect outer(printable.left, printable.top, printable.right, printable.bottom);
            SRect inner(usable.left, usable.top, usable.right, usable.bottom);
            draw.DPtoLPRect(outer);
            draw.DPtoLPRect(inner);
            draw.SelectPenRec(SolidPenRec(m_nBorderWidth, 0));
            const bool firstRow = row == 0;
            const bool lastRow = row == m_nPagesDown - 1;
            const bool firstColumn = column == 0;
            const bool lastColumn = column == m_nPagesAcross - 1;
            // An edge lies on the sheet's outside and reaches to where the next page goes on.
            const int x0 = firstColumn ? outer.left : inner.left;
            const int x1 = lastColumn ? outer.right : inner.right;
            const int y0 = firstRow ? outer.top : inner.top;
            const int y1 = lastRow ? outer.bottom : inner.bottom;
            auto line = [&draw](int ax, int ay, int bx, int by) {
                draw.MoveTo(SPoint(ax, ay));
                draw.LineTo(SPoint(bx, by));
            };
            if (firstRow)
                line(x0, outer.top, x1, outer.top);
            if (lastRow)
                line(x0, outer.bottom, x1, outer.bottom);
            if (firstColumn)
                line(outer.left, y0, outer.left, y1);
            if (lastColumn)
                line(outer.right, y0, outer.right, y1);
        }
    }
    dc.RestoreDC(saved);
}

bool CPrintScaleDlg::OnOK()
{
    if (!UpdateData(true))
        return false;
    const int pages = m_nPagesAcross * m_nPagesDown;
    if (pages > kAskAbovePages && AfxMessageBox(FormatPrintf(kManyPages, pages), MB_YESNO) != IDYES)
        return false;
    std::unique_ptr<CDC> dc = MakePrinterDC();
    if (!dc) {
        AfxMessageBox(std::string(kNoPrinter1) + kNoPrinter2, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    CPrintJob job(*dc);
    if (!job.Start(m_strTitle))
        return false;
    const int dpiY = dc->GetDeviceCaps(LOGPIXELSY);
    const int gap = 5 * dpiY / 72;
    const int mark = 20 * dpiY / 72;
    for (int index = 0; index < pages; ++index) {
        const int row = index / m_nPagesAcross;
        const int column = index % m_nPagesAcross;
        if (!job.StartPage())
            break;
        PrintTile(*dc, 1.0, m_rcPrintable, m_rcUsable, index);
        CFont font;
        font.CreateFont(-(7 * dpiY / 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
        CFont* oldFont = dc->SelectObject(&font);
        CGdiObject* oldPen = dc->SelectStockObject(BLACK_PEN);
        dc->SetBkMode(TRANSPARENT);
        if (pages > 1) {
            dc->SetTextAlign(TA_LEFT | TA_TOP);
            const int x = column == 0 ? m_rcPrintable.left : m_rcUsable.left + gap;
            dc->TextOut(x, m_rcPrintable.top - gap,
                        FormatPrintf(kPageLabel, index + 1, pages, row + 1, column + 1));
            if (row != 0) {
                dc->MoveTo(m_rcPrintable.left, m_rcUsable.top);
                dc->LineTo(m_rcPrintable.left - mark, m_rcUsable.top);
                dc->MoveTo(m_rcPrintable.right, m_rcUsable.top);
                dc->LineTo(m_rcPrintable.right + mark, m_rcUsable.top);
            }
            if (column != 0) {
                dc->MoveTo(m_rcUsable.left, m_rcPrintable.top);
                dc->LineTo(m_rcUsable.left, m_rcPrintable.top - mark);
                dc->MoveTo(m_rcUsable.left, m_rcPrintable.bottom);
                dc->LineTo(m_rcUsable.left, m_rcPrintable.bottom + mark);
            }
        }
        if (index == pages - 1) {
            const std::string caption = m_strTitle + "     " + m_strScaleText;
            if (m_bBorder) {
                dc->SetTextAlign(TA_RIGHT | TA_BOTTOM);
                dc->TextOut(m_rcPrintable.right - gap, m_rcPrintable.bottom - gap, caption);
            } else {
                dc->SetTextAlign(TA_RIGHT | TA_TOP);
                dc->TextOut(m_rcPrintable.right, m_rcPrintable.bottom + gap, caption);
            }
        }
        dc->SelectObject(oldFont);
        if (oldPen)
            dc->SelectObject(oldPen);
        job.EndPage();
    }
    job.End();
    dc.reset();
    AfxMessageBox(kPrintComplete, MB_OK);
    return true;
}
