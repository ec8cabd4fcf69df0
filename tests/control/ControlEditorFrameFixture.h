#pragma once
// The control's editor frame over a document whose drawing has the layers "Streets",
// "Symbols" and "Field Measurements", made, shown at 900 x 600 and given its drawing by
// a first idle update, as the control opens it.
#include "tests/common/editor/EditorFrameTestSupport.h"
#include "common/application/kEnvironment.h"
#include "control/CControlDoc.h"
#include "control/CControlEditorFrame.h"
#include "control/kDrawingEditWndHost.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kTemplateLists.h"
#include "common/editor/kDrawingEditWnd.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/shell/InstalledProgramServices.h"
#include <optional>

class ControlEditorFrameTest : public ::testing::Test
{
protected:
    // With the program's start-up services, the document and the editor are made over
    // them, as the control module gives them.
    explicit ControlEditorFrameTest(bool programServices = false)
        : m_programServices(programServices ? std::make_unique<InstalledProgramServices>() : nullptr)
    {
    }
    void SetUp() override
    {
        m_app.m_nCoordinateMax = 10000;
        m_moduleApp.emplace(m_app);
        m_drawing = MakeSceneDrawing(m_doc);
        PrepareDrawing(*m_drawing);
        MakeFrame(FrameEnvironment());
    }
    // The frame, shown, made with the environment (which outlives it).
    void MakeFrame(kEnvironment& environment)
    {
        m_frame.reset();
        m_frame = std::make_unique<CControlEditorFrame>(environment, &m_lists, &m_doc, 0);
        ASSERT_TRUE(m_frame->Create(QRect(10, 10, 900, 600)));
        m_frame->show();
        QApplication::processEvents();
        m_frame->OnIdleUpdate();
        QApplication::processEvents();
    }
    void TearDown() override
    {
        m_frame.reset();
        m_moduleApp.reset();
    }
    // Called before the frame is made.
    virtual void PrepareDrawing(kDrawing&) {}
    // What the frame and its windows are made with: the document's, as in the control.
    kEnvironment& FrameEnvironment() { return *m_doc.GetEnvironment(); }

    CCmdUI State(UINT id) { return m_frame->GetRouter().Query(id); }
    // The document's archive bytes as the control would store them.
    std::string DocumentBytes()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            m_doc.Serialize(ar);
            ar.Close();
        }
        const auto length = static_cast<size_t>(file.GetLength());
        std::string bytes(length, '\0');
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(length));
        return bytes;
    }
    kDrawingEditWnd& Editor() { return *m_frame->GetEditWnd(); }
    int ActiveTool()
    {
        int code = 0;
        return m_drawing->GetActiveToolCode(code) ? code : 0;
    }

    ScreenAt96Dpi m_screen;
    // A store of the test's own: what a case writes to the settings goes with it.
    ServicesWorld m_settings;
    std::unique_ptr<InstalledProgramServices> m_programServices;
    ScriptedBlockingUi m_ui;
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    kTemplateLists m_lists{kEnvironment::Module().Settings()};
    CControlDoc m_doc{ModuleEnvironment()};
    kDrawing* m_drawing = nullptr;
    std::unique_ptr<CControlEditorFrame> m_frame;
};
