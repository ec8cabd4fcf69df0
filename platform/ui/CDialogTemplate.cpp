/*
 * Turns a dialog template into live Qt child widgets and answers later questions about them.
 * Create() makes each control and stamps the item's id and style on it as dynamic properties, and
 * the template's id on the host. The lookups read those stamps back from the widgets, so no table
 * is kept beside them. ReplaceItem() passes the stamps on to its new control, which is then found
 * under the old id.
 */
#include "CDialogTemplate.h"

#include "platform/services/DialogResource.h"
#include "platform/services/MessageSink.h"

#include <QCheckBox>
#include <algorithm>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

namespace {

// Dialog units of two lines of the template's font.
constexpr int kTwoLines = 16;

constexpr char kIdProperty[] = "dialogItemId";
constexpr char kStyleProperty[] = "dialogItemStyle";
constexpr char kTemplateProperty[] = "dialogTemplateId";

// Window-style bits the controls read.
constexpr DWORD kEsMultiline = 0x0004;
constexpr DWORD kEsReadOnly = 0x0800;
constexpr DWORD kCbsDropDownList = 0x0003;
constexpr DWORD kCbsDropDown = 0x0002;
constexpr DWORD kSbsVert = 0x0001;
constexpr DWORD kWsDisabled = 0x08000000;

// Picks the widget class from the item's kind; the host becomes its parent and so its owner.
// Position, stamps and enabled state are left to Create().
QWidget* MakeControl(const DialogItemResource& item, QWidget& host)
{
    const QString text = QString::fromStdString(item.text);
    const std::string& kind = item.kind;
    if (kind == "BUTTON" || kind == "DEFPUSHBUTTON") {
        auto* button = new QPushButton(text, &host);
        // Inside a QDialog push buttons are auto-default unless told otherwise, and Enter would
        // then press the focused button instead of the template's default one.
        button->setAutoDefault(false);
        button->setDefault(kind == "DEFPUSHBUTTON");
        if (auto* dialog = qobject_cast<QDialog*>(&host)) {
            if (item.id == IDOK)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
            else if (item.id == IDCANCEL)
                QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
        }
        return button;
    }
    if (kind == "CHECKBOX")
        return new QCheckBox(text, &host);
    if (kind == "RADIOBUTTON")
        return new QRadioButton(text, &host);
    if (kind == "GROUPBOX")
        return new QGroupBox(text, &host);
    if (kind == "EDITTEXT") {
        if (item.style & kEsMultiline) {
            auto* edit = new QPlainTextEdit(text, &host);
            edit->setReadOnly((item.style & kEsReadOnly) != 0);
            return edit;
        }
        auto* edit = new QLineEdit(text, &host);
        edit->setReadOnly((item.style & kEsReadOnly) != 0);
        return edit;
    }
    if (kind == "LTEXT" || kind == "CTEXT" || kind == "RTEXT") {
        auto* label = new QLabel(text, &host);
        label->setAlignment(kind == "LTEXT"   ? Qt::AlignLeft | Qt::AlignTop
                            : kind == "CTEXT" ? Qt::AlignHCenter | Qt::AlignTop
                                              : Qt::AlignRight | Qt::AlignTop);
        // A static text of two lines or more breaks its words, as the system's does.
        label->setWordWrap(item.cy >= kTwoLines);
        return label;
    }
    if (kind == "COMBOBOX") {
        auto* combo = new QComboBox(&host);
        // Both low bits are compared, as the two styles share bit 0x0002: style 2 gives an
        // editable box, style 3 a fixed list.
        combo->setEditable((item.style & kCbsDropDownList) == kCbsDropDown);
        return combo;
    }
    if (kind == "LISTBOX")
        return new QListWidget(&host);
    if (kind == "SCROLLBAR")
        return new QScrollBar((item.style & kSbsVert) ? Qt::Vertical : Qt::Horizontal, &host);
    // A place held for a custom control.
    return new QWidget(&host);
}

} // namespace

// Converts both edges and takes the size as their difference, so that neighbours still meet after
// the integer division. An item at x 3 with width 3 runs from 18/4 = 4 to 36/4 = 9, and one at x 6
// begins at 9; converting the width alone would give 4 and leave a gap.
QRect CDialogTemplate::MapDialogRect(int x, int y, int cx, int cy)
{
    const auto px = [](int units) { return units * kBaseUnitX / 4; };
    const auto py = [](int units) { return units * kBaseUnitY / 8; };
    return QRect(px(x), py(y), px(x + cx) - px(x), py(y + cy) - py(y));
}

bool CDialogTemplate::Create(UINT templateId, QWidget& host)
{
    const DialogResource* dialog = FindDialogResource(templateId);
    if (!dialog)
        return false;
    Create(*dialog, host);
    return true;
}

QFont CDialogTemplate::TemplateFont(const DialogResource& dialog)
{
    QFont font;
    font.setFamilies({QString::fromStdString(dialog.fontFace), QString::fromLatin1(kShippedDialogFace)});
    font.setPointSize(dialog.fontSize);
    return font;
}

void CDialogTemplate::Create(const DialogResource& dialog, QWidget& host)
{
    host.setProperty(kTemplateProperty, QVariant::fromValue(dialog.id));
    // Set before the controls are made, as the combo boxes' size hints below are measured in this
    // font.
    host.setFont(TemplateFont(dialog));
    const QRect size = MapDialogRect(0, 0, dialog.cx, dialog.cy);
    if (auto* qdialog = qobject_cast<QDialog*>(&host)) {
        qdialog->setWindowTitle(QString::fromStdString(dialog.caption));
        qdialog->setFixedSize(size.size());
    } else {
        host.resize(size.size());
    }
    // The latest label still waiting for its control. A group box is passed over and leaves it
    // waiting; a second label takes its place, so of two labels in a row only the latter gets a
    // buddy.
    QLabel* pendingLabel = nullptr;
    QWidget* previous = nullptr;
    for (const DialogItemResource& item : dialog.items) {
        QWidget* control = MakeControl(item, host);
        control->setProperty(kIdProperty, QVariant::fromValue(item.id));
        control->setProperty(kStyleProperty, QVariant::fromValue(item.style));
        QRect place = MapDialogRect(item.x, item.y, item.cx, item.cy);
        // A combo box's height is that of its dropped list; the box itself is one line.
        if (qobject_cast<QComboBox*>(control))
            place.setHeight(std::min(place.height(), control->sizeHint().height()));
        control->setGeometry(place);
        control->setEnabled((item.style & kWsDisabled) == 0);
        // A label's mnemonic moves the focus to the control that follows it.
        if (pendingLabel && !qobject_cast<QLabel*>(control) && !qobject_cast<QGroupBox*>(control)) {
            pendingLabel->setBuddy(control);
            pendingLabel = nullptr;
        }
        if (auto* label = qobject_cast<QLabel*>(control))
            pendingLabel = label;
        if (previous)
            QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

// Searches direct children only, so controls nested in another child are not found. When several
// share an id the first in child order wins, and a child without a stamp counts as id 0.
QWidget* CDialogTemplate::GetDlgItem(const QWidget& host, UINT id)
{
    for (QWidget* child : host.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    return nullptr;
}

UINT CDialogTemplate::GetTemplateId(const QWidget* host)
{
    const QVariant id = host ? host->property(kTemplateProperty) : QVariant();
    return id.isValid() ? id.value<UINT>() : 0;
}

UINT CDialogTemplate::GetDlgCtrlID(const QWidget* control)
{
    const QVariant id = control ? control->property(kIdProperty) : QVariant();
    return id.isValid() ? id.value<UINT>() : 0;
}

DWORD CDialogTemplate::GetDlgItemStyle(const QWidget* control)
{
    const QVariant style = control ? control->property(kStyleProperty) : QVariant();
    return style.isValid() ? style.value<DWORD>() : 0;
}

// On success the host owns control and the item is gone, so pointers kept to the item are invalid;
// on false the caller still has control as it was. Whatever is taken over must be read before the
// item is deleted.
bool CDialogTemplate::ReplaceItem(QWidget& host, UINT id, QWidget* control)
{
    QWidget* item = GetDlgItem(host, id);
    if (!item || !control || control == item)
        return false;
    control->setParent(&host);
    control->setGeometry(item->geometry());
    control->setProperty(kIdProperty, QVariant::fromValue(id));
    control->setProperty(kStyleProperty, item->property(kStyleProperty));
    control->setEnabled(item->isEnabled());
    // The custom control takes the item's place in the tab order.
    QWidget* before = item->previousInFocusChain();
    if (before && before != item && before != control)
        QWidget::setTabOrder(before, control);
    // With the item directly behind it, control is left in the item's slot once the item is
    // deleted.
    QWidget::setTabOrder(control, item);
    // Otherwise the labels' mnemonics would lead nowhere after the deletion.
    for (QLabel* label : host.findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (label->buddy() == item)
            label->setBuddy(control);
    }
    delete item;
    // setParent() hides a widget, even one that was visible before.
    control->show();
    return true;
}
