#pragma once
// Mouse cursors by numeric id: the system's standard cursors (IDC_ARROW ...) and the
// program's own, which the resources register at start-up (tests too), by number or by
// name (names compare without regard to case). A handle stays valid for the whole run
// and always names the same cursor.
#include "platform/base/WinTypes.h"
#include <string>

class QCursor;
class QImage;

struct CursorHandle;
using HCURSOR = const CursorHandle*;

enum : UINT {
    IDC_ARROW = 32512,
    IDC_IBEAM = 32513,
    IDC_WAIT = 32514,
    IDC_CROSS = 32515,
    IDC_UPARROW = 32516,
    IDC_SIZE = 32640,
    IDC_ICON = 32641,
    IDC_SIZENWSE = 32642,
    IDC_SIZENESW = 32643,
    IDC_SIZEWE = 32644,
    IDC_SIZENS = 32645,
    IDC_SIZEALL = 32646,
    IDC_NO = 32648,
    IDC_HAND = 32649,
    IDC_APPSTARTING = 32650,
    IDC_HELP = 32651,
};

// The system's standard cursor of the id; null for an id it has no cursor for.
HCURSOR LoadStandardCursor(UINT id);
// The program's cursor registered under the id, respectively the name; null when there
// is none.
HCURSOR LoadResourceCursor(UINT id);
HCURSOR LoadResourceCursor(const std::string& name);
// Adds or replaces one of the program's cursors (hot spot in image pixels); a null
// image removes it, so it no longer loads.
void SetCursorResource(UINT id, const QImage& image, int hotX, int hotY);
void SetCursorResource(const std::string& name, const QImage& image, int hotX, int hotY);

// The id the cursor was loaded by (0 for no cursor or a named one) and whether it is a
// standard one.
UINT CursorId(HCURSOR cursor);
// The name a named cursor was registered under, in capitals; empty for any other.
std::string CursorName(HCURSOR cursor);
bool IsStandardCursor(HCURSOR cursor);
// The cursor as the window shows it; the arrow for no cursor.
QCursor ToQCursor(HCURSOR cursor);
