/*
 * Runs what editor frames share: bars, tool commands and the Layers list. Commands arrive through
 * OnCmdMsg and button states through OnUpdateCmdUI; both try the static tool button table before
 * their switch. The drawing and the edit window are fetched through callbacks at each use and not
 * kept, so either may be null or change between calls. Bars, list, pane and palette sit in
 * QPointers, which turn null when the widget is deleted. CreateBars has to succeed before
 * PlaceClient, and SetLayerList has to run before the list is filled or its selection shown.
 */
#include "EditorFrameCore.h"
#include "CBarStatusBar.h"
#include "CBitmapMenu.h"
#include "CEditorToolBar.h"
#include "CLayerBar.h"
#include "CPaletteDlg.h"
#include "CPropertyBarHost.h"
#include "kDrawingEditWnd.h"
#include "common/application/kEnvironment.h"
#include "common/context/kCommandEvent.h"
#include "common/application/CommandIds.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kStreetsLayer.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/WndMessages.h"
#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <string>

namespace {

// The codes the drawing reports for the tools of the buttons.
enum : int { kStreetTool = 47, kStripeTool = 50, kTextBoxTool = 52, kLassoZoomTool = kLayer::kLassoZoomToolCode };
// The pictures of the Drawing Tools menu and of the stripe kinds.
constexpr UINT kDrawingToolsStrip = 162;
constexpr UINT kStripeKindsStrip = 108;

// Linear search by the entry's id, null when none matches. The result points into the vector
// passed in, which is fine for the static tables here but would dangle for a temporary one.
template <typename Entry>
const Entry* Find(const std::vector<Entry>& entries, UINT id)
{
    const auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

// OnCmdMsg and OnUpdateCmdUI both search this table, so one row gives a button its press and its
// state.
const std::vector<EditorFrameCore::ToolButton>& EditorFrameCore::ToolButtons()
{
    static const std::vector<ToolButton> buttons = {
        {kCmdIdStreet, kStreetTool},
        {kCmdIdStripe, kStripeTool},
        {kCmdIdTextBox, kTextBoxTool},
        {kCmdIdLassoZoom, kLassoZoomTool},
    };
    return buttons;
}

// A row here only makes OnCmdMsg drop the menu. The button's enabled state comes from a case of
// its own in OnUpdateCmdUI, so a new menu needs both.
const std::vector<EditorFrameCore::ToolMenu>& EditorFrameCore::ToolMenus()
{
    // In the order the menus offer them.
    static const std::vector<ToolMenu> menus = {
        {kCmdIdDrawingTools, kDrawingToolsStrip,
         {kCmdIdLine, kCmdIdArc, kCmdIdSquare, kCmdIdRectangle, kCmdIdCircle, kCmdIdEllipse, kCmdIdConnectedLines,
          kCmdIdClosedShape, kCmdIdCrosswalk, kCmdIdParkingStalls, kCmdIdMeasuringTape, kCmdIdDimensionLine}},
        {kCmdIdStripePainter, kStripeKindsStrip,
         {kCmdIdStripeDash, kCmdIdStripeSingleSolid, kCmdIdStripeDouble, kCmdIdStripeDashSolid, kCmdIdStripeHidden,
          kCmdIdStripeDotted}},
    };
    return menus;
}

// The router's callback holds chain by reference, so that target has to outlive the core as well.
EditorFrameCore::EditorFrameCore(QMainWindow& frame, kEnvironment& environment, CCmdTarget& chain,
                                 DrawingOf drawing, EditWindowOf editWindow)
    : m_frame(frame),
      m_environment(environment),
      m_drawing(std::move(drawing)),
      m_editWindow(std::move(editWindow)),
      m_pRouter(std::make_unique<CCommandRouter>([&chain] { return std::vector<CCmdTarget*>{&chain}; }, &environment))
{
}

EditorFrameCore::~EditorFrameCore()
{
    // The router is a member and so still exists while this body runs. A bar the frame has already
    // deleted reads as null here, and deleting null does nothing.
    DeleteLayerPalette();
    delete m_pStatusBar.data();
    delete m_pBarHost.data();
    delete m_pToolBar.data();
}

CEditorToolBar* EditorFrameCore::GetToolBar() const
{
    return m_pToolBar.data();
}

CBarStatusBar* EditorFrameCore::GetStatusBar() const
{
    return m_pStatusBar.data();
}

CPropertyBarHost* EditorFrameCore::GetBarHost() const
{
    return m_pBarHost.data();
}

bool EditorFrameCore::CreateBars(UINT toolBarId, UINT statusBarId, const kEnvironment& environment)
{
    // Stored before Create is tried, so the destructor also deletes a bar whose creation failed.
    m_pToolBar = new CEditorToolBar(*m_pRouter, environment);
    if (!m_pToolBar->Create(&m_frame, toolBarId))
        return false;
    m_frame.addToolBar(Qt::TopToolBarArea, m_pToolBar);

    m_pStatusBar = new CBarStatusBar(&m_frame);
    m_pStatusBar->setObjectName(QStringLiteral("bar%1").arg(statusBarId));
    if (!m_pStatusBar->SetIndicators({0, kDrawingEditWnd::kDescriptionPaneId}))
        return false;
    m_pStatusBar->SetTarget(&m_frame);
    m_frame.setStatusBar(m_pStatusBar);

    m_pBarHost = new CPropertyBarHost;
    if (!m_pBarHost->Create(&m_frame))
        return false;
    // The width limits are opened so that the layout can stretch the host across the frame; the
    // height stays the one it has after Create.
    m_pBarHost->setMinimumWidth(0);
    m_pBarHost->setMaximumWidth(QWIDGETSIZE_MAX);
    m_pBarHost->setFixedHeight(m_pBarHost->height());
    return true;
}

void EditorFrameCore::PlaceClient(QWidget* client, QWidget* pane)
{
    // Adding the widgets to this layout makes them children of client, and the frame then owns
    // client. The host is therefore deleted with the frame's widgets, which its QPointer notices.
    auto* stack = new QVBoxLayout(client);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addWidget(pane, 1);
    stack->addWidget(m_pBarHost);
    m_frame.setCentralWidget(client);
}

void EditorFrameCore::FitToWidth(int frameWidth)
{
    // A width that arrives before CreateBars, or after the bar is gone, is ignored.
    if (!m_pStatusBar)
        return;
    // Integer division: a frame 1025 wide gives a pane of 512.
    if (QLabel* pane = m_pStatusBar->Pane(kDrawingEditWnd::kDescriptionPaneId))
        pane->setFixedWidth(frameWidth / 2);
}

void EditorFrameCore::OnDrawingChanged(LPARAM extent)
{
    if (m_pBarHost)
        m_pBarHost->OnDrawingChanged();
    // The edit window fits its scroll range to the extent.
    if (kDrawingEditWnd* editor = m_editWindow())
        SendWndMessage(editor, kMsgDrawingChanged, 0, extent);
}

// True means the id belongs to the core, even when its handler found no drawing or no edit window
// and did nothing.
bool EditorFrameCore::OnCmdMsg(UINT id)
{
    if (const ToolButton* button = Find(ToolButtons(), id)) {
        PressToolButton(*button);
        return true;
    }
    if (const ToolMenu* menu = Find(ToolMenus(), id)) {
        DropToolMenu(*menu);
        return true;
    }
    switch (id) {
    case kCmdIdStripeEraser:
        OnStripeEraser();
        return true;
    case kCmdIdViewStatusBar:
        // isVisibleTo asks whether the bar would show if the frame did, so the toggle also works
        // while the frame itself is hidden.
        if (m_pStatusBar)
            m_pStatusBar->setVisible(!m_pStatusBar->isVisibleTo(&m_frame));
        return true;
    default:
        return false;
    }
}

bool EditorFrameCore::OnUpdateCmdUI(UINT id, CCmdUI& ui)
{
    if (const ToolButton* button = Find(ToolButtons(), id)) {
        UpdateToolButton(button->toolCode, ui);
        return true;
    }
    switch (id) {
    case kCmdIdDrawingTools:
        // As the drawing offers its first tool; without a drawing the state is left.
        if (kDrawing* drawing = m_drawing()) {
            std::string text;
            ui.Enable(drawing->OnUpdateCommand(kCmdIdLine, text));
        }
        return true;
    case kCmdIdStripePainter:
        UpdateStripeCommand(id, true, ui);
        return true;
    // The eraser passes false where the painter passes true: it is checked when the drawing
    // answers false for its command.
    case kCmdIdStripeEraser:
        UpdateStripeCommand(id, false, ui);
        return true;
    case kCmdIdViewStatusBar:
        ui.Enable(m_pStatusBar != nullptr);
        ui.SetCheck(m_pStatusBar && m_pStatusBar->isVisibleTo(&m_frame) ? 1 : 0);
        return true;
    default:
        return false;
    }
}

void EditorFrameCore::PressToolButton(const ToolButton& button)
{
    kDrawing* drawing = m_drawing();
    kDrawingEditWnd* editor = m_editWindow();
    if (!drawing || !editor)
        return;
    int active = 0;
    // With the street tool (47) active, pressing the stripe button (50) clears the street tool and
    // goes on to send the stripe command; pressing the street button clears it and stops there.
    if (drawing->GetActiveToolCode(active)) {
        drawing->ClearCurrentLayerTool();
        // The button of the active tool switches it off.
        if (active == button.toolCode)
            return;
    }
    editor->SendCommand(button.id);
}

void EditorFrameCore::OnStripeEraser()
{
    if (kDrawing* drawing = m_drawing()) {
        if (kDrawingEditWnd* editor = m_editWindow()) {
            // The record goes straight to the drawing rather than through the edit window's
            // SendCommand; it carries the window's context and an empty text.
            kCommandEvent record(editor->GetContext(), kCmdIdStripeEraser, std::string());
            drawing->OnCommand(record);
        }
    }
}

void EditorFrameCore::UpdateToolButton(int toolCode, CCmdUI& ui)
{
    kDrawing* drawing = m_drawing();
    if (!drawing)
        return;
    int active = 0;
    const bool toolActive = drawing->GetActiveToolCode(active);
    if (toolActive && active == toolCode) {
        ui.Enable(true);
        ui.SetCheck(1);
        return;
    }
    ui.SetCheck(0);
    // While the text box tool (52) is active, the stripe button (50) is greyed. With no tool
    // active on the field measurements layer it is still greyed, but the lasso zoom is enabled.
    ui.Enable(!toolActive &&
              (toolCode == kLassoZoomTool || drawing->GetCurrentLayerName() != kFieldMeasurementsLayer));
}

void EditorFrameCore::UpdateStripeCommand(UINT id, bool checkedWhenNonZero, CCmdUI& ui)
{
    kDrawing* drawing = m_drawing();
    if (!drawing || !kStreetsLayer::Of(drawing->GetCurrentLayer())) {
        ui.Enable(false);
        ui.SetCheck(0);
        return;
    }
    // The drawing's call takes a text as well; only its true or false answer is used here.
    std::string text;
    const bool answer = drawing->OnUpdateCommand(id, text);
    ui.Enable(true);
    // The command stays enabled whatever the answer, which decides the check mark alone. An answer
    // of false gives 0 for the painter and 1 for the eraser.
    ui.SetCheck(answer == checkedWhenNonZero ? 1 : 0);
}

void EditorFrameCore::DropToolMenu(const ToolMenu& entry)
{
    // Nothing shows for a command without its button (the editor toolbar has no stripe
    // painter).
    if (!m_pToolBar || !m_pToolBar->GetFont())
        return;
    QAction* button = m_pToolBar->FindButton(entry.id);
    if (!button)
        return;
    // Declared outside the block so that the choice outlives the menu, which is destroyed at the
    // block's end, before the command runs.
    UINT chosen = 0;
    {
        CBitmapMenu menu(&m_frame, *m_pToolBar->GetFont(), kMenuMargin);
        menu.Build(entry.stripId, entry.commands.data(), static_cast<int>(entry.commands.size()));
        if (QMenu* popup = menu.GetSubMenu(0)) {
            // A tool that cannot run now is greyed, as in the menus.
            for (QAction* item : popup->actions()) {
                // Items whose data holds no command id read as 0 and keep their state.
                if (const UINT id = item->data().toUInt())
                    item->setEnabled(m_pRouter->Query(id).IsEnabled());
            }
            QWidget* face = m_pToolBar->widgetForAction(button);
            // The menu opens at the button's lower left corner, or at the frame's top left when
            // the toolbar has no widget for the action.
            const QPoint corner =
                face ? face->mapToGlobal(QPoint(0, face->height())) : m_frame.mapToGlobal(QPoint(0, 0));
            chosen = BlockingUi().TrackMenu(*popup, corner);
        }
    }
    // The button lets go of its pressed look.
    button->setChecked(false);
    // Run last, with the menu gone and the button released, since the command may do anything the
    // frame's chain allows. A choice of 0 means nothing was picked.
    if (chosen)
        m_pRouter->Execute(chosen);
}

// Neither widget is owned here; once one is deleted its pointer reads as null, which the methods
// below check.
void EditorFrameCore::SetLayerList(CLayerBar* list, QWidget* palettePane)
{
    m_pLayerList = list;
    m_pPalettePane = palettePane;
}

std::string EditorFrameCore::FillLayerList(StartAt start)
{
    kDrawing* drawing = m_drawing();
    if (!m_pLayerList || !drawing)
        return {};
    std::vector<std::string> layers;
    drawing->GetLayerNames(layers);
    if (layers.empty())
        return {};
    int position = 0;
    if (start == StartAt::StartLayer) {
        // The fallback is a name, not position 0, so duplicates count here too: with layers A, B,
        // A and no attribute, wanted is A and position ends at 2. A name found nowhere leaves
        // position at 0.
        std::string wanted = drawing->GetAttribute("StartLayer");
        if (wanted.empty())
            wanted = layers.front();
        // Of layers of one name the last is chosen.
        for (int i = 0; i < static_cast<int>(layers.size()); ++i) {
            if (layers[i] == wanted)
                position = i;
        }
    }
    m_pLayerList->FillLayers(layers, position);
    return layers[position];
}

bool EditorFrameCore::ShowSelectedLayer()
{
    kDrawingEditWnd* editor = m_editWindow();
    const std::string layer = m_pLayerList ? m_pLayerList->GetSelectedLayer() : std::string();
    if (layer.empty() || !editor)
        return false;
    editor->SetCurrentLayer(layer);
    editor->viewport()->update();
    // The old palette goes before the new one is made, so the pane does not hold two at once.
    DeleteLayerPalette();
    // The layer "Streets" gives the header name "StreetsHeader".
    const std::string header = layer + "Header";
    if (const PaletteFactory* palettes = m_environment.Find<PaletteFactory>())
        m_pLayerPalette = (*palettes)(m_pPalettePane, editor, header, layer);
    else
        m_pLayerPalette = new CPaletteDlg(m_environment, m_pPalettePane, editor, header, layer);
    // A factory from the environment may return null; the layer is still current then and the
    // method still returns true.
    if (m_pLayerPalette) {
        // The palette fills the pane from its corner.
        const QSize size = m_pPalettePane ? m_pPalettePane->size() : m_pLayerPalette->size();
        m_pLayerPalette->setGeometry(0, 0, size.width(), size.height());
        m_pLayerPalette->show();
    }
    // Comes after the palette is shown, so the keyboard ends up with the edit window.
    editor->setFocus();
    return true;
}

void EditorFrameCore::DeleteLayerPalette()
{
    // The QPointer becomes null as the widget is deleted, so calling this again, or with no
    // palette yet, does nothing.
    delete m_pLayerPalette.data();
}
