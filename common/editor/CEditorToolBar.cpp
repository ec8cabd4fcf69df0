/*
 * Builds the editor's tool bar from the router's actions and reshapes it by looking entries up by
 * command id. Create has the router add the buttons first, since each later step searches for
 * them; in a control the file and print buttons then go, the separators in front of three groups
 * become labels, and the Close button is added last. The Close button is a child widget and not an
 * entry, so resizeEvent places it and OnWndMessage enables it separately from the actions.
 */
#include "CEditorToolBar.h"
#include "common/application/CommandIds.h"
#include "common/application/GeometrySettings.h"
#include "common/application/kEnvironment.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCommandRouter.h"
#include <QAction>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QWidgetAction>
#include <cmath>

namespace {

// A separator widened to hold a label: the label keeps one pixel on the left, three on
// the right, and its text sits in the middle of the height.
class LabelSeparator : public QWidget
{
public:
    // Only the width is fixed here; the label gets its place in resizeEvent, once the height is
    // known.
    LabelSeparator(const QString& text, int width, QWidget* parent) : QWidget(parent)
    {
        setFixedWidth(width);
        m_label = new QLabel(text, this);
        m_label->setTextFormat(Qt::PlainText);
        m_label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        m_label->setProperty("controlId", 0xFFFF);
    }
    QLabel* Label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        // In an area 60 wide and 24 high with text 13 high, top is (24 - 13) / 2 = 5 and the label
        // runs from column 1 to 56, which leaves columns 57 to 59 free.
        const QRect area(QPoint(0, 0), event->size());
        const int textHeight = QFontMetrics(m_label->font()).height();
        const int top = area.top() + (area.height() - textHeight) / 2;
        m_label->setGeometry(QRect(QPoint(area.left() + 1, top), QPoint(area.right() - 3, area.bottom())));
    }

private:
    QLabel* m_label = nullptr;
};

// MulDiv's rounding of a x b / c.
int MulDiv(int a, int b, int c)
{
    // The product is taken in double, so it cannot overflow an int; halves round away from zero.
    return static_cast<int>(std::lround(double(a) * b / c));
}

} // namespace

CEditorToolBar::CEditorToolBar(CCommandRouter& router, const kEnvironment& environment)
    : m_router(router), m_control(environment.IsControl())
{
    QFont font(QStringLiteral("MS Sans Serif"));
    // Eight points in pixels: at 96 pixels per inch, 8 x 96 / 72 = 10.67, rounded to 11.
    font.setPixelSize(MulDiv(8, GetScreenLogPixelsY(), 72));
    font.setWeight(QFont::Normal);
    font.setStyleHint(QFont::SansSerif);
    m_font = font;
}

bool CEditorToolBar::Create(QWidget* parent, UINT id)
{
    setParent(parent);
    setObjectName(QStringLiteral("bar%1").arg(id));
    setMovable(false);
    if (!m_router.AddToolBarButtons(*this, kBitmapId))
        return false;
    const bool control = m_control;
    if (control)
        DeleteFileButtons();
    const QString zoom = QString::fromStdString(LoadString(kStrZoom));
    const QString tools = QString::fromStdString(LoadString(kStrDrawingTools));
    const QString textSize = QString::fromStdString(LoadString(kStrTextSize));
    if (m_font) {
        // AddLabel measures its text with m_font, so it may run only when there is a font.
        if (!AddLabel(kCmdIdZoomIn, zoom) || !AddLabel(kCmdIdDrawingTools, tools) ||
            !AddLabel(kCmdIdIncreaseText, textSize))
            return false;
        // The button shows pressed while its menu is open.
        if (QAction* menuButton = FindButton(kCmdIdDrawingTools))
            menuButton->setCheckable(true);
    }
    if (QAction* street = FindButton(kCmdIdStreet))
        street->setCheckable(true);
    if (control)
        CreateCloseButton();
    if (m_font) {
        for (QLabel* label : m_labels)
            label->setFont(*m_font);
        if (m_pCloseButton)
            m_pCloseButton->setFont(*m_font);
    }
    return true;
}

// Takes null, so the result of a lookup can be passed in unchecked.
void CEditorToolBar::DeleteEntry(QAction* entry)
{
    if (!entry)
        return;
    removeAction(entry);
    // The router's actions serve menus too; only what the bar made goes.
    if (entry->parent() == this)
        entry->deleteLater();
}

void CEditorToolBar::DeleteFileButtons()
{
    DeleteEntry(FindButton(kCmdIdFileOpen));
    DeleteEntry(FindButton(kCmdIdFileSave));
    // The entry in front of Print is found by way of the Print button, so it has to go before the
    // button does; afterwards EntryBefore would find nothing.
    DeleteEntry(EntryBefore(kCmdIdPrint));
    DeleteEntry(FindButton(kCmdIdPrint));
    DeleteEntry(FindButton(kCmdIdPrintPreview));
}

void CEditorToolBar::CreateCloseButton()
{
    // The Close button takes its place and size from About, so without About none is made.
    if (!FindButton(kCmdIdAbout))
        return;
    m_pCloseButton = new QPushButton(QStringLiteral("Close"), this);
    m_pCloseButton->setProperty("controlId", kCmdIdCloseDrawing);
    // A click leaves the keyboard focus where it was.
    m_pCloseButton->setFocusPolicy(Qt::NoFocus);
    connect(m_pCloseButton, &QPushButton::clicked, this, [this] { m_router.Execute(kCmdIdCloseDrawing); });
    m_pCloseButton->setGeometry(CloseButtonRect());
    m_pCloseButton->show();
}

QRect CEditorToolBar::CloseButtonRect() const
{
    QAction* about = FindButton(kCmdIdAbout);
    if (!about)
        return {};
    const QRect button = actionGeometry(about);
    const int gap = style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, this);
    // With About at 200, 23 wide, and a gap of 1, the button starts at 224 and is 69 wide.
    return QRect(button.left() + button.width() + gap, button.top(), 3 * button.width(), button.height());
}

void CEditorToolBar::resizeEvent(QResizeEvent* event)
{
    CBarToolBar::resizeEvent(event);
    // The bar lays its buttons out again; the Close button keeps its place after About.
    if (m_pCloseButton)
        m_pCloseButton->setGeometry(CloseButtonRect());
}

// An action without data reads as 0, so the id 0 is ruled out and does not match such an action.
QAction* CEditorToolBar::FindButton(UINT id) const
{
    for (QAction* action : actions()) {
        if (!action->isSeparator() && action->data().toUInt() == id && id != 0)
            return action;
    }
    return nullptr;
}

QAction* CEditorToolBar::EntryBefore(UINT id) const
{
    const QList<QAction*> entries = actions();
    // Starts at the second entry, as the first has nothing in front of it. An id without a button
    // gives null, which equals no entry.
    for (qsizetype i = 1; i < entries.size(); ++i) {
        if (entries[i] == FindButton(id))
            return entries[i - 1];
    }
    return nullptr;
}

bool CEditorToolBar::AddLabel(UINT buttonId, const QString& text)
{
    QAction* before = EntryBefore(buttonId);
    // A button that is missing or comes first gets no label; that counts as success, so Create
    // goes on.
    if (!before)
        return true;
    // Text 40 pixels wide makes a separator of 55.
    const int width = QFontMetrics(*m_font).horizontalAdvance(text) + kLabelPadding;
    auto* separator = new LabelSeparator(text, width, this);
    separator->Label()->setFont(*m_font);
    auto* entry = new QWidgetAction(this);
    entry->setDefaultWidget(separator);
    // The new entry goes in before the old one is removed, because the old one marks the place.
    insertAction(before, entry);
    removeAction(before);
    // The separator the toolbar made for the entry goes with it.
    if (before->parent() == this)
        before->deleteLater();
    // The list only refers to the label: the separator owns it, and the widget action owns the
    // separator.
    m_labels.push_back(separator->Label());
    return true;
}

std::vector<UINT> CEditorToolBar::EntryIds() const
{
    std::vector<UINT> ids;
    // A labelled separator is a widget action and not a separator to Qt, so it is tested for by
    // its type; each entry still yields one id, which keeps the positions in step with the bar.
    for (QAction* action : actions())
        ids.push_back(action->isSeparator() || qobject_cast<QWidgetAction*>(action) ? 0 : action->data().toUInt());
    return ids;
}

LRESULT CEditorToolBar::OnWndMessage(UINT message, WPARAM, LPARAM)
{
    // Other messages are ignored, and the result is 0 for every message.
    if (message == kMsgUpdateCommandStates) {
        m_router.UpdateActions();
        // The Close button is no action of the router's: it asks for its command itself.
        if (m_pCloseButton)
            m_pCloseButton->setEnabled(m_router.Query(kCmdIdCloseDrawing).IsEnabled());
    }
    return 0;
}
