#pragma once
// The Print Setup dialog: the printer, its paper, paper source and orientation, with OK
// and Cancel and nothing that prints. It starts from the printer it is given (the
// drawing's set-up) and OK puts the choice back into that printer.
#include <QDialog>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

class QComboBox;
class QRadioButton;

class CPrintSetupWnd : public QDialog
{
public:
    static constexpr const char* kTitle = "Print Setup";

    explicit CPrintSetupWnd(const QPrinter& printer, QWidget* parent = nullptr);

    // The choice made into the printer: another queue or the PDF writer, then the paper,
    // source and orientation.
    void ApplyTo(QPrinter& printer) const;

    QComboBox* PrinterBox() const { return m_printer; }
    QComboBox* PaperBox() const { return m_paper; }
    QComboBox* SourceBox() const { return m_source; }
    QRadioButton* PortraitButton() const { return m_portrait; }
    QRadioButton* LandscapeButton() const { return m_landscape; }

private:
    // The paper sizes the chosen printer offers, the current one kept where it has it;
    // the paper sources.
    void FillPapers(QPageSize::PageSizeId current);
    void FillSources(QPrinter::PaperSource current);
    bool PdfChosen() const;

    QComboBox* m_printer = nullptr;
    QComboBox* m_paper = nullptr;
    QComboBox* m_source = nullptr;
    QRadioButton* m_portrait = nullptr;
    QRadioButton* m_landscape = nullptr;
};
