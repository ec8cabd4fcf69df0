/*
 * Holds the option pages as members and carries the settings through them: LoadSettings fills the
 * pages' members, each page copies them to its controls when first shown, and SaveSettings writes
 * them back. Leaving a page, by another tab or by OK, first has it check its pending field and
 * take its controls into its members; a refusal keeps the sheet on that page. Cancel closes
 * without writing.
 */
#include "CQvProperty.h"
#include "common/model/CExportFileDialog.h"
#include "common/application/LengthTexts.h"
#include "common/application/MeasurementFields.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/kIntContext.h"
#include "common/editor/CHelpWnd.h"
#include "common/model/kDrawing.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <iterator>

namespace {

// Street widths are shown clamped to 1 to 50 of their unit when they name one.
constexpr double kStreetWidthMin = 1.0;
constexpr double kStreetWidthMax = 50.0;

// A stored 80 ft comes back as 50 feet, and 0 ft as 1. A text that does not parse is returned
// unchanged, so it is shown as it was stored.
std::string NormalisedStreetWidth(const std::string& stored)
{
    int unit = 0;
    double value = 0.0;
    if (!ParseMeasurement(stored, unit, value))
        return stored;
    return ClampFormatMeasurement(unit, value, kStreetWidthMin, kStreetWidthMax);
}

// The export resolutions by the DPI list's rows.
constexpr int kResolutions[] = {75, 100, 150, 300};
// Also what SaveSettings writes when no row of the resolution list is chosen.
constexpr int kDefaultResolution = CExportFileDialog::kDefaultPPI;
// "256 Colors" is 8 bits a pixel, "True Color" 24.
constexpr int kPaletteBits = CExportFileDialog::kDefaultColorBits;
constexpr int kTrueColorBits = 24;
// The vehicle alignments by the list's rows: right side, left side, none.
constexpr int kRotations[] = {2, 1, 0};

// Both key tables are indexed up to CTemplatesPage::kFolders, so they must grow with that
// constant.
const char* const kFolderNameKeys[] = {"Folder1Name", "Folder2Name", "Folder3Name"};
const char* const kFolderKeys[] = {"Folder1", "Folder2", "Folder3"};

} // namespace

CQvProperty::CQvProperty(const std::string& caption, QWidget* parent, int firstPage, kEnvironment& environment,
                         kIntContext* context, kDrawing* drawing)
    : QDialog(parent), m_textPage(environment.Settings()), m_bControl(environment.IsControl()),
      m_environment(environment), m_pContext(context), m_pDrawing(drawing),
      m_pTabs(new QTabWidget(this))
{
    // A control prints into the rectangle its host gives: its sheet has no print page.
    if (m_bControl)
        m_pages = {&m_exportPage, &m_editorPage, &m_textPage, &m_streetsPage, &m_templatesPage};
    else
        m_pages = {&m_printPage, &m_exportPage, &m_editorPage, &m_textPage, &m_streetsPage, &m_templatesPage};
    // Every tab in sight, as the pages' captions are their only way in.
    m_pTabs->setUsesScrollButtons(false);
    for (COptionsPage* page : m_pages) {
        // A page reaches the environment through its sheet, without a null check, so the sheet
        // must be set before the page can be shown or checked.
        page->SetSheet(this);
        // The page's size from its template becomes its minimum; the fixed-size layout below then
        // cannot shrink it.
        page->setMinimumSize(page->size());
        m_pTabs->addTab(page, QString::fromStdString(page->Caption()));
    }
    // A control ignores firstPage, because its pages sit one place lower: index 1 is the export
    // page in the full sheet but the editor page in a control. An index out of range leaves
    // m_nCurrent at its initial value.
    if (!m_bControl && firstPage >= 0 && firstPage < int(m_pages.size()))
        m_nCurrent = firstPage;
    m_pTabs->setCurrentIndex(m_nCurrent);
    // Connected only after the tabs are filled and the first one is chosen, so building the sheet
    // does not run OnTabChanged.
    connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) { OnTabChanged(index); });
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    // Kept for IsCancelButton, by which a page recognises that the focus went to Cancel.
    m_pCancel = buttons->button(QDialogButtonBox::Cancel);
    m_pHelp = buttons->button(QDialogButtonBox::Help);
    connect(buttons, &QDialogButtonBox::accepted, this, &CQvProperty::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CQvProperty::reject);
    // The topic of the page shown.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] {
        CHelpWnd::ShowTopic(CHelpWnd::DialogHelpId(m_pages[static_cast<size_t>(m_pTabs->currentIndex())]->GetTemplateId()));
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    setWindowTitle(QString::fromStdString(caption + " Options"));
    // The members must be filled before the sheet is shown, because a page copies them to its
    // controls only once, at its first showing.
    LoadSettings();
}

CQvProperty::~CQvProperty()
{
    // The pages are members: out of the tabs before they go, last made first.
    for (auto page = m_pages.rbegin(); page != m_pages.rend(); ++page)
        (*page)->setParent(nullptr);
    // A control's m_pages leaves the print page out, so the loop does not reach it there;
    // elsewhere this repeats a call already made and changes nothing.
    m_printPage.setParent(nullptr);
}

kSettings& CQvProperty::Settings() const
{
    return m_environment.Settings();
}

// Fills members only and touches no control. A setting that matches no row of its list gives row
// -1.
void CQvProperty::LoadSettings()
{
    kSettings& settings = Settings();

    if (!m_bControl) {
        m_printPage.m_strTop = settings.GetString("Print", "TopMargin", "1 in");
        m_printPage.m_strBottom = settings.GetString("Print", "BottomMargin", "1 in");
        m_printPage.m_strLeft = settings.GetString("Print", "LeftMargin", "1 in");
        m_printPage.m_strRight = settings.GetString("Print", "RightMargin", "1 in");
        m_printPage.m_bBorder = settings.GetInt("Print", "Border", 1) != 0;
    }

    m_exportPage.m_bCompress = settings.GetInt("Export", "Compress", CExportFileDialog::kDefaultCompress) != 0;
    // Only the palette depth selects "256 Colors"; any other stored number shows as "True Color"
    // and is written back as 24.
    m_exportPage.m_nColors = settings.GetInt("Export", "ColorBits", kPaletteBits) == kPaletteBits ? 0 : 1;
    const int resolution = settings.GetInt("Export", "PPI", kDefaultResolution);
    // The table must keep the order of CExportPage::kResolutionTexts, as only the row is passed
    // on: 150 gives row 2. A stored 200 matches nothing, and if no row is chosen, OK replaces it
    // with the default.
    m_exportPage.m_nResolution = -1;
    for (int row = 0; row < int(std::size(kResolutions)); ++row) {
        if (kResolutions[row] == resolution)
            m_exportPage.m_nResolution = row;
    }
    m_exportPage.m_strHeight = settings.GetString("Export", "Height", CExportFileDialog::kDefaultHeight);
    m_exportPage.m_strWidth = settings.GetString("Export", "Width", CExportFileDialog::kDefaultWidth);
    m_exportPage.m_strMargin = settings.GetString("Export", "Margin", CExportFileDialog::kDefaultMargin);
    m_exportPage.m_strFolder = settings.GetString("Export", "DefaultFolder", "");
    m_exportPage.m_strFormat = settings.GetString("Export", "DefaultFormat", "");

    m_editorPage.m_bShowApex = settings.GetInt("Visual", "ShowApexMarks", 0) != 0;
    m_editorPage.m_bEnableImport = settings.GetInt("BaseDrawings", "EnableImport", 1) != 0;
    m_editorPage.m_bStartMaximized = settings.GetInt("Visual", "StartMaximized", 1) != 0;
    m_editorPage.m_bGrayInactive = settings.GetInt("Visual", "GrayInactiveLayers", 1) != 0;
    m_editorPage.m_nUnitType = settings.GetInt("WorldSettings", "UnitType", 0);

    m_textPage.m_strHeight = settings.GetString("Fonts", "TextHeight", "18 in");
    // SaveSettings writes the committed text rather than m_strHeight, so it starts as the loaded
    // height.
    m_textPage.m_strCommitted = m_textPage.m_strHeight;
    m_textPage.m_bNoRotate = settings.GetInt("Symbols", "NoRotateTextInVehicle", 0) != 0;

    m_streetsPage.m_strSetback = NormalisedStreetWidth(settings.GetString("StreetDefaults", "CurbReturnSetback", "5 ft"));
    m_streetsPage.m_strShoulder = NormalisedStreetWidth(settings.GetString("StreetDefaults", "ShoulderWidth", "4 ft"));
    m_streetsPage.m_strLane = NormalisedStreetWidth(settings.GetString("StreetDefaults", "TravelLaneWidth", "10 ft"));
    const int rotation = settings.GetInt("StreetDefaults", "AutoVehicleRotation", 2);
    // A stored 2 gives row 0 and a stored 0 gives row 2. An unknown value stays at -1, which
    // SaveSettings skips, so the setting survives.
    m_streetsPage.m_nRotation = -1;
    for (int row = 0; row < int(std::size(kRotations)); ++row) {
        if (kRotations[row] == rotation)
            m_streetsPage.m_nRotation = row;
    }

    for (int i = 0; i < CTemplatesPage::kFolders; ++i) {
        m_templatesPage.m_strName[i] = settings.GetString("PrivTemplates", kFolderNameKeys[i], "");
        m_templatesPage.m_strFolder[i] = settings.GetString("PrivTemplates", kFolderKeys[i], "");
    }
}

// Writes the members of every page of the sheet, including pages never shown, which still hold
// what LoadSettings read. COptionsPage::OnOK calls this, so it can run several times for one OK. A
// page that sets a member in its own OnOK must do so before the base call, or that run misses the
// change.
void CQvProperty::SaveSettings()
{
    kSettings& settings = Settings();

    // The control's print section stays as it was: its margins come from the host.
    if (!m_bControl) {
        settings.WriteString("Print", "LeftMargin", m_printPage.m_strLeft);
        settings.WriteString("Print", "TopMargin", m_printPage.m_strTop);
        settings.WriteString("Print", "RightMargin", m_printPage.m_strRight);
        settings.WriteString("Print", "BottomMargin", m_printPage.m_strBottom);
        settings.WriteInt("Print", "Border", m_printPage.m_bBorder ? 1 : 0);
    }

    settings.WriteInt("Export", "Compress", m_exportPage.m_bCompress ? 1 : 0);
    settings.WriteInt("Export", "ColorBits", m_exportPage.m_nColors == 0 ? kPaletteBits : kTrueColorBits);
    const int row = m_exportPage.m_nResolution;
    settings.WriteInt("Export", "PPI", row >= 0 && row < int(std::size(kResolutions)) ? kResolutions[row] : kDefaultResolution);
    settings.WriteString("Export", "Height", m_exportPage.m_strHeight);
    settings.WriteString("Export", "Width", m_exportPage.m_strWidth);
    settings.WriteString("Export", "Margin", m_exportPage.m_strMargin);
    settings.WriteString("Export", "DefaultFolder", m_exportPage.m_strFolder);
    settings.WriteString("Export", "DefaultFormat", m_exportPage.m_strFormat);

    settings.WriteInt("Visual", "ShowApexMarks", m_editorPage.m_bShowApex ? 1 : 0);
    settings.WriteInt("BaseDrawings", "EnableImport", m_editorPage.m_bEnableImport ? 1 : 0);
    settings.WriteInt("Visual", "StartMaximized", m_editorPage.m_bStartMaximized ? 1 : 0);
    settings.WriteInt("Visual", "GrayInactiveLayers", m_editorPage.m_bGrayInactive ? 1 : 0);
    settings.WriteInt("WorldSettings", "UnitType", m_editorPage.m_nUnitType);

    // An empty height, or one without a recognised unit, is not written, and the earlier setting
    // stays.
    const std::string& height = m_textPage.m_strCommitted;
    if (!height.empty() && UnitFromText(height) != 0)
        settings.WriteString("Fonts", "TextHeight", height);
    settings.WriteInt("Symbols", "NoRotateTextInVehicle", m_textPage.m_bNoRotate ? 1 : 0);

    settings.WriteString("StreetDefaults", "CurbReturnSetback", m_streetsPage.m_strSetback);
    settings.WriteString("StreetDefaults", "ShoulderWidth", m_streetsPage.m_strShoulder);
    settings.WriteString("StreetDefaults", "TravelLaneWidth", m_streetsPage.m_strLane);
    const int rotation = m_streetsPage.m_nRotation;
    if (rotation >= 0 && rotation < int(std::size(kRotations)))
        settings.WriteInt("StreetDefaults", "AutoVehicleRotation", kRotations[rotation]);

    for (int i = 0; i < CTemplatesPage::kFolders; ++i) {
        settings.WriteString("PrivTemplates", kFolderNameKeys[i], m_templatesPage.m_strName[i]);
        settings.WriteString("PrivTemplates", kFolderKeys[i], m_templatesPage.m_strFolder[i]);
    }

    // New template folders show at once.
    if (m_pContext && m_pContext->GetTemplateLists())
        m_pContext->GetTemplateLists()->ReloadFolders();
}

int CQvProperty::DoModal()
{
    return BlockingUi().DoModal(*this);
}

// Pages ask this when a field loses the focus, so that going to Cancel raises no message about a
// text that is dropped anyway. The focus widget may be null, which counts as no.
bool CQvProperty::IsCancelButton(const QWidget* widget) const
{
    return widget && widget == m_pCancel;
}

// Runs after the tab widget has already switched, so m_nCurrent still names the page being left.
// If page 1 refuses a move to tab 3, m_nCurrent stays 1 and the tabs are set back to it.
void CQvProperty::OnTabChanged(int index)
{
    if (m_bSwitchingBack || index == m_nCurrent || index < 0 || index >= int(m_pages.size()))
        return;
    if (!m_pages[m_nCurrent]->OnKillActive()) {
        // setCurrentIndex sends currentChanged again at once; the flag makes that nested call
        // return without a second check.
        m_bSwitchingBack = true;
        m_pTabs->setCurrentIndex(m_nCurrent);
        m_bSwitchingBack = false;
        // Only now is the page in sight again, so its field can take the focus.
        m_pages[m_nCurrent]->RestoreFocus();
        return;
    }
    m_nCurrent = index;
    // Does nothing if showing the page has already initialised it.
    m_pages[m_nCurrent]->EnsureInitialised();
}

void CQvProperty::accept()
{
    COptionsPage* current = m_pages[m_nCurrent];
    // An uninitialised page would pass OnKillActive unchecked and be skipped by the loop below.
    // The other pages need no check here, since each shown one passed OnKillActive when it was
    // left.
    current->EnsureInitialised();
    if (!current->OnKillActive())
        return;
    // Set only once the check has passed: a refusal leaves the sheet open, and its fields must go
    // on being checked when they lose the focus.
    m_bClosing = true;
    for (COptionsPage* page : m_pages) {
        // A page never shown has not copied its members to its controls, so its OnOK must not read
        // them.
        if (page->IsInitialised())
            page->OnOK();
    }
    QDialog::accept();
}

void CQvProperty::reject()
{
    // Set before the dialog hides, so that the focus loss this causes does not start a field's
    // check.
    m_bClosing = true;
    QDialog::reject();
}
