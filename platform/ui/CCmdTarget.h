#pragma once
// Something that handles commands by their numeric ids: the windows, the document, the
// frames and the application. A target answers whether it took a command, and during an
// update pass whether it handles the id at all, setting its state.
#include "CCmdUI.h"
#include "platform/base/WinTypes.h"

class CCmdTarget
{
public:
    virtual ~CCmdTarget() = default;
    // True when the command was handled here; the router then stops.
    virtual bool OnCmdMsg(UINT id) = 0;
    // True when this target handles the id, with its state in ui.
    virtual bool OnUpdateCmdUI(UINT id, CCmdUI& ui) = 0;
};
