/*
 * Fills a pane with a palette: a caption drawing, a list of symbol sets and a grid of the chosen
 * set's icons. The layer name decides which set files are loaded; each list item carries a raw
 * pointer to a workbook that m_sets owns. OnSelChange builds the icon drawing of a set that has
 * none and adds it to that set, after putting name labels into two particular sets. Idle messages
 * look up the help text under the cursor and show it in a panel of its own. The caption and the
 * grid only borrow drawings, so the destructor detaches them first.
 */
#include "CPaletteDlg.h"
#include "CButtonListBox.h"
#include "CShapePreview.h"
#include "IconBackground.h"
#include "SysColors.h"
#include "kCmdIconViewWnd.h"
#include "kDrawingEditWnd.h"
#include "kHelpPanelWnd.h"
#include "common/application/FileServices.h"
#include "common/application/IconMetrics.h"
#include "common/application/PathMacros.h"
#include "common/application/UnitRatios.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/Sdc.h"
#include "common/context/kFontRec.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kDrawing.h"
#include "common/model/kIconLayerEx.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/gdi/CDC.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CDialogTemplate.h"
#include <QApplication>
#include <QCursor>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

namespace {

constexpr const char* kSymbolsSection = "Symbols";
constexpr const char* kPaletteFontsSection = "Fonts";
constexpr const char* kLabelFile = "&SysFldr\\label";
constexpr const char* kSetExtension = ".qvds";
constexpr const char* kSymbolLayer = "Symbol";
// A key the profile cannot hold: tells a missing key from an empty one.
constexpr const char* kNoValue = "\x01";

// The first count characters (code points) of a UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count)
{
    size_t end = 0;
    while (end < text.size() && count > 0) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are taken with their lead
        // byte, so no character is cut. For the bytes 61 C3 A9 62 and a count of 2, end stops at
        // 3.
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            ++end;
        --count;
    }
    return text.substr(0, end);
}

// "Group1", "Group2", ... of the section, read from the profile itself, up to the first
// empty value.
std::vector<std::string> ProfileGroups(const CProfile& profile, const std::string& section)
{
    std::vector<std::string> paths;
    // The numbering must have no gap: with Group1, Group2 and Group4 set, only the first two are
    // returned.
    for (int n = 1;; ++n) {
        const std::string value = profile.GetString(section, "Group" + std::to_string(n), "");
        if (value.empty())
            break;
        paths.push_back(ExpandPathMacros(value, profile));
    }
    return paths;
}

// Only a backslash separates: "C:\Sets\roads.qvds" gives "roads.qvds", and a text without one is
// returned whole.
std::string FileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('\\');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The label names' length: twice "Symbols"/"MaxFitText" when it is set.
size_t LabelNameChars(kSettings& settings)
{
    // The setting is a sample text whose length counts: one of 8 characters gives 16. toUcs4
    // counts code points, the same unit FirstCharacters cuts by.
    const std::string fit = settings.GetString(kSymbolsSection, "MaxFitText", "");
    if (fit.empty())
        return CPaletteDlg::kLabelNameChars;
    return 2 * static_cast<size_t>(QString::fromStdString(fit).toUcs4().size());
}

// Loaded anew at each call. The callers clone the templates they need, since those go with the
// document.
std::unique_ptr<CCorvaneDoc> LoadLabelDocument(kEnvironment& environment)
{
    const std::string path = ExpandPathMacros(kLabelFile, environment.Settings().Profile()) + kSetExtension;
    return std::unique_ptr<CCorvaneDoc>(LoadDocumentFile(environment, path));
}

} // namespace

CPaletteDlg::CPaletteDlg(kEnvironment& environment, QWidget* parent, kDrawingEditWnd* editor,
                         const std::string& headerName, const std::string& layerName)
    : QDialog(parent), m_strHeaderName(headerName), m_strLayerName(layerName), m_environment(environment),
      m_pEditor(editor)
{
    // A child window of its pane, not a window of its own.
    setWindowFlags(Qt::Widget);
    setObjectName(QStringLiteral("dialog%1").arg(kTemplateId));
    if (!CDialogTemplate::Create(kTemplateId, *this))
        return;
    // A child of its pane, which it fills whatever its size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    OnInitDialog();
}

// The grid and the caption are child widgets, which Qt deletes after the members that own their
// drawings. They let go of the drawings here, while both still exist.
CPaletteDlg::~CPaletteDlg()
{
    if (m_pIconView)
        m_pIconView->ReleaseDrawing();
    if (m_pCaption)
        m_pCaption->m_pDrawing = nullptr;
    if (m_pHelpPanel)
        m_pHelpPanel->DestroyWindow();
}

void CPaletteDlg::OnInitDialog()
{
    LoadHeader();
    LoadSets();
    m_pHelpPanel = std::make_unique<kHelpPanelWnd>();
    m_pHelpPanel->Create(Settings(), nullptr);
}

// The drawing is taken out of the decorations document, which is destroyed at the end of this
// method, so that m_pHeader can keep it. Without the file or the named drawing the palette goes on
// with no caption drawing.
void CPaletteDlg::LoadHeader()
{
    const std::string path = ExpandPathMacros(Settings().GetString("Decorations", "Set1", ""), Settings().Profile());
    std::unique_ptr<CCorvaneDoc> decorations(LoadDocumentFile(m_environment, path));
    if (!decorations || !decorations->GetWrkBk())
        return;
    m_pHeader.reset(decorations->GetWrkBk()->RemoveDrawing(m_strHeaderName));
    if (!m_pHeader)
        return;
    m_pCaption = new CShapePreview;
    if (!m_pCaption->SubclassDlgItem(kCaptionId, this)) {
        delete m_pCaption;
        // Back to null because the destructor tests this pointer before it writes through it.
        m_pCaption = nullptr;
        return;
    }
    m_pCaption->m_pDrawing = m_pHeader.get();
    m_pCaption->m_background = GetSysColor(COLOR_BTNFACE);
    m_pCaption->m_nMargin = 0;
    m_pCaption->m_bDrawnBounds = FALSE;
}

// The three profile lists work without an editor. Streets and the remaining layers ask the
// editor's template lists, and without them the result is empty. The street test looks at the
// first seven characters, so "Streets2" passes and "Street" does not; it comes before the test
// that finds "Measurement" anywhere in the name.
std::vector<std::string> CPaletteDlg::SetPathsFor(kSettings& settings, const std::string& layerName,
                                                  kDrawingEditWnd* editor)
{
    const CProfile& profile = settings.Profile();
    kTemplateLists* lists = editor ? editor->GetContext()->GetTemplateLists() : nullptr;
    if (layerName.compare(0, 7, "Streets") == 0)
        return lists ? lists->GetStreetToolSets() : std::vector<std::string>();
    if (layerName == "Person")
        return ProfileGroups(profile, "DVSymbols");
    if (layerName == "Labels")
        return ProfileGroups(profile, "DVLabels");
    if (layerName.find("Measurement") != std::string::npos)
        return ProfileGroups(profile, "FMToolSets");
    return lists ? lists->GetSymbolGroups() : std::vector<std::string>();
}

// Up to five sets stand one below the other. More are spread over two columns, rounded up: 6 sets
// take 3 rows and 7 take 4.
int CPaletteDlg::RowsFor(int count)
{
    return count <= 5 ? count : (count + 1) / 2;
}

// A key that is present but empty still counts as set, since only a missing key gives back
// kNoValue. With neither key present the plural one is asked and the height is 7. With fromFile
// the number comes straight from the profile instead of through the settings.
int CPaletteDlg::SymbolNameHeight(kSettings& settings, bool fromFile)
{
    // Profiles of either spelling exist: the one with the "s" wins when both are set.
    const CProfile& profile = settings.Profile();
    const bool plural = profile.GetString(kPaletteFontsSection, "SymbolsNameHeight", kNoValue) != kNoValue;
    const bool singular = profile.GetString(kPaletteFontsSection, "SymbolNameHeight", kNoValue) != kNoValue;
    const char* key = plural || !singular ? "SymbolsNameHeight" : "SymbolNameHeight";
    return fromFile ? profile.GetInt(kPaletteFontsSection, key, 7) : settings.GetInt(kPaletteFontsSection, key, 7);
}

kWrkBk* CPaletteDlg::GetSet(int index) const
{
    if (!m_pSetList || index < 0 || index >= m_pSetList->count())
        return nullptr;
    // The pointer was stored as a void* made from a kWrkBk*, so it must be read back as exactly
    // that type.
    return static_cast<kWrkBk*>(m_pSetList->item(index)->data(Qt::UserRole).value<void*>());
}

// The steps depend on each other: the number of loaded sets gives the list's height, and the
// list's lower edge gives the grid's top. When no set loads, the method returns before a grid is
// made, which is why other methods test m_pIconView.
void CPaletteDlg::LoadSets()
{
    auto* list = new CButtonListBox;
    if (!CDialogTemplate::ReplaceItem(*this, kSetListId, list)) {
        delete list;
        return;
    }
    m_pSetList = list;
    m_pSetList->m_nAlignment = CButtonListBox::DT_LEFT;
    // The list is as high as its rows and as wide as the palette: nothing to scroll.
    m_pSetList->setFrameShape(QFrame::NoFrame);
    m_pSetList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pSetList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const std::string& path : SetPathsFor(Settings(), m_strLayerName, m_pEditor)) {
        std::unique_ptr<CCorvaneDoc> document(LoadDocumentFile(m_environment, path));
        if (!document) {
            // A set that is there but does not read is damaged: say so and go on.
            if (FileExists(path)) {
                std::string text = LoadString(kStrSetUnreadable);
                // A message text without the placeholder is shown unchanged.
                if (const size_t at = text.find("%1"); at != std::string::npos)
                    text.replace(at, 2, path);
                m_environment.MessageBox(text, MB_OK | MB_ICONEXCLAMATION);
            }
            continue;
        }
        // The workbook is detached so that it can outlive its document, which is dropped at once.
        std::unique_ptr<kWrkBk> set(document->DetachWrkBk());
        document.reset();
        if (!set)
            continue;
        for (size_t i = 0; i < set->GetCount(); ++i) {
            kDrawing* drawing = set->GetDrawingAt(static_cast<int>(i));
            // For "C:\Sets\roads.qvds" the first attribute is "roads.qvds" and the second the
            // whole path.
            drawing->SetAttribute("File", FileNameOf(path));
            drawing->SetAttribute("SymbSetPath", path);
        }
        // OnSelChange compares this text with "Streets" and "Label" to decide about name labels,
        // so a change made only for display would switch them off. A set without a name shows its
        // path.
        auto* item = new QListWidgetItem(QString::fromStdString(set->GetName().empty() ? path : set->GetName()));
        // Stored before the move below empties the pointer. The workbook keeps its address when
        // m_sets grows, since only the owning pointers move.
        item->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(set.get())));
        m_pSetList->addItem(item);
        m_sets.push_back(std::move(set));
    }
    const int count = m_pSetList->count();
    if (count < 1)
        return;
    // Four by eight dialog units are one average character of the dialog's font, so a row is one
    // line of text plus 4 pixels.
    const int itemHeight = CDialogTemplate::MapDialogRect(0, 0, 4, 8).height() + 4;
    const int rows = RowsFor(count);
    m_pSetList->SetItemHeight(itemHeight);
    QRect place = m_pSetList->geometry();
    place.setHeight(rows * itemHeight);
    m_pSetList->setGeometry(place);
    m_pSetList->FitColumns(QRect(QPoint(0, 0), place.size()), rows);

    auto* view = new kCmdIconViewWnd(m_environment, m_pEditor);
    const int top = place.y() + place.height() + 1;
    if (!view->Create(nullptr, "", 0, QRect(0, top, width(), std::max(0, height() - top)), this, kIconViewId)) {
        delete view;
    } else {
        m_pIconView = view;
        m_pIconView->setFrameShape(QFrame::Box);
    }
    {
        // The first row is chosen before the handler is connected, and OnSelChange is then called
        // once directly. The grid has to exist by then, because OnSelChange returns at once
        // without it.
        const QSignalBlocker quiet(m_pSetList);
        m_pSetList->setCurrentRow(0);
    }
    connect(m_pSetList, &QListWidget::currentRowChanged, this, [this] { OnSelChange(); });
    OnSelChange();
}

kSettings& CPaletteDlg::Settings() const
{
    return m_environment.Settings();
}

// Takes the larger of a planned and a measured height. A plan of 60 stands when the tallest icon
// with the top margin needs 55, and gives way when it needs 75.
int CPaletteDlg::CellHeight(kDrawing& icons) const
{
    kSettings& settings = Settings();
    const kScale& scale = icons.GetScale();
    const int planned = settings.GetInt(kSymbolsSection, "IconHeight", 32) +
                        scale.PointsToLogical(SymbolNameHeight(settings)) * settings.GetInt(kSymbolsSection, "IconTextRows", 2) +
                        scale.PointsToLogical(2) + settings.GetInt(kSymbolsSection, "IconRowGutter", 4);
    // The plan counts on icons of the usual height and names of the usual rows; a taller
    // picture or a name that wraps into more rows gets the room it is drawn in, so that
    // no name runs into the icons of the next row.
    return std::max(planned, kIconGridTopMargin + TallestIcon(icons));
}

// Returns 0 when there is no icon layer or no device context to measure with, so that the
// measurement adds nothing to the top margin in CellHeight.
int CPaletteDlg::TallestIcon(kDrawing& icons)
{
    kLayer* layer = icons.FindLayer(kIconLayerName);
    CDC screen;
    if (!layer || !screen.CreateCompatibleDC(nullptr))
        return 0;
    // Measured as the view draws: one logical unit a pixel, the names' fonts at their size.
    Sdc dc(&screen, icons.GetScale(), icons.Environment().Settings());
    dc.SetShortcuts(icons.Environment().GetShortcuts());
    dc.SetAppEnv(icons.Environment().App().m_env);
    int tallest = 0;
    for (const auto& icon : layer->Members().GetMembers()) {
        SRect drawn;
        icon->GetBoundsWithHandles(drawn, dc, true);
        // Logical y grows upwards, so the height is top minus bottom. The difference is taken in
        // long long, where two extreme edges cannot overflow, before it is brought back to int.
        tallest = std::max(tallest, SaturateToInt(static_cast<long long>(drawn.top) - drawn.bottom));
    }
    return tallest;
}

// A set that already holds an icon drawing is shown as it is; the work below is done only for one
// without. Labels have to be added before BuildIconDrawing, which makes the icons from the set's
// drawings.
void CPaletteDlg::OnSelChange()
{
    if (!m_pIconView || !m_pSetList)
        return;
    const int row = m_pSetList->currentRow();
    // Null as well when no row is selected, since GetSet turns down a negative index.
    kWrkBk* set = GetSet(row);
    if (!set)
        return;
    kDrawing* icons = set->FindDrawing(kIconDrawingName);
    if (!icons) {
        const std::string setName = m_pSetList->item(row)->text().toStdString();
        if (m_strLayerName == "Streets" && setName == "Streets")
            AddStreetLabels(*set);
        if (m_strLayerName == "Symbols" && setName == "Label")
            RebuildUnitLabels(*set);
        const kScale pixels(kPaperPixel, kWorldPixel, 1.0, 1);
        kSettings& settings = Settings();
        const int textHeight = pixels.PointsToLogical(SymbolNameHeight(settings)) *
                               settings.GetInt(kSymbolsSection, "IconTextRows", 2);
        kFontRec font;
        font.SetFaceName(settings.Profile().GetString(kPaletteFontsSection, "SymbolNameTypeFace", "Arial"));
        // Points become twentieths of a point: 7 gives 140. The height is read from the profile
        // itself, as the face name is, whereas the layout above goes through the settings.
        font.SetHeight(SymbolNameHeight(settings, true) * 20);
        // Every property flagged: an icon takes only what its name style sets and falls
        // back to the default (12-point) font for the rest.
        const ksText nameStyle(font, 1, 0, RGB(0, 0, 0), kNoColor, 0);
        icons = set->BuildIconDrawing(m_environment, SSize(GetIconTextWidth(settings), textHeight), nameStyle);
        if (!icons)
            return;
        // From here on the set holds the icon drawing and the grid only borrows it.
        set->AddDrawing(icons);
    }
    m_pIconView->SetDrawing(icons, IconBackgroundBrush(Settings()), GetIconCellWidth(Settings()), CellHeight(*icons),
                            nullptr, true);
    m_pIconView->Layout();
    m_pIconView->viewport()->update();
}

// Clones the template and writes the name into the clone twice, cut separately: the drawing's name
// to maxChars, the "S1" text to kLabelTextChars. The caller owns the result. It is null when the
// template has no symbol layer, and the clone is then freed.
kDrawing* CPaletteDlg::MakeLabel(const kDrawing& labelTemplate, const std::string& name, const char* subCommand,
                                 size_t maxChars) const
{
    std::unique_ptr<kDrawing> label(static_cast<kDrawing*>(labelTemplate.Clone()));
    label->SetName(FirstCharacters(name, maxChars));
    kLayer* symbol = label->FindLayer(kSymbolLayer);
    if (!symbol)
        return nullptr;
    symbol->SetAttribute("SubCmd", subCommand);
    symbol->SetAttribute("S1", FirstCharacters(name, kLabelTextChars));
    // Comes last because it passes on the layer's attribute text, which must already hold both
    // values set above.
    label->SetSymbolInfoText(symbol->GetAttributeText());
    return label.release();
}

// Without an editor or its lists the result is empty, and both callers then leave the set as it
// is.
std::vector<std::string> CPaletteDlg::NameList(const std::string& classKey) const
{
    std::vector<std::string> names;
    if (kTemplateLists* lists = m_pEditor ? m_pEditor->GetContext()->GetTemplateLists() : nullptr)
        lists->GetNameList(classKey, names);
    return names;
}

// Adds one label for each name behind the drawings the set already has, where RebuildUnitLabels
// replaces them. Without the label document or its "StreetLabel" drawing the set stays unchanged.
void CPaletteDlg::AddStreetLabels(kWrkBk& set)
{
    const std::vector<std::string> names = NameList("Street");
    if (names.empty())
        return;
    std::unique_ptr<CCorvaneDoc> labels = LoadLabelDocument(m_environment);
    kDrawing* labelTemplate = labels && labels->GetWrkBk() ? labels->GetWrkBk()->FindDrawing("StreetLabel") : nullptr;
    if (!labelTemplate)
        return;
    const size_t maxChars = LabelNameChars(Settings());
    for (const std::string& name : names) {
        if (kDrawing* label = MakeLabel(*labelTemplate, name, "Street", maxChars))
            set.AddDrawing(label);
    }
}

void CPaletteDlg::RebuildUnitLabels(kWrkBk& set)
{
    const std::vector<std::string> names = NameList("Unit");
    if (names.empty())
        return;
    // A removed drawing belongs to the caller and is deleted here. Taking index 0 each time
    // empties the set whatever its size.
    while (set.GetCount() > 0)
        delete set.RemoveDrawingAt(0);
    std::unique_ptr<CCorvaneDoc> labels = LoadLabelDocument(m_environment);
    if (!labels || !labels->GetWrkBk())
        return;
    kWrkBk& book = *labels->GetWrkBk();
    const size_t maxChars = LabelNameChars(Settings());
    for (size_t n = 1; n <= names.size(); ++n) {
        // The templates are numbered from 1: the third name takes "UnitLabel3" when the book has
        // it and the plain "UnitLabel" otherwise. With neither, that name gets no label.
        kDrawing* labelTemplate = book.FindDrawing("UnitLabel" + std::to_string(n));
        if (!labelTemplate)
            labelTemplate = book.FindDrawing("UnitLabel");
        if (!labelTemplate)
            continue;
        if (kDrawing* label = MakeLabel(*labelTemplate, names[n - 1], "Unit", maxChars))
            set.AddDrawing(label);
    }
}

// The caption and the list follow the palette's width and keep their heights; the grid takes what
// is left below the list.
void CPaletteDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    const QSize size = event->size();
    // The palette is a child widget, so the window it sits in is asked whether it is minimised.
    if (window()->isMinimized() || size.width() <= 0 || size.height() <= 0)
        return;
    for (UINT id : {UINT(kCaptionId), UINT(kSetListId)}) {
        if (QWidget* item = CDialogTemplate::GetDlgItem(*this, id)) {
            QRect place = item->geometry();
            // QRect's right is the last pixel inside, hence one less than the width; the left edge
            // stays where it is.
            place.setRight(size.width() - 1);
            item->setGeometry(place);
        }
    }
    if (!m_pSetList)
        return;
    // Follows the loop because the columns are fitted to the list's new width.
    m_pSetList->FitColumns(QRect(QPoint(0, 0), m_pSetList->size()), RowsFor(m_pSetList->count()));
    if (m_pIconView) {
        const int top = m_pSetList->geometry().y() + m_pSetList->height();
        const int least = Settings().GetInt(kSymbolsSection, "IconHeight", 32);
        // The grid keeps at least the height of one icon: a list that ends at 80 in a palette 100
        // high leaves 20, yet the grid gets the default 32 and runs past the lower edge.
        m_pIconView->setGeometry(0, top, size.width(), std::max(size.height() - top, least));
    }
}

// An empty result makes ShowHelp hide the panel. There is no help while a widget has grabbed the
// mouse, while the editor's drawing reports a stripe painter cursor, or when the point lies
// outside the grid.
std::string CPaletteDlg::HelpTextAt(const QPoint& screen) const
{
    if (!m_pIconView || QWidget::mouseGrabber())
        return {};
    if (kDrawing* drawing = m_pEditor ? m_pEditor->GetDrawing() : nullptr) {
        HCURSOR painter = nullptr;
        if (drawing->GetStripePainterCursor(painter))
            return {};
    }
    if (!QRect(m_pIconView->mapToGlobal(QPoint(0, 0)), m_pIconView->size()).contains(screen))
        return {};
    kDrawing* icons = m_pIconView->GetDrawing();
    if (!icons)
        return {};
    // The point goes from screen to viewport pixels and then to logical units, in which the icon
    // layer is searched. The viewport is used because the view itself includes its frame.
    SPoint point(m_pIconView->viewport()->mapFromGlobal(screen).x(), m_pIconView->viewport()->mapFromGlobal(screen).y());
    m_pIconView->GetSdc().DPtoLP(point);
    // Null when the layer is missing or of another kind; the text then stays empty.
    auto* layer = dynamic_cast<kIconLayerEx*>(icons->FindLayer(kIconLayerName));
    std::string text;
    if (layer)
        layer->GetToolMsgAt(point, text);
    return text;
}

LRESULT CPaletteDlg::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    // The idle message serves as the clock: the cursor is looked up each time, and ShowHelp
    // returns early while the same text is already on show.
    if (message == kMsgIdleUpdate)
        ShowHelp(HelpTextAt(QCursor::pos()));
    return 0;
}

void CPaletteDlg::ShowHelp(const std::string& text)
{
    if (!m_pHelpPanel || !m_pHelpPanel->IsCreated())
        return;
    if (text.empty()) {
        m_pHelpPanel->Hide();
        return;
    }
    // Comparing the text alone would not do: after Hide the same text must bring the panel back.
    if (m_pHelpPanel->IsShown() && m_strHelpText == text)
        return;
    m_strHelpText = text;
    // Under the icons, at least two cells wide, down to the foot of the main window.
    const QRect view(m_pIconView->mapToGlobal(QPoint(0, 0)), m_pIconView->size());
    const int right = view.x() + view.width();
    // The panel ends at the grid's right edge and grows to the left if the grid is narrow. With
    // cells of 80 and a grid from 900 to 1000 it starts at 840; a grid 200 wide keeps its own left
    // edge. It does not start left of 0.
    const int left = std::max(0, std::min(view.x(), right - 2 * GetIconCellWidth(Settings())));
    int bottom = 0;
    // window() returns the palette itself when it has no window above it; the foot of the primary
    // screen is used then.
    if (QWidget* main = window(); main && main != this)
        bottom = main->mapToGlobal(QPoint(0, main->height())).y();
    else if (QScreen* screen = QApplication::primaryScreen())
        bottom = screen->geometry().height();
    const int top = view.y() + view.height();
    // Both corners are pixels inside the rectangle, hence the ones taken off. The inner maximum
    // keeps the panel at least one pixel high when the grid reaches the window's foot.
    m_pHelpPanel->setGeometry(QRect(QPoint(left, top), QPoint(right - 1, std::max(top, bottom - 1))));
    m_pHelpPanel->SetWindowText(text);
    m_pHelpPanel->Show();
}
