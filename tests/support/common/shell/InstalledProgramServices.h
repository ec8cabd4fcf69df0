#pragma once
// The program's start-up services for one test: installed as main() installs them, and
// on leaving put back as they were, so that a test after this one in the same process
// meets the test program's own start state (no options sheet, no bars, no Qt message
// boxes, no progress or print dialogs) rather than what this test installed.
#include "common/application/kDialogServices.h"
#include "common/application/kPrintDialogServices.h"
#include "common/application/kProgressServices.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/measure/CLegLengthDlg.h"
#include "common/model/kShapeDialogServices.h"
#include "common/shell/ProgramServices.h"
#include "platform/services/MessageSink.h"

class InstalledProgramServices
{
public:
    InstalledProgramServices()
        : m_sink(Current(&SetMessageSink)), m_progress(Current(&SetProgressServices)),
          m_printDialogs(Current(&SetPrintDialogServices)), m_dialogs(Current(&SetDialogServices)),
          m_shapeDialogs(Current(&SetShapeDialogServices)), m_measureDialogs(Current(&SetMeasureDialogServices))
    {
        InstallProgramServices();
    }
    ~InstalledProgramServices()
    {
        SetMessageSink(m_sink);
        SetProgressServices(m_progress);
        SetPrintDialogServices(m_printDialogs);
        SetDialogServices(m_dialogs);
        SetShapeDialogServices(m_shapeDialogs);
        SetMeasureDialogServices(m_measureDialogs);
        // The test program starts with neither: its start-up installs the engine alone.
        kDrawingEditWnd::SetOptionsSheetFactory({});
        for (int barId : CPropertyBarHost::KnownBarIds())
            CPropertyBarHost::SetBarConstructor(barId, {});
    }
    InstalledProgramServices(const InstalledProgramServices&) = delete;
    InstalledProgramServices& operator=(const InstalledProgramServices&) = delete;

private:
    // What is installed now, read through the setter that hands back the previous one.
    template <class T>
    static T* Current(T* (*set)(T*))
    {
        T* installed = set(nullptr);
        set(installed);
        return installed;
    }

    IMessageSink* m_sink;
    kProgressServices* m_progress;
    kPrintDialogServices* m_printDialogs;
    kDialogServices* m_dialogs;
    kShapeDialogServices* m_shapeDialogs;
    kMeasureDialogServices* m_measureDialogs;
};
