/*
 * Lets the user pick a template file and a rotation in a modal dialog, then copies the template's
 * first drawing into a caller's drawing. Construction builds one icon drawing for each usable
 * folder, then the grid, the preview and the spinner. A press in the grid comes in through
 * OnWndMessage and ends in PreviewTemplate, which keeps an unturned template beside the copy that
 * is shown. accept tests that the chosen file loads, and ApplyTemplateTo loads it once more after
 * the dialog has closed. The grid and the preview only borrow drawings the dialog owns, so they
 * are detached before those drawings are destroyed.
 */
#include "CNewDrawingDlg.h"
#include "CButtonListBox.h"
#include "CShapePreview.h"
#include "IconBackground.h"
#include "kIconViewWnd.h"
#include "kSpinnerWnd.h"
#include "common/application/FileServices.h"
#include "common/application/OptionText.h"
#include "common/application/PathMacros.h"
#include "common/application/TemplateIconCache.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kIconLibraryReader.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/kFontRec.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kIconLayer.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/base/CFile.h"
#include "platform/profile/AppProfile.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDialogTemplate.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WaitCursor.h"
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <numbers>

namespace {

constexpr const char* kSection = "BaseDrawings";
constexpr const char* kFontsSection = "Fonts";
// The group list's columns before it takes a second row.
constexpr int kDefaultGroupColumns = 4;
// A screen narrower than this shows at most three template columns.
constexpr int kNarrowScreen = 800;
constexpr int kNarrowColumns = 3;
// Window styles: a visible child; the grid also has a border and a vertical scroll bar.
constexpr DWORD kChildVisible = 0x50000000;
constexpr DWORD kGridStyle = kChildVisible | 0x00800000 | 0x00200000;

// Works byte by byte. The cast to unsigned char is needed because tolower is undefined for
// negative values, which non-ASCII bytes have where char is signed.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The cell and text sizes are read before anything is built, because AddGroups and
// FitWindowToGrid, both reached through OnInitDialog, use them. If the template cannot be created,
// the control pointers stay null.
CNewDrawingDlg::CNewDrawingDlg(kTemplateLists* templateLists, kEnvironment& environment, QWidget* parent)
    : QDialog(parent), m_pTemplateLists(templateLists), m_environment(environment)
{
    kSettings& settings = environment.Settings();
    m_nCellWidth = settings.GetInt(kSection, "IconCellWidth", 80);
    m_textBox = IconTextBox(settings);
    // With the default settings a cell holds 75 for the picture, the text box made for 16 points
    // of names, and a gutter of 5.
    m_nCellHeight = settings.GetInt(kSection, "IconHeight", 75) + m_textBox.dy + settings.GetInt(kSection, "IconRowGutter", 5);
    if (m_pTemplateLists)
        settings.CheckTemplateFolders(*m_pTemplateLists, environment.Find<kIconLibraryReader>());
    setObjectName(QStringLiteral("dialog%1").arg(IDD));
    if (!CDialogTemplate::Create(IDD, *this))
        return;
    // The template's size is where the dialog starts; the user may make it larger.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setSizeGripEnabled(true);
    OnInitDialog();
}

// Qt deletes the child widgets in the base class destructor, after the members of this class are
// gone. The grid and the preview therefore give up their drawings here, while both sides still
// exist.
CNewDrawingDlg::~CNewDrawingDlg()
{
    ReleaseGroups();
    if (m_pPreview)
        m_pPreview->m_pDrawing = nullptr;
}

// The grid lets go first, since it may show a drawing that m_groups owns. Both vectors are cleared
// together because one index serves them both.
void CNewDrawingDlg::ReleaseGroups()
{
    if (m_pGrid)
        m_pGrid->ReleaseDrawing();
    m_groups.clear();
    m_groupFolders.clear();
}

int CNewDrawingDlg::DoModal()
{
    return BlockingUi().DoModal(*this);
}

// With the defaults, two rows of 7 points plus 2 make 16 points, which the scale converts; the
// width is taken over as it stands.
SSize CNewDrawingDlg::IconTextBox(kSettings& settings)
{
    const kScale pixels(kPaperPixel, kWorldPixel, 1.0, 1);
    const int nameHeight = settings.GetInt(kFontsSection, "BaseDrawingNameHeight", 7);
    return SSize(settings.GetInt(kSection, "IconCellWidth", 80),
                 pixels.PointsToLogical(nameHeight * settings.GetInt(kSection, "IconTextRows", 2) + 2));
}

ksText CNewDrawingDlg::IconNameStyle(kSettings& settings)
{
    const CProfile& profile = settings.Profile();
    kFontRec font;
    font.SetFaceName(profile.GetString(kFontsSection, "SymbolNameTypeFace", "Arial"));
    // The setting is in points, as IconTextBox also reads it, while the font takes twentieths of a
    // point: 7 becomes 140.
    font.SetHeight(profile.GetInt(kFontsSection, "BaseDrawingNameHeight", 7) * 20);
    return ksText(font, 1, 0, RGB(0, 0, 0), static_cast<COLORREF>(-1), 0);
}

// Subfolders are not searched. A folder that cannot be opened gives an empty list, and an error on
// the way ends the walk with the files found so far; neither throws, because the error code
// overloads are used.
std::vector<std::string> CNewDrawingDlg::TemplateFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    fs::directory_iterator it(CFile::NativePath(folder), ec);
    // A name must be longer than this, so a file called just ".qvd" is passed over and the
    // subtraction in the test cannot wrap around.
    const std::string extension = kTemplateExtension;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The extension in any case, as the folder search of the stored paths matches it.
        if (name.size() <= extension.size() || Lower(name.substr(name.size() - extension.size())) != extension)
            continue;
        // A separate error code: one entry whose kind cannot be read is skipped, whereas an error
        // in ec would end the loop.
        std::error_code kind;
        if (!it->is_regular_file(kind))
            continue;
        // Put together from the folder as it was given rather than taken from the iterator, so the
        // path keeps the stored form with backslashes.
        const std::string path = folder + "\\" + name;
        // The directory promises no order; inserting at the upper bound keeps the list sorted
        // after each file.
        files.insert(std::upper_bound(files.begin(), files.end(), path), path);
    }
    return files;
}

// Loads the cache document, lets AddIconFromFile match its first drawing to the folder's files,
// saves the document when that reports a change, and hands the drawing to the caller, who owns it.
// The save has to come before the drawing is taken out, or the cache would be written without its
// icons.
kDrawing* CNewDrawingDlg::BuildGroupDrawing(kEnvironment& environment, const std::string& folder, const SSize& textBox,
                                            const std::string& cachePath)
{
    const std::vector<std::string> files = TemplateFiles(folder);
    // The caches of the deliverable whose settings name the folder.
    const Deliverable deliverable = environment.Settings().GetDeliverable();
    std::unique_ptr<CCorvaneDoc> document(
        LoadDocumentFile(environment, cachePath.empty() ? TemplateIconCacheToRead(deliverable, folder) : cachePath));
    // When no cache loads, an empty document of the same shape takes its place, one drawing with
    // one icon layer, so the update below runs the same way in both cases.
    if (!document) {
        document = std::make_unique<CCorvaneDoc>(environment);
        kWrkBk* workbook = document->GetWrkBk();
        if (!workbook)
            return nullptr;
        auto* icons = new kDrawing(kIconDrawingName, kScale(kPaperPixel, kWorldPixel, 1.0, 1), environment);
        icons->AddLayer(new kIconLayer(kIconLayerName));
        workbook->AddDrawing(icons);
    }
    kWrkBk* workbook = document->GetWrkBk();
    kDrawing* first = workbook ? workbook->GetDrawingAt(0) : nullptr;
    // A folder whose last template was removed loses that icon too.
    if (first && first->AddIconFromFile(files, textBox, IconNameStyle(environment.Settings()))) {
        // Into the user's cache, never the folder; a cache that cannot be written stays
        // as it was, and the icons shown are fresh.
        const std::string cache = cachePath.empty() ? TemplateIconCacheToWrite(deliverable, folder) : cachePath;
        // An empty path means there is nowhere to write; the icons are returned all the same.
        if (!cache.empty())
            document->SaveToPath(cache);
    }
    // Taken out of the workbook because the document is destroyed on return and the drawing has to
    // outlive it.
    return first ? workbook->RemoveDrawingAt(0) : nullptr;
}

bool CNewDrawingDlg::IsUserTemplate(const std::string& path)
{
    std::string lower = Lower(path);
    std::replace(lower.begin(), lower.end(), '/', '\\');
    const size_t last = lower.rfind('\\');
    return last != std::string::npos && lower.find("\\user") == last;
}

QWidget* CNewDrawingDlg::Item(UINT id) const
{
    return CDialogTemplate::GetDlgItem(*this, id);
}

// Qt reports row -1 when nothing is selected; the test for negative values catches that before the
// cast to size_t.
kDrawing* CNewDrawingDlg::GetGroupDrawing(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_groups.size())
        return nullptr;
    return m_groups[static_cast<size_t>(index)].get();
}

// The order matters: the list is filled before its rows can be counted, the grid is placed below
// the fitted list, and m_bInitialized is set once the controls stand. A failure returns early with
// that flag unset, so resizeEvent then leaves the controls alone.
bool CNewDrawingDlg::OnInitDialog()
{
    // The list the template binds but nothing fills, and what shows only on demand.
    for (UINT hidden : {UINT(kUnusedListId), UINT(kPathTextId), UINT(kDeleteId)}) {
        if (QWidget* item = Item(hidden))
            item->hide();
    }
    if (auto* hint = qobject_cast<QLabel*>(Item(kHintId))) {
        // Wrapped at its width; a face wider than the template's takes more lines, down
        // to the buttons at the most.
        hint->setWordWrap(true);
        QRect place = hint->geometry();
        const QWidget* ok = Item(IDOK);
        // The room ends 8 pixels above the OK button. With the hint at 200 and the button at 300
        // it is 92: a 40 pixel label whose text needs 60 gets 60, and one that needs 120 gets 92.
        // The label does not become lower than the template made it.
        const int room = ok ? ok->geometry().top() - place.top() - 8 : place.height();
        place.setHeight(std::max(place.height(), std::min(room, hint->heightForWidth(place.width()))));
        hint->setGeometry(place);
    }
    // A QLabel guesses the format by default, so a path that looks like markup would be shown as
    // rich text.
    if (auto* path = qobject_cast<QLabel*>(Item(kPathTextId)))
        path->setTextFormat(Qt::PlainText);
    if (auto* remove = qobject_cast<QPushButton*>(Item(kDeleteId)))
        connect(remove, &QPushButton::clicked, this, [this] { OnDeleteTemplate(); });

    // A setting of zero or less becomes one, because FitGroupList divides by this number.
    const int columnsPerRow = std::max(1, m_environment.Settings().GetInt(kSection, "TemplateNameCols", kDefaultGroupColumns));
    // The list, the grid, the preview and the spinner follow one pattern: the control is made,
    // deleted again if it cannot be put in place, and stored in its member only on success. A
    // member that is not null is therefore a control in use.
    auto* list = new CButtonListBox;
    if (!CDialogTemplate::ReplaceItem(*this, kGroupListId, list)) {
        delete list;
        return false;
    }
    m_pGroupList = list;
    // As high as its rows and as wide as the group box: no border, nothing to scroll.
    m_pGroupList->setFrameShape(QFrame::NoFrame);
    m_pGroupList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pGroupList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AddGroups();
    FitGroupList(columnsPerRow);

    // The grid fills the group box below the list, inset by the box's own margin.
    QWidget* box = Item(kGroupBoxId);
    if (!box)
        return false;
    const QRect frame = box->geometry();
    // The box's distance from the dialog's left edge serves as its inner margin too. With 10, the
    // grid starts at 20 and leaves 5 pixels below the list.
    const int margin = frame.left();
    const int listBottom = m_pGroupList->geometry().bottom() + 1;
    const QRect place(QPoint(frame.left() + margin, listBottom + margin / 2),
                      QPoint(frame.right() - margin, frame.bottom() - margin));
    auto* grid = new kIconViewWnd(m_environment);
    if (!grid->Create(nullptr, "", kGridStyle, place, this, kGridId)) {
        delete grid;
        return false;
    }
    m_pGrid = grid;
    // A one-pixel border, as the window border of a child is.
    m_pGrid->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_pGrid->setLineWidth(1);
    // With the bar shown at all times, the width left for icons does not depend on how many there
    // are; FitWindowToGrid reserves room for it.
    m_pGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_pGrid->show();

    if (m_pGroupList->count() > 0) {
        const QSignalBlocker quiet(m_pGroupList);
        m_pGroupList->setCurrentRow(0);
    }
    // Connected after the first row was chosen quietly, so the first group is shown once, by the
    // direct call below. The preview does not exist yet at that moment, which PreviewTemplate
    // allows for.
    connect(m_pGroupList, &QListWidget::currentRowChanged, this, [this] { OnGroupSelChange(); });
    if (m_pGroupList->count() > 0)
        OnGroupSelChange();

    auto* preview = new CShapePreview;
    if (!preview->SubclassDlgItem(kPreviewId, this)) {
        delete preview;
        return false;
    }
    m_pPreview = preview;
    QWidget* rotationText = Item(kRotationTextId);
    if (!rotationText)
        return false;
    auto* spinner = new kSpinnerWnd;
    // The two commands given here come back as WM_COMMAND, and OnWndMessage passes them to Rotate.
    if (!spinner->CreateBeside(rotationText, this, kSpinnerId, 0, kCmdRotateUp, kCmdRotateDown, kChildVisible)) {
        delete spinner;
        return false;
    }
    m_pSpinner = spinner;

    UpdateRotationText();
    if (m_environment.Settings().GetInt(kSection, "ShowName", 0) != 0) {
        if (QWidget* path = Item(kPathTextId))
            path->show();
    }
    // From here on a change of size moves the controls.
    m_bInitialized = true;
    // Must follow the flag: the dialog changes size here, and resizeEvent has to pass the
    // difference on to the controls. Qt may deliver that event only when the dialog is shown.
    FitWindowToGrid();
    PreviewTemplate({});
    return true;
}

// Folders that do not exist or give no drawing are passed over, so a list row is not an index into
// the template folders. The list, m_groups and m_groupFolders grow together, and row n means the
// same group in all three.
void CNewDrawingDlg::AddGroups()
{
    if (!m_pTemplateLists)
        return;
    WaitCursor wait;
    const std::vector<std::string>& folders = m_pTemplateLists->GetTemplateFolders();
    const std::vector<std::string>& labels = m_pTemplateLists->GetFolderLabels();
    for (size_t i = 0; i < folders.size(); ++i) {
        if (!IsDirectory(folders[i]))
            continue;
        std::unique_ptr<kDrawing> icons(BuildGroupDrawing(m_environment, folders[i], m_textBox));
        if (!icons)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(i < labels.size() ? labels[i] : std::string()));
        // The pointer is stored before the move below empties icons. The drawing itself stays at
        // its address, so the pointer remains good while m_groups holds it.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(icons.get())));
        m_pGroupList->addItem(item);
        m_groups.push_back(std::move(icons));
        m_groupFolders.push_back(folders[i]);
    }
}

// One row of button-like group names, or as many rows as the columns per row ask for.
void CNewDrawingDlg::FitGroupList(int columnsPerRow)
{
    const int count = m_pGroupList->count();
    if (count < 1)
        return;
    // The template's list height becomes the height of one row, so it is read before the list
    // grows to several rows.
    const QRect place = m_pGroupList->geometry();
    // Rounded up: 5 groups at 4 per row give (5 + 3) / 4 = 2 rows.
    const int rows = count > columnsPerRow ? (count + columnsPerRow - 1) / columnsPerRow : 1;
    m_pGroupList->SetItemHeight(place.height());
    m_pGroupList->setGeometry(place.x(), place.y(), place.width(), rows * place.height());
    m_pGroupList->FitColumns(QRect(QPoint(0, 0), m_pGroupList->size()), rows);
}

// Room for the configured number of template columns and two rows, centred on the
// screen; never smaller than the template.
void CNewDrawingDlg::FitWindowToGrid()
{
    // The size before the change, from which resizeEvent measures how far to move the controls.
    m_lastClient = size();
    setMinimumSize(size());
    int columns = m_environment.Settings().GetInt(kSection, "IconsPerRow", 3);
    if (GetSystemMetrics(SM_CXFULLSCREEN) < kNarrowScreen && columns >= kNarrowColumns)
        columns = kNarrowColumns;
    const int scroll = GetSystemMetrics(SM_CXVSCROLL);
    const QSize grid = m_pGrid->size();
    // The grid stretches with the dialog, so the dialog grows by what the grid lacks. With 3
    // columns of 80 and a 16 pixel scroll bar the grid needs 240 + 16 + 4 = 260; if it has 200,
    // the dialog becomes 60 wider. The minimum size set above stops a negative difference.
    resize(width() + columns * m_nCellWidth + scroll + scroll / 4 - grid.width(),
           height() + 2 * m_nCellHeight - grid.height());
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect desktop = screen->geometry();
        move(desktop.x() + (desktop.width() - width()) / 2, desktop.y() + (desktop.height() - height()) / 2);
    }
}

// The delete button and the preview belong to an icon of the group shown before, so both are reset
// even when there are no new icons to show.
void CNewDrawingDlg::OnGroupSelChange()
{
    if (m_pGrid && m_pGroupList) {
        if (kDrawing* icons = GetGroupDrawing(m_pGroupList->currentRow())) {
            icons->SetCurrentLayer(0, *m_pGrid->GetContext());
            m_pGrid->SetDrawing(icons, IconBackgroundBrush(m_environment.Settings()), m_nCellWidth, m_nCellHeight, this, false);
            m_pGrid->Layout();
            m_pGrid->viewport()->update();
        }
    }
    ShowDeleteButton(false);
    PreviewTemplate({});
}

std::string CNewDrawingDlg::SelectedTemplatePath() const
{
    kDrawing* icons = m_pGroupList ? GetGroupDrawing(m_pGroupList->currentRow()) : nullptr;
    if (!icons)
        return {};
    std::vector<std::string> texts;
    icons->GetSelectedAnnotations(texts);
    if (texts.empty())
        return {};
    // Only the first selected icon counts; one without a "File" option gives an empty path, which
    // means no choice.
    return ExpandPathMacros(GetOptionValue(texts.front(), "File", ""), m_environment.Settings().Profile());
}

// A file that does not load counts as no template: m_strPreviewPath stays empty, so the delete
// button is not offered for it and the next press tries the file again.
void CNewDrawingDlg::PreviewTemplate(const std::string& path)
{
    if (auto* shown = qobject_cast<QLabel*>(Item(kPathTextId)))
        shown->setText(QString::fromStdString(path.empty() ? std::string(kPrompt) : path));
    // Pressing the same icon again keeps the turn already chosen and spares a load.
    if (path == m_strPreviewPath)
        return;
    std::unique_ptr<kDrawing> drawing;
    if (!path.empty()) {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(m_environment, path));
        kWrkBk* workbook = document ? document->GetWrkBk() : nullptr;
        if (workbook && workbook->GetCount() > 0)
            drawing.reset(workbook->RemoveDrawingAt(0));
    }
    // The preview points at the copy, so the pointer is cleared before the copy is destroyed.
    if (m_pPreview)
        m_pPreview->m_pDrawing = nullptr;
    m_pPreviewCopy.reset();
    m_pTemplate = std::move(drawing);
    m_strPreviewPath = m_pTemplate ? path : std::string();
    m_nRotation = 0;
    if (m_pTemplate) {
        // Only the copy is shown and turned; m_pTemplate stays as loaded, the source for each
        // later turn.
        m_pPreviewCopy.reset(static_cast<kDrawing*>(m_pTemplate->Clone()));
        ShowPreviewCopy();
    }
    if (m_pPreview)
        m_pPreview->update();
    UpdateRotationText();
}

void CNewDrawingDlg::ShowPreviewCopy()
{
    if (!m_pPreview)
        return;
    m_pPreview->m_pDrawing = m_pPreviewCopy.get();
    m_pPreview->m_background = RGB(255, 255, 255);
    m_pPreview->m_nMargin = 10;
    m_pPreview->m_bDrawnBounds = TRUE;
}

// Each step turns a fresh clone by the whole angle instead of turning the last copy a little
// further, so rounding errors do not add up. A step from 355 or from -355 onward ends at 0.
void CNewDrawingDlg::Rotate(bool up)
{
    // The remainder keeps the sign of the turn: from -355 to 355.
    m_nRotation = (m_nRotation + (up ? kRotationStep : -kRotationStep)) % 360;
    if (!m_pPreview || !m_pTemplate)
        return;
    std::unique_ptr<kDrawing> turned(static_cast<kDrawing*>(m_pTemplate->Clone()));
    turned->RotateAboutCentre(DegToRad(m_nRotation));
    m_pPreview->m_pDrawing = nullptr;
    m_pPreviewCopy = std::move(turned);
    ShowPreviewCopy();
    m_pPreview->update();
    UpdateRotationText();
}

void CNewDrawingDlg::UpdateRotationText()
{
    auto* label = qobject_cast<QLabel*>(Item(kRotationTextId));
    if (!label)
        return;
    const QString text = QStringLiteral("Rotation: %1\u00B0").arg(m_nRotation);
    if (label->text() != text)
        label->setText(text);
}

void CNewDrawingDlg::ShowDeleteButton(bool show)
{
    if (QWidget* remove = Item(kDeleteId))
        remove->setVisible(show);
}

// The test for a user's file is made here as well as for the button, since the method is public,
// and it comes before the question. Nothing is rebuilt when the user declines or the file cannot
// be removed.
void CNewDrawingDlg::OnDeleteTemplate()
{
    const std::string path = m_strPreviewPath;
    if (!IsUserTemplate(path) || m_environment.MessageBox(kAskDelete, MB_YESNO) != IDYES)
        return;
    if (!RemoveFile(path)) {
        m_environment.MessageBox(kCannotDelete, MB_OK);
        return;
    }
    RebuildShownGroup();
}

// The new drawing is built first, so a failure leaves the old icons in place. The grid then
// releases the old drawing before reset destroys it, and the list item gets the new pointer.
// OnGroupSelChange puts the result into the grid and clears the preview.
void CNewDrawingDlg::RebuildShownGroup()
{
    const int row = m_pGroupList ? m_pGroupList->currentRow() : -1;
    if (row >= 0 && static_cast<size_t>(row) < m_groups.size() && static_cast<size_t>(row) < m_groupFolders.size()) {
        if (kDrawing* rebuilt = BuildGroupDrawing(m_environment, m_groupFolders[static_cast<size_t>(row)], m_textBox)) {
            if (m_pGrid && m_pGrid->GetDrawing() == m_groups[static_cast<size_t>(row)].get())
                m_pGrid->ReleaseDrawing();
            m_groups[static_cast<size_t>(row)].reset(rebuilt);
            m_pGroupList->item(row)->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(rebuilt)));
        }
    }
    OnGroupSelChange();
}

LRESULT CNewDrawingDlg::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND) {
        if (wParam == kCmdRotateUp || wParam == kCmdRotateDown)
            Rotate(wParam == kCmdRotateUp);
        return 0;
    }
    if (message != kMsgIconGridNotify)
        return 0;
    if (wParam == kIconViewWnd::kNotifyPressed) {
        PreviewTemplate(SelectedTemplatePath());
        // Judged by the path that was really previewed, which is empty when the template did not
        // load.
        ShowDeleteButton(IsUserTemplate(m_strPreviewPath));
    } else if (wParam == kIconViewWnd::kNotifyDoubleClick) {
        accept();
    }
    return 0;
}

// The selected icon comes first, then the default template. If neither names a file, the dialog
// closes with an empty path, for which ApplyTemplateTo returns false.
void CNewDrawingDlg::accept()
{
    m_strResultPath.clear();
    if (m_pGroupList && m_pGroupList->currentRow() >= 0)
        m_strResultPath = SelectedTemplatePath();
    if (m_strResultPath.empty() && m_pTemplateLists)
        m_strResultPath = ExpandPathMacros(m_pTemplateLists->GetDefaultTemplate(), m_environment.Settings().Profile());
    // A template removed or damaged since its icon was made would give an empty drawing
    // without a word: say so, drop its icon and let the user choose again.
    if (!m_strResultPath.empty() && !std::unique_ptr<CCorvaneDoc>(LoadDocumentFile(m_environment, m_strResultPath))) {
        // Appended in place: GCC 12 misreads the move out of a chain of + on a string this
        // long as a copy past its inline buffer.
        std::string message = kCannotRead;
        message += '\n';
        message += CFile::NativePath(m_strResultPath);
        m_environment.MessageBox(message, MB_OK | MB_ICONEXCLAMATION);
        m_strResultPath.clear();
        RebuildShownGroup();
        return;
    }
    QDialog::accept();
}

// Each control is shifted or stretched by the change since the last layout. If the dialog goes
// from 600 to 650 wide, OK moves 50 to the right, the group box becomes 50 wider and the delete
// button keeps its horizontal place.
void CNewDrawingDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize now = event->size();
    // m_lastClient is invalid until FitWindowToGrid sets it. Sizes skipped here are not recorded,
    // so the next one is measured from the last size that was laid out.
    if (!m_bInitialized || isMinimized() || now.width() <= 0 || now.height() <= 0 || !m_lastClient.isValid())
        return;
    const int dx = now.width() - m_lastClient.width();
    const int dy = now.height() - m_lastClient.height();
    enum Edge { Keep, Move, Stretch };
    struct Rule
    {
        UINT id;
        Edge horizontal;
        Edge vertical;
    };
    const Rule rules[] = {
        {kGroupBoxId, Stretch, Stretch},  {kGridId, Stretch, Stretch},     {kGroupListId, Stretch, Keep},
        {kPreviewBoxId, Move, Keep},      {kPreviewId, Move, Keep},        {kRotationTextId, Move, Keep},
        {kSpinnerId, Move, Keep},         {kHintId, Move, Stretch},        {kPathTextId, Stretch, Move},
        {kExtraTextId, Stretch, Move},    {IDOK, Move, Move},              {IDCANCEL, Move, Move},
        {kDeleteId, Keep, Move},          {kExtraButtonId, Keep, Move},
    };
    for (const Rule& rule : rules) {
        QWidget* item = rule.id == kSpinnerId ? m_pSpinner : Item(rule.id);
        if (!item)
            continue;
        QRect place = item->geometry();
        int left = place.left();
        int top = place.top();
        // QRect's right and bottom are the last pixels inside; one more makes the differences
        // below true widths and heights.
        int right = place.right() + 1;
        int bottom = place.bottom() + 1;
        if (rule.horizontal == Move) {
            left += dx;
            right += dx;
        } else if (rule.horizontal == Stretch) {
            right += dx;
        }
        if (rule.vertical == Move) {
            top += dy;
            bottom += dy;
        } else if (rule.vertical == Stretch) {
            bottom += dy;
        }
        // A left edge pushed below zero is held at 0 and the width shrinks to what remains: 10 to
        // 50 moved by -30 becomes 0 to 20.
        left = std::max(0, left);
        top = std::max(0, top);
        item->setGeometry(left, top, std::max(0, right - left), std::max(0, bottom - top));
    }
    const int count = m_pGroupList ? m_pGroupList->count() : 0;
    if (count > 0 && m_pGrid) {
        const QRect list = m_pGroupList->geometry();
        const int gridRight = m_pGrid->geometry().right() + 1;
        // Uses the grid's new right edge, so it has to follow the loop. The list is cut to equal
        // whole shares: from 20 to 503 with 4 groups, a share is 483 / 4 = 120 and the list 480
        // wide.
        const int share = (gridRight - list.left()) / count;
        m_pGroupList->setGeometry(list.left(), list.top(), count * share, list.height());
        const int columnsPerRow =
            std::max(1, m_environment.Settings().GetInt(kSection, "TemplateNameCols", kDefaultGroupColumns));
        const int rows = count > columnsPerRow ? (count + columnsPerRow - 1) / columnsPerRow : 1;
        m_pGroupList->FitColumns(QRect(QPoint(0, 0), m_pGroupList->size()), rows);
    }
    update();
    m_lastClient = now;
}

// The preparations fall on a freshly loaded document that is dropped on return; they come before
// Assign so that the copy includes them.
bool CNewDrawingDlg::ApplyTemplateTo(kDrawing& drawing) const
{
    if (m_strResultPath.empty())
        return false;
    std::unique_ptr<CCorvaneDoc> source(LoadDocumentFile(m_environment, m_strResultPath));
    kWrkBk* workbook = source ? source->GetWrkBk() : nullptr;
    kDrawing* templateDrawing = workbook ? workbook->GetDrawingAt(0) : nullptr;
    if (!templateDrawing)
        return false;
    templateDrawing->EnsureMeasurementLayer();
    templateDrawing->ApplyScaleToStreets();
    templateDrawing->SetTextSize(m_environment.Settings().GetString("Fonts", "TextHeight", "18 in"), templateDrawing->GetScale(),
                                 m_environment.Settings());
    drawing.Assign(*templateDrawing);
    // Turned after the copy, by the same whole angle the preview showed, here converted to
    // radians: 90 gives about 1.571.
    if (m_nRotation != 0)
        drawing.RotateAboutCentre(m_nRotation * std::numbers::pi / 180.0);
    return true;
}
