#pragma once
// Controls hosted in a window (a form, a dialog, the test container): their sites, the
// ambient properties they read, and the container's side of a control's modal dialog
// (the container's top-level window is disabled while it runs). A dialog template's item
// whose window class is a braced class identifier becomes a control in its place.
#include "COleControlSite.h"

#include <QColor>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QWidget;

class COleControlContainer
{
public:
    explicit COleControlContainer(QWidget& host);
    ~COleControlContainer();

    QWidget& GetHost() const { return m_host; }
    // A new site with a control, or null (with hr) when the control cannot be created.
    COleControlSite* CreateControl(const std::string& progIdOrClsid, UINT id, const QRect& rect,
                                   const std::vector<std::uint8_t>* stream, HRESULT* hr);
    COleControlSite* FindSite(UINT id) const;
    void DestroySite(UINT id);

    // Builds the template's items on the host; an item whose window class is "{CLSID}"
    // gets that control, initialised from the item's data when there is some. False when
    // no template has the id; a control that cannot be created leaves its place empty.
    bool CreateFromTemplate(UINT templateId, const std::map<UINT, std::vector<std::uint8_t>>& initialisation);
    // How creating the control of a template's item went: S_OK when it stands, else why
    // it could not be made (E_FAIL for an item that was never built).
    HRESULT GetCreationResult(UINT id) const;

    // Ambient properties.
    void SetAmbientBackColor(COLORREF color) { m_backColor = color; }
    COLORREF GetAmbientBackColor() const { return m_backColor; }
    void SetUserMode(bool userMode) { m_userMode = userMode; }
    bool GetUserMode() const { return m_userMode; }

    // The container's side of a control's modal dialog.
    void OnModalDialog(bool begins);
    bool IsInModalDialog() const { return m_modalDepth > 0; }

private:
    QWidget& m_host;
    std::vector<std::unique_ptr<COleControlSite>> m_sites;
    std::map<UINT, HRESULT> m_created;
    COLORREF m_backColor = 0xFFFFFF;
    bool m_userMode = true;
    int m_modalDepth = 0;
    bool m_wasEnabled = true;
};
