/*
 * Keeps the control sites of a host widget, one for each id. Sites are made singly by
 * CreateControl or for a whole dialog by CreateFromTemplate, which records each control's outcome
 * for GetCreationResult. While a control shows a modal dialog, the host's top-level window is
 * disabled.
 */
#include "COleControlContainer.h"

#include "platform/services/DialogResource.h"
#include "platform/ui/CDialogTemplate.h"

#include <QWidget>
#include <algorithm>

COleControlContainer::COleControlContainer(QWidget& host) : m_host(host) {}

// The sites were given a reference to this container, so they are destroyed while its other
// members still exist.
COleControlContainer::~COleControlContainer() { m_sites.clear(); }

COleControlSite* COleControlContainer::CreateControl(const std::string& progIdOrClsid, UINT id, const QRect& rect,
                                                     const std::vector<std::uint8_t>* stream, HRESULT* hr)
{
    auto site = std::make_unique<COleControlSite>(*this, id);
    const HRESULT result = site->CreateControl(progIdOrClsid, rect, stream);
    if (hr)
        *hr = result;
    if (FAILED(result))
        return nullptr;
    // The old site with this id goes only once the new one has succeeded, so a failed attempt
    // leaves the existing control in place. The returned pointer stays owned by the container.
    DestroySite(id);
    m_sites.push_back(std::move(site));
    return m_sites.back().get();
}

COleControlSite* COleControlContainer::FindSite(UINT id) const
{
    for (const auto& site : m_sites) {
        if (site->GetID() == id)
            return site.get();
    }
    return nullptr;
}

void COleControlContainer::DestroySite(UINT id)
{
    m_sites.erase(std::remove_if(m_sites.begin(), m_sites.end(), [id](const auto& site) { return site->GetID() == id; }),
                  m_sites.end());
}

// Returns false only when the dialog resource is not found; a control that fails does not stop the
// others, and its code is kept.
bool COleControlContainer::CreateFromTemplate(UINT templateId,
                                              const std::map<UINT, std::vector<std::uint8_t>>& initialisation)
{
    const DialogResource* dialog = FindDialogResource(templateId);
    if (!dialog)
        return false;
    CDialogTemplate::Create(*dialog, m_host);
    for (const DialogItemResource& item : dialog->items) {
        // Only items whose window class parses as a GUID are controls; the rest are skipped here.
        const auto clsid = GUID::Parse(item.windowClass);
        if (!clsid)
            continue;
        QWidget* place = CDialogTemplate::GetDlgItem(m_host, item.id);
        const QRect rect = place ? place->geometry() : CDialogTemplate::MapDialogRect(item.x, item.y, item.cx, item.cy);
        const auto data = initialisation.find(item.id);
        HRESULT hr = S_OK;
        COleControlSite* site = CreateControl(clsid->ToString(), item.id, rect,
                                              data == initialisation.end() ? nullptr : &data->second, &hr);
        m_created[item.id] = site ? S_OK : (FAILED(hr) ? hr : E_FAIL);
        // The placeholder is swapped out only when the control has a window of its own.
        if (site && site->GetWindow() && place)
            CDialogTemplate::ReplaceItem(m_host, item.id, site->GetWindow());
    }
    return true;
}

// An id that CreateFromTemplate never tried also gives E_FAIL.
HRESULT COleControlContainer::GetCreationResult(UINT id) const
{
    const auto found = m_created.find(id);
    return found == m_created.end() ? E_FAIL : found->second;
}

void COleControlContainer::OnModalDialog(bool begins)
{
    QWidget* top = m_host.window();
    if (begins) {
        if (m_modalDepth++ == 0) {
            // The earlier state is remembered by the outermost dialog only, so a window that was
            // already disabled stays disabled afterwards.
            m_wasEnabled = top->isEnabled();
            top->setEnabled(false);
        }
    } else if (m_modalDepth > 0 && --m_modalDepth == 0) {
        top->setEnabled(m_wasEnabled);
    }
}
