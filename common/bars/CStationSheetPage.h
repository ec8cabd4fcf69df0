#pragma once
// A page of the "Station Line" sheet, built from its dialog template. The sheet asks the
// page it leaves whether it may go (the page writes what it shows into the line copy, or
// refuses with a message) and tells the page it enters.
#include "platform/base/WinTypes.h"
#include <QWidget>
#include <string>

class kEnvironment;

class CStationSheetPage : public QWidget
{
public:
    // Builds the page from the template; its caption becomes the tab's. The environment
    // is the sheet's maker's and outlives the page.
    CStationSheetPage(UINT templateId, const kEnvironment& environment, QWidget* parent = nullptr);

    const std::string& Caption() const { return m_strCaption; }
    // Leaving the page (another tab or OK): false keeps the user on it.
    virtual bool OnKillActive() { return true; }
    virtual void OnSetActive() {}

protected:
    // What the page tells the user and opens files through.
    const kEnvironment& Environment() const { return m_environment; }

private:
    const kEnvironment& m_environment;
    std::string m_strCaption;
};
