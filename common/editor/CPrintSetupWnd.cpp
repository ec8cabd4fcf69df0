/*
 * Lets the user choose a printer or PDF output with paper, source and orientation. The constructor
 * fills the boxes from the given printer, and picking another printer refills only the papers.
 * Paper and source rows carry their Qt enum value as item data, which ApplyTo reads back. OK
 * itself only accepts the dialog; the choice reaches a printer when ApplyTo is called.
 */
#include "CPrintSetupWnd.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/PaperCodes.h"
#include "platform/services/Printers.h"
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace {

// Pairs a Qt paper source with the text shown for it.
struct SourceName
{
    QPrinter::PaperSource source;
    const char* text;
};

// The order here is the order of the rows in the source box.
constexpr SourceName kSources[] = {
    {QPrinter::Auto, "Automatically Select"}, {QPrinter::Upper, "Upper Tray"},
    {QPrinter::Middle, "Middle Tray"},        {QPrinter::Lower, "Lower Tray"},
    {QPrinter::Manual, "Manual Feed"},        {QPrinter::Envelope, "Envelope"},
    {QPrinter::EnvelopeManual, "Manual Envelope Feed"}, {QPrinter::Tractor, "Tractor Feed"},
    {QPrinter::SmallFormat, "Small Format"},  {QPrinter::LargeFormat, "Large Format"},
    {QPrinter::LargeCapacity, "Large Capacity"}, {QPrinter::Cassette, "Cassette"},
    {QPrinter::FormSource, "Form Source"},
};

// The sizes the drawing can keep: those with a paper code.
QList<QPageSize::PageSizeId> StorableSizes(const QList<QPageSize>& offered)
{
    QList<QPageSize::PageSizeId> ids;
    for (const QPageSize& size : offered) {
        // Several offered sizes can share one id, so repeats are dropped; the printer's own order
        // is kept.
        if (PaperCodeFromPageSize(size.id()) && !ids.contains(size.id()))
            ids.push_back(size.id());
    }
    return ids;
}

} // namespace

CPrintSetupWnd::CPrintSetupWnd(const QPrinter& printer, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kTitle);
    m_printer = new QComboBox(this);
    for (const std::string& name : Printers().PrinterNames())
        m_printer->addItem(QString::fromStdString(name));
    // The PDF row has to stay last, because PdfChosen recognises it by position.
    m_printer->addItem(kPdfDeviceName);
    const bool pdf = printer.outputFormat() == QPrinter::PdfFormat;
    // findText gives -1 for a printer that is not in the list, and the next line then falls back
    // to the PDF row. With three printers the count is 4 and that row is index 3.
    const int current = pdf ? m_printer->count() - 1 : m_printer->findText(printer.printerName());
    m_printer->setCurrentIndex(current >= 0 ? current : m_printer->count() - 1);

    m_paper = new QComboBox(this);
    m_source = new QComboBox(this);
    const QPageLayout layout = printer.pageLayout();
    // FillPapers asks which printer is chosen, so the printer box must have its current row by
    // now.
    FillPapers(layout.pageSize().id());
    FillSources(printer.paperSource());

    auto* orientation = new QGroupBox("Orientation", this);
    // Sharing the group box as parent makes the two radio buttons exclude each other.
    m_portrait = new QRadioButton("Portrait", orientation);
    m_landscape = new QRadioButton("Landscape", orientation);
    (layout.orientation() == QPageLayout::Landscape ? m_landscape : m_portrait)->setChecked(true);
    auto* turns = new QHBoxLayout(orientation);
    turns->addWidget(m_portrait);
    turns->addWidget(m_landscape);

    auto* form = new QFormLayout;
    form->addRow("&Name:", m_printer);
    form->addRow("Si&ze:", m_paper);
    form->addRow("&Source:", m_source);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(orientation);
    column->addWidget(buttons);

    // Another printer offers its own papers; the chosen one stays where it has it.
    connect(m_printer, &QComboBox::currentIndexChanged, this, [this] {
        // The paper id is read before FillPapers clears the box. The connection is made after the
        // first fill, so setting up the printer box does not trigger it.
        FillPapers(static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt()));
    });
}

// Compares the row index, not the text, so a queue with the same name as the PDF row is not
// mistaken for it.
bool CPrintSetupWnd::PdfChosen() const
{
    return m_printer->currentIndex() == m_printer->count() - 1;
}

void CPrintSetupWnd::FillPapers(QPageSize::PageSizeId current)
{
    QList<QPageSize::PageSizeId> ids;
    if (!PdfChosen())
        ids = StorableSizes(QPrinterInfo::printerInfo(m_printer->currentText()).supportedPageSizes());
    if (ids.isEmpty()) {
        // The PDF writer (or a queue that lists nothing) takes every standard size.
        for (int id = 0; id < QPageSize::LastPageSize; ++id) {
            const auto size = static_cast<QPageSize::PageSizeId>(id);
            if (PaperCodeFromPageSize(size))
                ids.push_back(size);
        }
    }
    // A current size the printer does not list is added at the end, so changing printers does not
    // lose it. One without a paper code is left out, and the first row is selected instead.
    if (PaperCodeFromPageSize(current) && !ids.contains(current))
        ids.push_back(current);
    m_paper->clear();
    for (QPageSize::PageSizeId id : ids)
        m_paper->addItem(QPageSize::name(id), int(id));
    const int at = m_paper->findData(int(current));
    m_paper->setCurrentIndex(at >= 0 ? at : 0);
}

void CPrintSetupWnd::FillSources(QPrinter::PaperSource current)
{
    // The print system does not say which trays a queue has: every source with a bin code
    // is offered, and a queue without the tray chosen takes its paper where it has it.
    m_source->clear();
    for (const SourceName& source : kSources) {
        // Sources for which BinFromPaperSource gives zero are left out, so the box may hold fewer
        // rows than the table.
        if (BinFromPaperSource(source.source))
            m_source->addItem(source.text, int(source.source));
    }
    // A source that was left out is not found, and the first row becomes current.
    const int at = m_source->findData(int(current));
    m_source->setCurrentIndex(at >= 0 ? at : 0);
}

// Settles the output device first, then applies the page settings to it.
void CPrintSetupWnd::ApplyTo(QPrinter& printer) const
{
    if (PdfChosen()) {
        // The resolution is set only on switching to PDF; a printer already writing PDF keeps the
        // one it has.
        if (printer.outputFormat() != QPrinter::PdfFormat) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setResolution(kPdfResolution);
        }
    } else {
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(m_printer->currentText());
    }
    // An empty box has index -1, and the printer then keeps its own setting; the source below is
    // treated alike.
    if (m_paper->currentIndex() >= 0)
        printer.setPageSize(QPageSize(static_cast<QPageSize::PageSizeId>(m_paper->currentData().toInt())));
    if (m_source->currentIndex() >= 0)
        printer.setPaperSource(static_cast<QPrinter::PaperSource>(m_source->currentData().toInt()));
    printer.setPageOrientation(m_landscape->isChecked() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // Comes last, when the device, paper size and orientation are all in place.
    SetUnprintableBorder(printer);
}
