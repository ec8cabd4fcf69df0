/*
 * Does the work shared by the property bars: controls come from a dialog template, edits go out to
 * the drawing as verbs, and model values come back into the controls. Create() makes the
 * template's controls first and then runs the derived OnInitDialog, which attaches lists, buttons
 * and arrows by control id. A choice made in a control ends in SendShapeCommandTo, while the
 * drawing's change message enters through OnWndMessage and reselects the lists. These paths share
 * the document pointer, the drawing name and the index path, from which the drawing is found anew
 * each time.
 */
#include "CPropertyBar.h"
#include "StreetWidthPresets.h"

#include "CLineWidthDlg.h"
#include "CUpDownSpin.h"

#include "common/application/kEnvironment.h"
#include "common/application/kScale.h"
#include "common/application/kSettings.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CBitTextButton.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CLineStyleCombo.h"
#include "common/editor/CTransBmpButton.h"
#include "common/context/Sdc.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/CBlockingUi.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QAbstractButton>
#include <QEvent>
#include <QLineEdit>
#include <algorithm>
#include <cctype>

namespace {

// Calls its handler when the watched field loses the focus.
class FocusLossFilter : public QObject
{
public:
    FocusLossFilter(QObject* parent, std::function<void()> handler) : QObject(parent), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The event is only observed: the base filter's result lets it go on, so the field still
        // does its own focus handling after the handler has run.
        if (event->type() == QEvent::FocusOut && m_handler)
            m_handler();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_handler;
};

std::string Upper(std::string text)
{
    // toupper accepts only EOF and values that fit an unsigned char. Where char is signed, a byte
    // above 127 would reach it as a negative number without the inner cast.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

const char* VerbOf(CPropertyBar::ListValue value)
{
    switch (value) {
    case CPropertyBar::ListValue::LineColor:
        return "LineColor";
    case CPropertyBar::ListValue::LinePattern:
        return "LinePattern";
    case CPropertyBar::ListValue::FillColor:
        return "FillColor";
    case CPropertyBar::ListValue::TextColor:
        return "TextColor";
    }
    // With no default label, a compiler can warn when a new ListValue is given no verb here.
    return "";
}

} // namespace

// Only stores its arguments. The controls wait for Create(), because a virtual OnInitDialog called
// from this constructor would not reach the derived bar.
CPropertyBar::CPropertyBar(UINT barId, CCorvaneDoc* document, const std::string& drawingName, const kIndexPath& path,
                           kIntContext* context, QWidget* host)
    : QWidget(host), m_pDocument(document), m_strDrawingName(drawingName), m_pContext(context), m_path(path),
      m_nBarId(barId)
{
}

CPropertyBar::~CPropertyBar() = default;

bool CPropertyBar::Create()
{
    if (!CDialogTemplate::Create(m_nBarId, *this))
        return false;
    // The bar covers the host's own face.
    setAutoFillBackground(true);
    // Must come after the template, since the derived set-up attaches to or replaces controls that
    // the template has made.
    return OnInitDialog();
}

kDrawing* CPropertyBar::FindDrawing() const
{
    if (!m_pDocument || !m_pDocument->GetWrkBk())
        return nullptr;
    return m_pDocument->GetWrkBk()->FindDrawing(m_strDrawingName);
}

kEnvironment& CPropertyBar::Environment() const
{
    // A bar is made by its host, over the host's context.
    return m_pContext->Environment();
}

kShape* CPropertyBar::GetTargetShape() const
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return nullptr;
    kShape* shape = drawing->FindByPath(m_path, 0, static_cast<int>(m_path.size()));
    // The path is a position and not an identity: after an edit it can lead to a shape of another
    // class, which Serves turns into null. Callers therefore need only one test.
    return shape && Serves(*shape) ? shape : nullptr;
}

bool CPropertyBar::Serves(const kShape&) const
{
    return true;
}

bool CPropertyBar::GetScale(kScale& scale) const
{
    kDrawing* drawing = FindDrawing();
    // The caller's scale is left as it was in this case, so the result has to be checked unless
    // the caller has already put a usable scale in it.
    if (!drawing)
        return false;
    scale = drawing->GetScale();
    return true;
}

void CPropertyBar::SendShapeCommand(kCmdRecord& record)
{
    SendShapeCommandTo(m_path, record);
}

void CPropertyBar::SendShapeCommand(const std::string& verb, int value1, int value2)
{
    SendShapeCommandTo(m_path, verb, value1, value2);
}

void CPropertyBar::SendShapeCommandTo(const kIndexPath& path, kCmdRecord& record)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    // The caller's record is changed in place: the context and the upper-case texts stay in it
    // after the call, so a verb passed as "LineWidth" comes back as "LINEWIDTH".
    record.m_pContext = m_pContext;
    record.m_strVerb = Upper(record.m_strVerb);
    record.m_strArg1 = Upper(record.m_strArg1);
    drawing->ExecuteOnPath(record, path);
}

void CPropertyBar::SendShapeCommandTo(const kIndexPath& path, const std::string& verb, int value1, int value2)
{
    kCmdRecord record(m_pContext, verb);
    record.m_nValue1 = value1;
    record.m_nValue2 = value2;
    // Going through the record overload keeps the upper-casing and the test for a missing drawing
    // in one place.
    SendShapeCommandTo(path, record);
}

void CPropertyBar::SendShapeMenuCommand(UINT commandId)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    kCommandEvent event(m_pContext, commandId);
    drawing->OnCommand(event);
}

void CPropertyBar::ShowMoreMenu()
{
    CMenu menu;
    const CMenu* popup = menu.LoadMenu(m_nMenuId) ? menu.GetSubMenu(0) : nullptr;
    if (!popup || !m_pMore)
        return;
    // The loaded popup is const, so the greying is done on a copy.
    CMenu shown(*popup);
    QWidget* owner = window();
    // The main window greys what its command chain does not handle, as for its own menus.
    SendWndMessage(owner, WM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(&shown));
    const UINT chosen = BlockingUi().TrackPopupMenu(shown, m_pMore->mapToGlobal(QPoint(m_pMore->width(), 0)), owner);
    if (chosen)
        SendToMainWindow(chosen);
}

void CPropertyBar::SendToMainWindow(UINT commandId)
{
    QWidget* owner = window();
    // window() returns the bar itself when no other window holds it. A WM_COMMAND sent there would
    // only come back to this bar's own OnWndMessage, so such a command goes straight to the
    // drawing.
    if (owner != this && dynamic_cast<CWndMessageTarget*>(owner))
        SendWndMessage(owner, WM_COMMAND, commandId, 0);
    else
        SendShapeMenuCommand(commandId);
}

bool CPropertyBar::MainWindowEnables(UINT commandId)
{
    QWidget* owner = window();
    if (owner == this || !dynamic_cast<CWndMessageTarget*>(owner))
        return true;
    // The command is put alone into a temporary menu and passed through the same message that
    // prepares a real popup. The state the main window leaves on item 0 is then the answer.
    CMenu probe;
    probe.AppendMenu(MF_STRING, commandId, "");
    SendWndMessage(owner, WM_INITMENUPOPUP, 0, reinterpret_cast<LPARAM>(&probe));
    return probe.IsMenuItemEnabled(0);
}

QWidget* CPropertyBar::Item(UINT id) const
{
    return CDialogTemplate::GetDlgItem(*this, id);
}

OwnerDrawCombo* CPropertyBar::List(UINT id) const
{
    // The cast gives null both for a missing control and for a control of another class, so
    // callers test once for both.
    return dynamic_cast<OwnerDrawCombo*>(Item(id));
}

LRESULT CPropertyBar::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    // The result is 0 for handled and unknown messages alike, and what OnCmdMsg returns is
    // dropped, so a sender cannot learn from it whether the bar took the message.
    switch (message) {
    case kMsgIdleUpdate:
        OnIdleUpdate();
        // The small tool bars' buttons follow the shape, as at every idle pass.
        for (CBarToolBar* bar : findChildren<CBarToolBar*>(Qt::FindDirectChildrenOnly))
            bar->UpdateButtons();
        return 0;
    case kMsgDrawingChanged:
        OnDrawingChanged();
        return 0;
    case WM_COMMAND:
        OnCmdMsg(static_cast<UINT>(wParam));
        return 0;
    default:
        return 0;
    }
}

bool CPropertyBar::OnCmdMsg(UINT)
{
    return false;
}

bool CPropertyBar::OnUpdateCmdUI(UINT, CCmdUI&)
{
    return false;
}

void CPropertyBar::OnDrawingChanged()
{
    ReloadLists();
}

void CPropertyBar::SwitchToOtherSide(kShape&) {}

// --- lists -------------------------------------------------------------------------------

bool CPropertyBar::AttachLists(std::initializer_list<ListControl> lists)
{
    for (const ListControl& list : lists) {
        if (list.value == ListValue::LinePattern) {
            auto* combo = new CLineStyleCombo;
            // A combo that could not be attached has not been handed over to the bar, so it is
            // deleted before the failure is reported.
            if (!combo->Attach(list.id, this, 2)) {
                delete combo;
                return false;
            }
            combo->FillList();
            // QComboBox emits activated only for a choice by the user, not when code changes the
            // selection. ReloadLists can therefore reselect rows without sending a command back to
            // the drawing.
            connect(combo, &QComboBox::activated, this, [this, list](int) { OnListChange(list); });
        } else {
            auto* combo = new CColorCombo;
            if (!combo->Attach(list.id, this, list.showNames, list.allowTransparent, 2)) {
                delete combo;
                return false;
            }
            combo->FillList();
            // The entry is captured by value because the initializer list's storage does not
            // outlive the caller's statement, while a choice can come at any time later.
            connect(combo, &QComboBox::activated, this, [this, list](int) { OnListChange(list); });
        }
        // Recorded only once the control is attached and wired, as ReloadLists goes through this
        // table.
        m_lists.push_back(list);
    }
    return true;
}

void CPropertyBar::OnListChange(const ListControl& list)
{
    OwnerDrawCombo* combo = List(list.id);
    const int current = combo ? combo->currentIndex() : -1;
    if (current < 0)
        return;
    // The signed cast turns item data of 0xFFFFFFFF into -1, the value tested below for
    // transparent.
    const auto value = static_cast<std::int32_t>(combo->GetItemData(current));
    if (list.value != ListValue::FillColor) {
        SendShapeCommand(VerbOf(list.value), value);
        return;
    }
    // A colour fills solid unless the shape already has a pattern; transparent has none.
    int pattern = 0;
    if (value != -1) {
        kDrawing* drawing = FindDrawing();
        if (!drawing)
            return;
        int inherited = 0;
        // For example, a shape with pattern 0 is sent the colour with pattern 1, and a shape with
        // pattern 7 is sent it with 7. The transparent entry skips this and is sent as -1 with
        // pattern 0.
        pattern = drawing->GetPathFillPattern(m_path, inherited);
        if (pattern == 0)
            pattern = 1;
    }
    SendShapeCommand(VerbOf(list.value), value, pattern);
}

void CPropertyBar::ReloadLists()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    for (const ListControl& list : m_lists)
        ReloadList(*drawing, list);
}

void CPropertyBar::ReloadList(kDrawing& drawing, const ListControl& list)
{
    OwnerDrawCombo* combo = List(list.id);
    if (!combo)
        return;
    int inherited = 0;
    quint32 value = 0;
    switch (list.value) {
    case ListValue::LineColor:
        value = drawing.GetPathLineColor(m_path, inherited);
        break;
    case ListValue::LinePattern:
        // Cut to 16 bits to agree with the mask in the comparison below. A pattern of -1 becomes
        // 0xFFFF here, and item data of 0xFFFFFFFF is masked to 0xFFFF too, so the two still
        // match.
        value = static_cast<quint16>(drawing.GetPathLinePattern(m_path, inherited));
        break;
    case ListValue::FillColor:
        value = drawing.GetPathFillColor(m_path, inherited);
        break;
    case ListValue::TextColor: {
        COLORREF color = 0;
        // When the style reports no colour, the list keeps its present selection.
        if (!drawing.GetPathTextStyle(m_path)->GetTextColor(color))
            return;
        value = color;
        break;
    }
    }
    const int current = combo->currentIndex();
    // A current row that already matches ends the reload. If two rows hold the same value, the one
    // the user picked therefore stays selected.
    if (current >= 0 && (combo->GetItemData(current) & (list.value == ListValue::LinePattern ? 0xFFFFu : 0xFFFFFFFFu)) == value)
        return;
    if (auto* styles = dynamic_cast<CLineStyleCombo*>(combo))
        styles->SelectStyle(value);
    else if (auto* colours = dynamic_cast<CColorCombo*>(combo))
        colours->SelectColor(value);
}

// --- buttons -----------------------------------------------------------------------------

bool CPropertyBar::AttachMore(UINT menuId, UINT id)
{
    m_nMenuId = menuId;
    m_pMore = AttachTextButton(id, "More");
    if (!m_pMore)
        return false;
    connect(m_pMore, &QAbstractButton::clicked, this, [this] { ShowMoreMenu(); });
    return true;
}

CBitTextButton* CPropertyBar::AttachTextButton(UINT id, const char* caption)
{
    auto* button = new CBitTextButton;
    if (!button->Attach(id, this, "ARROW2", caption, FALSE,
                        CBitTextButton::DT_CENTER | CBitTextButton::DT_VCENTER | CBitTextButton::DT_SINGLELINE)) {
        delete button;
        return nullptr;
    }
    return button;
}

bool CPropertyBar::AttachVerbButtons(std::initializer_list<VerbButton> buttons)
{
    for (const VerbButton& entry : buttons) {
        CBitTextButton* button = AttachTextButton(entry.id, entry.caption);
        if (!button)
            return false;
        // The lambda holds a copy of the entry, but the verb in it is a bare pointer. The text it
        // points to must live as long as the button, as a string literal does.
        connect(button, &QAbstractButton::clicked, this,
                [this, entry] { SendShapeCommand(entry.verb, entry.value1); });
        m_buttons.push_back(entry);
    }
    return true;
}

// --- the Shape/Text switch -------------------------------------------------------------

bool CPropertyBar::SetUpSideSwitch(int ownSide)
{
    auto* list = new CButtonListBox;
    if (!CDialogTemplate::ReplaceItem(*this, kSideSwitchId, list)) {
        delete list;
        return false;
    }
    m_pSideSwitch = list;
    m_nOwnSide = ownSide;
    list->ShowAsOneRow();
    list->addItem(QStringLiteral("Shape"));
    list->addItem(QStringLiteral("Text"));
    list->FitColumns(QRect(QPoint(0, 0), list->size()), 1);
    list->SetItemHeight(list->height());
    // An even width gives both items the same column.
    list->resize(list->width() / 2 * 2, list->height());
    // Fitted a second time because the resize may have taken off a pixel: a width of 101 becomes
    // 101 / 2 * 2 = 100, which divides into two columns of 50.
    list->FitColumns(QRect(QPoint(0, 0), list->size()), 1);
    // Selected before the signal is connected below, so showing the bar's own side does not start
    // a switch.
    list->setCurrentRow(ownSide);
    list->setEnabled(true);
    list->show();
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
        // The row is -1 when the list has no current item.
        if (row < 0 || row == m_nOwnSide)
            return;
        if (kShape* shape = GetTargetShape())
            SwitchToOtherSide(*shape);
    });
    return true;
}

// --- line width --------------------------------------------------------------------------

bool CPropertyBar::AttachWidthArrow(UINT id)
{
    m_pWidthArrow = AttachArrow(id, [this] { EditLineWidth(); });
    return m_pWidthArrow != nullptr;
}

void CPropertyBar::EditLineWidth()
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !m_pWidthArrow)
        return;
    int inherited = 0;
    // The dialog is modal, and the drawing found above may be gone when it closes. The pointer is
    // not used after this call; SendShapeCommand looks the drawing up again.
    const int typed = AskWidth(m_pWidthArrow, CLineWidthDlg::kLineWidths, "Line Width",
                               drawing->GetPathLineWidth(m_path, inherited));
    // A line's width is held in 16 bits: a wider one is held at the widest.
    const int width = std::min(typed, 0xFFFF);
    // A cancelled dialog arrives here as 0 and sends nothing, while a typed width of 70000 units
    // arrives as 65535.
    if (width > 0)
        SendShapeCommand("LineWidth", width);
}

void CPropertyBar::ReloadWidthLabel(const std::string& prefix, std::string& text, UINT labelId)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return;
    int inherited = 0;
    const WORD width = drawing->GetPathLineWidth(m_path, inherited);
    text = prefix + (width == 0 ? std::string("0") : drawing->GetScale().FormatLengthForUser(width, Settings()));
    // With false the exchange writes the text into the control; with true, as in ReadLengthField,
    // it reads the control into the text.
    CDataExchange exchange(*this, false);
    exchange.Text(labelId, text);
}

// --- lengths with up-down controls ----------------------------------------------------------

CUpDownSpin* CPropertyBar::AttachStepper(UINT id, std::function<void(bool up)> step)
{
    CUpDownSpin* spin = nullptr;
    // The handler captures the id and not the control, whose pointer is unknown until Replace
    // returns.
    spin = CUpDownSpin::Replace(*this, id, [this, id, step = std::move(step)](int delta) {
        // The field beside it commits what was typed before the step.
        if (QWidget* arrows = Item(id))
            arrows->setFocus();
        // Only a delta of -1 steps down; any other value counts as up.
        step(delta != -1);
    });
    return spin;
}

bool CPropertyBar::ReadLengthField(UINT fieldId, std::string& text, int stepMode, int defaultUnit, int& logical)
{
    {
        // The reading exchange ends with this block, before another one writes to the same field.
        // From here on the caller's text holds what was typed, even if a later step fails.
        CDataExchange exchange(*this, true);
        exchange.Text(fieldId, text);
    }
    kDrawing* drawing = FindDrawing();
    if (!drawing)
        return false;
    const kScale scale = drawing->GetScale();
    std::string display;
    std::string number;
    double value = 0.0;
    int unit = 0;
    // Returning here leaves the field untouched, so the user can correct what was typed.
    if (!scale.ParseLength(stepMode, text, defaultUnit, display, number, value, unit, logical, true))
        return false;
    // The text is made from the logical value and not from the typed one, so the field shows the
    // length that the caller gets back, in whole logical units.
    text = scale.FormatLengthForUser(logical, Settings());
    CDataExchange exchange(*this, false);
    exchange.Text(fieldId, text);
    return true;
}

bool CPropertyBar::GetContextScale(kScale& scale) const
{
    if (m_pContext && m_pContext->GetSdc()) {
        scale = m_pContext->GetSdc()->m_scale;
        return true;
    }
    return GetScale(scale);
}

// --- text fields -----------------------------------------------------------------------

void CPropertyBar::OnFocusLost(QLineEdit* field, std::function<void()> handler)
{
    // The filter is a child of the field, so Qt deletes it along with the field. Each call adds
    // another filter: calling this twice for one field makes both handlers run.
    if (field)
        field->installEventFilter(new FocusLossFilter(field, std::move(handler)));
}

CTransBmpButton* CPropertyBar::AttachArrow(UINT id, std::function<void()> onClick)
{
    auto* arrow = new CTransBmpButton;
    if (!arrow->AutoLoad(id, this)) {
        delete arrow;
        return nullptr;
    }
    connect(arrow, &QAbstractButton::clicked, this, std::move(onClick));
    return arrow;
}

bool CPropertyBar::CreateSpinner(UINT buddyId, UINT spinnerId, UINT upCommand, UINT downCommand)
{
    QWidget* buddy = Item(buddyId);
    if (!buddy)
        return false;
    // The spinner is the bar's child and goes with it.
    auto* spinner = new kSpinnerWnd;
    if (!spinner->CreateBeside(buddy, this, spinnerId, 0, upCommand, downCommand, 0)) {
        delete spinner;
        return false;
    }
    return true;
}

void CPropertyBar::TrackValueMenu(UINT menuId, QWidget* button, UINT checkedId)
{
    CMenu menu;
    const CMenu* popup = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
    if (!popup || !button)
        return;
    CMenu shown(*popup);
    if (checkedId)
        shown.CheckMenuItem(checkedId, MF_BYCOMMAND | MF_CHECKED);
    // Unlike ShowMoreMenu, this does not ask the main window to grey items first, because the
    // choice is handled by the bar itself.
    const UINT chosen = BlockingUi().TrackPopupMenu(shown, button->mapToGlobal(QPoint(button->width(), 0)), this);
    if (chosen)
        OnValueMenuCommand(chosen);
}

void CPropertyBar::TrackWidthMenu(UINT menuId, QWidget* button, int currentWidth)
{
    UINT current = 0;
    CMenu menu;
    const CMenu* popup = menu.LoadMenu(menuId) ? menu.GetSubMenu(0) : nullptr;
    kDrawing* drawing = FindDrawing();
    if (popup && drawing) {
        const bool metric = MetricUser();
        // Stops at the first preset equal to the current width; items that are not presets are
        // passed over. Without a match current stays 0 and no item is checked.
        for (int position = 0; position < popup->GetMenuItemCount() && !current; ++position) {
            const UINT id = popup->GetMenuItemID(position);
            double number = 0.0;
            // Compared in logical units, since the same preset number stands for a different
            // length when the user works in metric.
            if (PresetStreetWidth(id, number) &&
                StreetWidthToLogical(number, metric, drawing->GetScale()) == currentWidth)
                current = id;
        }
    }
    // Reached without a popup or a drawing as well: TrackValueMenu loads the menu itself and
    // returns when there is none, and a missing drawing only costs the check mark.
    TrackValueMenu(menuId, button, current);
}

int CPropertyBar::AskWidth(QWidget* button, int kind, const std::string& caption, int current)
{
    kDrawing* drawing = FindDrawing();
    if (!drawing || !button)
        return 0;
    const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
    // The dialog keeps the scale: a copy outlives any change of the drawing meanwhile.
    const kScale scale = drawing->GetScale();
    // QRect::bottom() is top + height - 1, so the added 1 places the dialog directly below the
    // button. A button at 200 with a height of 20 has its bottom at 219, and the dialog starts at
    // 220.
    CLineWidthDlg dialog(scale, place.left(), place.bottom() + 1, kind, caption, Environment());
    dialog.m_strWidth = scale.FormatLengthForUser(current, Settings());
    if (dialog.DoModal() != IDOK)
        return 0;
    // A negative width is raised to 0, which leaves callers a single value to test for no width.
    return std::max(dialog.GetWidth(), 0);
}

std::string CPropertyBar::ToOneLine(const std::string& text)
{
    std::string line;
    // Only the line feed marks a break, so "one\r\ntwo" and "one\ntwo" both give "one~two".
    for (char c : text) {
        if (c == '\n')
            line += '~';
        else if (c != '\r')
            line += c;
    }
    return line;
}

std::string CPropertyBar::FromOneLine(const std::string& text)
{
    std::string lines;
    // Breaks come back as pairs whatever they were before: "a\nb" sent through ToOneLine and back
    // becomes "a\r\nb".
    for (char c : text) {
        if (c == '~')
            lines += "\r\n";
        else
            lines += c;
    }
    return lines;
}

bool CPropertyBar::MetricUser(kSettings& settings)
{
    return UserWorksMetric(settings);
}

kSettings& CPropertyBar::Settings() const
{
    return Environment().Settings();
}
