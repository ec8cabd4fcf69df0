/*
 * A click or a call to OpenLink takes the target, accepts it only as a web address and passes it
 * to the opener or the desktop; success recolours the label and failure beeps. SubclassDlgItem
 * takes over a dialog item's text and decides through m_bTextStatic whether ApplyLook may style
 * the label.
 */
#include "CStaticLink.h"

#include "SysColors.h"
#include "platform/services/Cursors.h"
#include "platform/ui/CDialogTemplate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMouseEvent>
#include <QUrl>

namespace {

// Only what a browser shows is opened: a link must not run a program or open a file.
bool IsWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    // A text without a scheme is refused too, as no scheme is added for it.
    return url.isValid() && !url.host().isEmpty() && (scheme == "http" || scheme == "https");
}

} // namespace

CStaticLink::CStaticLink(QWidget* parent) : QLabel(parent)
{
    ApplyLook();
}

BOOL CStaticLink::SubclassDlgItem(UINT id, QWidget* parent)
{
    auto* item = parent ? qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*parent, id)) : nullptr;
    if (!item)
        return FALSE;
    setText(item->text());
    setAlignment(item->alignment());
    // Only a text static (left, centred or right) is coloured as a link; pictures keep
    // their look.
    m_bTextStatic = (CDialogTemplate::GetDlgItemStyle(item) & kStaticTypeMask) <= kStaticRight;
    if (!m_bTextStatic) {
        // The constructor has already applied the link look, so a picture gets the item's own font
        // and palette back here.
        setFont(item->font());
        setPalette(item->palette());
    }
    return CDialogTemplate::ReplaceItem(*parent, id, this) ? TRUE : FALSE;
}

void CStaticLink::ApplyLook()
{
    if (!m_bTextStatic)
        return;
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, ColorOf(TextColor()));
    setPalette(colours);
    setAutoFillBackground(false);
}

bool CStaticLink::OpenLink()
{
    // The first attempt fixes the text as the target; changing the label's text later does not
    // change where it leads.
    if (m_link.empty())
        m_link = text().toStdString();
    // Spaces around the address are tolerated, but strict mode rejects a malformed one instead of
    // repairing it.
    const QUrl url(QString::fromStdString(m_link).trimmed(), QUrl::StrictMode);
    bool opened = false;
    if (IsWebAddress(url))
        opened = m_opener ? m_opener(url.toString().toStdString()) : QDesktopServices::openUrl(url);
    if (!opened) {
        if (m_beeper)
            m_beeper();
        else
            QApplication::beep();
        return false;
    }
    m_bVisited = true;
    ApplyLook();
    update();
    return true;
}

void CStaticLink::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the button outside the label opens nothing, so a press can still be called off by
    // dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        OpenLink();
    QLabel::mouseReleaseEvent(event);
}

void CStaticLink::enterEvent(QEnterEvent* event)
{
    if (HCURSOR cursor = LoadResourceCursor(kLinkCursor))
        setCursor(ToQCursor(cursor));
    QLabel::enterEvent(event);
}
