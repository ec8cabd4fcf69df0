#pragma once
// The small borderless edit box that opens over the drawing so that a text is typed where
// it will appear. The engine keeps what the box edits (the text and the point its client
// area is centred on) and runs it through the dialog services; the window itself belongs
// to the user interface, which installs it at start-up. Without one installed the box
// answers Cancel and the text stays as it was.
//
// The point is in device pixels of the owner window's client area, which the window maps
// to the screen when it opens: a window system need not tell a program where its windows
// are on the screen, but it always places a popup relative to its owner.
#include "common/geometry/SPoint.h"
#include "platform/base/WinTypes.h"
#include "platform/services/MessageSink.h"
#include <string>

class CWnd;
class kEnvironment;

class CInPlaceTextDlg
{
public:
    enum { IDD = 107 };
    // The edit field; the hidden OK and Cancel buttons give the box Enter and Esc.
    enum : UINT { IDC_TEXT = 1029 };

    // The owner is the window the box opens over; the position is in its client area (on
    // the screen without an owner). The box is run through the environment's dialogs.
    CInPlaceTextDlg(const SPoint& position, std::string text, const kEnvironment& environment, CWnd* owner = nullptr)
        : m_position(position), m_strText(std::move(text)), m_pOwner(owner), m_pEnvironment(&environment)
    {
    }

    // IDOK or IDCANCEL.
    int DoModal();
    // The text typed; only meaningful after the box ended with OK.
    std::string GetText() const { return m_strText; }

    SPoint m_position;
    std::string m_strText;
    CWnd* m_pOwner;

private:
    const kEnvironment* m_pEnvironment;
};
