/*
 * Loads up to four named bitmaps and paints the one that suits the button's state, with the up
 * bitmap as the fallback. An empty bitmap marks a state without a picture, so the loaders reset
 * all four before loading and StateBitmap tests the handles. AutoLoad derives the names from the
 * caption of the button it replaces.
 */
#include "CTransBmpButton.h"

#include "ButtonPainting.h"
#include "platform/services/ResourceBitmap.h"
#include "platform/ui/CDialogTemplate.h"

bool LoadNamedBitmap(CTransparentBitmap& bitmap, const std::string& name)
{
    // Reset first, so a name that cannot be loaded leaves no earlier picture behind.
    bitmap.Reset();
    ResourceBitmap resource;
    return resource.LoadBitmap(name) && bitmap.CreateFromImage(resource.Image());
}

CTransBmpButton::CTransBmpButton(QWidget* parent) : QPushButton(parent)
{
}

BOOL CTransBmpButton::LoadBitmaps(const char* up, const char* down, const char* focus, const char* disabled)
{
    for (CTransparentBitmap* bitmap : {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled})
        bitmap->Reset();
    if (!up || !LoadNamedBitmap(m_bitmap, up))
        return FALSE;
    bool ok = true;
    // The load stands before "&& ok" so that it still runs after an earlier failure; one missing
    // bitmap does not keep the others from loading.
    if (down)
        ok = LoadNamedBitmap(m_bitmapSel, down) && ok;
    if (focus)
        ok = LoadNamedBitmap(m_bitmapFocus, focus) && ok;
    if (disabled)
        ok = LoadNamedBitmap(m_bitmapDisabled, disabled) && ok;
    return ok ? TRUE : FALSE;
}

bool CTransBmpButton::LoadStates(const std::string& base)
{
    for (CTransparentBitmap* bitmap : {&m_bitmap, &m_bitmapSel, &m_bitmapFocus, &m_bitmapDisabled})
        bitmap->Reset();
    // The base "OK" asks for "OKU", "OKD", "OKF" and "OKX". Only the first is required; the
    // results of the others are ignored.
    if (!LoadNamedBitmap(m_bitmap, base + "U"))
        return false;
    LoadNamedBitmap(m_bitmapSel, base + "D");
    LoadNamedBitmap(m_bitmapFocus, base + "F");
    LoadNamedBitmap(m_bitmapDisabled, base + "X");
    return true;
}

BOOL CTransBmpButton::AutoLoad(UINT id, QWidget* parent)
{
    QWidget* item = parent ? CDialogTemplate::GetDlgItem(*parent, id) : nullptr;
    auto* button = qobject_cast<QAbstractButton*>(item);
    if (!button)
        return FALSE;
    // Read before the replacement, while the old button is certain to exist.
    const QString caption = button->text();
    if (!CDialogTemplate::ReplaceItem(*parent, id, this))
        return FALSE;
    setText(caption);
    // A failure here comes after the replacement, so FALSE does not mean that the old button is
    // still in place.
    if (!LoadStates(caption.toStdString()))
        return FALSE;
    resize(m_bitmap.GetWidth(), m_bitmap.GetHeight());
    return TRUE;
}

CTransparentBitmap* CTransBmpButton::StateBitmap()
{
    // The order sets the priority: pressed, then focused, then disabled. A pressed button that has
    // the focus but no down bitmap shows the focus one.
    if (isDown() && m_bitmapSel.GetSafeHandle())
        return &m_bitmapSel;
    if (hasFocus() && m_bitmapFocus.GetSafeHandle())
        return &m_bitmapFocus;
    if (!isEnabled() && m_bitmapDisabled.GetSafeHandle())
        return &m_bitmapDisabled;
    return &m_bitmap;
}

void CTransBmpButton::paintEvent(QPaintEvent*)
{
    CTransparentBitmap* bitmap = StateBitmap();
    const QImage canvas = PaintCanvas(*this, nullptr, [bitmap](CDC& dc) { bitmap->DrawTransparent(&dc, 0, 0); });
    QPainter(this).drawImage(0, 0, canvas);
}
