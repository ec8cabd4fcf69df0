/*
 * Fills the lists once at construction, then leaves most values to DoDataExchange, which the base
 * class runs in both directions. The format goes its own way, since the setting is a bare
 * extension while the list shows long texts: OnInitDialog finds the row for the extension, and
 * OnOK turns the chosen row back into one.
 */
#include "CExportPage.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"
#include <QComboBox>

namespace {

constexpr double kSizeMin = 1.0;
constexpr double kSizeMax = 50.0;
constexpr double kMarginMin = 0.0;
constexpr double kMarginMax = 10.0;
constexpr size_t kExtensionLength = 3;

void Fill(QWidget* control, std::initializer_list<const char*> texts)
{
    if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->clear();
        for (const char* text : texts)
            list->addItem(QString::fromUtf8(text));
    }
}

} // namespace

CExportPage::CExportPage(QWidget* parent) : COptionsPage(IDD, parent)
{
    // The base constructor has already built the controls, so AddMeasureField can find the edit to
    // watch. Typed values and steps share one range: a width typed as 60 in is clamped to 50.
    AddMeasureField({IDC_WIDTH, IDC_WIDTH_SPIN, &m_strWidth, true, kSizeMin, kSizeMax, kSizeMin, kSizeMax});
    AddMeasureField({IDC_HEIGHT, IDC_HEIGHT_SPIN, &m_strHeight, true, kSizeMin, kSizeMax, kSizeMin, kSizeMax});
    AddMeasureField({IDC_MARGIN, IDC_MARGIN_SPIN, &m_strMargin, true, kMarginMin, kMarginMax, kMarginMin, kMarginMax});
    Fill(CDialogTemplate::GetDlgItem(*this, IDC_COLORS), {kColorTexts[0], kColorTexts[1]});
    Fill(CDialogTemplate::GetDlgItem(*this, IDC_RESOLUTION),
         {kResolutionTexts[0], kResolutionTexts[1], kResolutionTexts[2], kResolutionTexts[3]});
    Fill(CDialogTemplate::GetDlgItem(*this, IDC_FORMAT),
         {kFormatTexts[0], kFormatTexts[1], kFormatTexts[2], kFormatTexts[3], kFormatTexts[4], kFormatTexts[5],
          kFormatTexts[6]});
    if (auto* formats = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, IDC_FORMAT))) {
        // A typed text is never added to the list.
        formats->setInsertPolicy(QComboBox::NoInsert);
        // Qt selects row 0 when items enter an empty list, and OnOK would then store "bmp" though
        // no row was chosen.
        formats->setCurrentIndex(-1);
    }
}

void CExportPage::DoDataExchange(CDataExchange& exchange)
{
    exchange.Text(IDC_WIDTH, m_strWidth);
    exchange.Text(IDC_HEIGHT, m_strHeight);
    exchange.Text(IDC_MARGIN, m_strMargin);
    exchange.ListIndex(IDC_COLORS, m_nColors);
    exchange.ListIndex(IDC_RESOLUTION, m_nResolution);
    exchange.Check(IDC_COMPRESS, m_bCompress);
    exchange.Text(IDC_FOLDER, m_strFolder);
}

void CExportPage::OnInitDialog()
{
    COptionsPage::OnInitDialog();
    auto* formats = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, IDC_FORMAT));
    if (!formats || m_strFormat.empty())
        return;
    // The brackets and dot tie the extension to its own entry: "tif" looks for "(*.tif)" and finds
    // row 2. An extension without an entry selects nothing.
    const QString wanted = QString::fromStdString("(*." + m_strFormat + ")");
    for (int row = 0; row < formats->count(); ++row) {
        if (formats->itemText(row).contains(wanted)) {
            formats->setCurrentIndex(row);
            break;
        }
    }
}

int CExportPage::GetFormatSelection()
{
    int row = -1;
    CDataExchange exchange(*this, true);
    exchange.ListIndex(IDC_FORMAT, row);
    return row;
}

std::string CExportPage::FormatOfEntry(const std::string& entry)
{
    // "Windows Bitmap File (*.bmp)" loses its bracket and gives "bmp"; a text of three characters
    // or fewer comes back whole.
    std::string text = entry;
    while (!text.empty() && (text.back() == ')' || text.back() == ' '))
        text.pop_back();
    return text.size() > kExtensionLength ? text.substr(text.size() - kExtensionLength) : text;
}

void CExportPage::OnOK()
{
    // The format must be in its member before the base call, which has the sheet write the
    // members.
    if (const int row = GetFormatSelection(); row >= 0) {
        const auto* formats = qobject_cast<QComboBox*>(CDialogTemplate::GetDlgItem(*this, IDC_FORMAT));
        m_strFormat = FormatOfEntry(formats->itemText(row).toStdString());
    }
    COptionsPage::OnOK();
}
