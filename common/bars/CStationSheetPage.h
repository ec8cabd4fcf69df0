#pragma once
// A page of the "Station Line" sheet, built from its dialog template. The sheet asks the
// page it leaves whether it may go (the page writes what it shows into the line copy, or
// refuses with a message) and tells the page it enters.
#include "platform/base/WinTypes.h"
#include <QWidget>
#include <string>

class CStationSheetPage : public QWidget
{
public:
    // Builds the page from the template; its caption becomes the tab's.
    explicit CStationSheetPage(UINT templateId, QWidget* parent = nullptr);

    const std::string& Caption() const { return m_strCaption; }
    // Leaving the page (another tab or OK): false keeps the user on it.
    virtual bool OnKillActive() { return true; }
    virtual void OnSetActive() {}

private:
    std::string m_strCaption;
};
