/*
 * Gives style pages their common base: it creates the controls from the page's dialog template and
 * resolves the page's path to shapes in its drawing. Shapes are looked up at each call and not
 * stored, so a derived page must allow for null each time. Commands arriving as window messages go
 * to OnCmdMsg, which handles nothing until a page overrides it. Focus handlers share a flag with
 * the window that silences them once it is being destroyed.
 */
#include "CStylePageWnd.h"
#include "CPropertyBar.h"
#include "common/application/kEnvironment.h"

#include "common/editor/CShapePreview.h"
#include "common/model/StylePage.h"
#include "common/model/kDrawing.h"
#include "platform/services/DialogResource.h"
#include "platform/ui/CDataExchange.h"
#include "platform/ui/CDialogTemplate.h"

#include <QPushButton>

CStylePageWnd::CStylePageWnd(StylePage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    // Without a template the window stays empty and so does its caption.
    if (const DialogResource* dialog = FindDialogResource(page.GetDialogId())) {
        CDialogTemplate::Create(*dialog, *this);
        m_strCaption = dialog->caption;
    }
}

// This body runs before QWidget's destructor deletes the child fields, so a focus loss caused by
// their deletion already finds the flag false.
CStylePageWnd::~CStylePageWnd()
{
    *m_alive = false;
}

void CStylePageWnd::OnFocusLost(QLineEdit* field, std::function<void()> handler)
{
    // The lambda holds its own share of the flag and does not reach it through the page, so it can
    // still be read after the page's members are gone.
    CPropertyBar::OnFocusLost(field, [alive = m_alive, handler = std::move(handler)] {
        if (*alive)
            handler();
    });
}

QWidget* CStylePageWnd::Item(UINT id) const
{
    return CDialogTemplate::GetDlgItem(*this, id);
}

LRESULT CStylePageWnd::OnWndMessage(UINT message, WPARAM wParam, LPARAM)
{
    if (message == WM_COMMAND)
        OnCmdMsg(static_cast<UINT>(wParam));
    return 0;
}

bool CStylePageWnd::OnCmdMsg(UINT)
{
    return false;
}

bool CStylePageWnd::OnUpdateCmdUI(UINT, CCmdUI&)
{
    return false;
}

kDrawing* CStylePageWnd::Drawing() const
{
    return m_page.m_pDrawing;
}

// Dereferences the drawing without a test, so the page must have one; Settings() has the same
// need.
kEnvironment& CStylePageWnd::Environment() const
{
    // Every style page edits a drawing (the preview of the shape or layer it styles).
    return Drawing()->Environment();
}

kSettings& CStylePageWnd::Settings() const
{
    return Environment().Settings();
}

kShape* CStylePageWnd::FindTarget() const
{
    kDrawing* drawing = Drawing();
    return drawing ? drawing->FindByPath(m_page.m_path, 0, static_cast<int>(m_page.m_path.size())) : nullptr;
}

kShape* CStylePageWnd::FindContainer() const
{
    kDrawing* drawing = Drawing();
    if (!drawing || m_page.m_path.empty())
        return nullptr;
    // Leaves out the last id: {5, 8} searches with {5} alone, and {5} searches with no ids, which
    // stands for the drawing itself.
    return drawing->FindByPath(m_page.m_path, 0, static_cast<int>(m_page.m_path.size()) - 1);
}

bool CStylePageWnd::SubclassPreview(double textZoom)
{
    m_pPreview = new CShapePreview;
    if (!m_pPreview->SubclassDlgItem(kPreviewId, this)) {
        delete m_pPreview;
        // Reset to null so that RepaintPreview does nothing after a failed set-up.
        m_pPreview = nullptr;
        return false;
    }
    m_pPreview->m_pDrawing = Drawing();
    m_pPreview->m_dTextZoom = textZoom;
    m_pPreview->m_background = 0xFFFFFF;
    m_pPreview->m_nMargin = 10;
    m_pPreview->m_bDrawnBounds = TRUE;
    return true;
}

void CStylePageWnd::RepaintPreview()
{
    if (m_pPreview)
        m_pPreview->update();
}

void CStylePageWnd::EnableRestoreDefaults()
{
    // A page whose template lacks the button may call this too.
    if (QWidget* button = Item(kRestoreDefaultsId))
        button->setEnabled(!m_page.m_path.empty());
}

void CStylePageWnd::ExchangeText(UINT id, std::string& text, bool save)
{
    CDataExchange exchange(*this, save);
    exchange.Text(id, text);
}
