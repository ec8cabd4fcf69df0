#pragma once
// A drawing with one layer in a document, the bar host at the foot of a frame on the
// offscreen screen at 96 dpi, and a change sink that passes the drawing's changes to the
// host as the frame does: the bar of the selected shape shows and reloads as in the
// editor. Helpers check that an edit is exactly one step whose undo gives back the bytes.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/bars/CPropertyBar.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/editor/CPropertyBarHost.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kDrawingChangeSink.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/CMenu.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "platform/ui/WndMessages.h"
#include "ScreenAt96Dpi.h"
#include "ServicesWorld.h"
#include "common/application/CommandIds.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

// Colours the tests set.
inline constexpr COLORREF kTestRed = 0x0000FF;
inline constexpr COLORREF kTestBlue = 0xFF0000;

// The window the bars sit in, as the main window: the commands sent to it are kept and
// passed on to the drawing, as the editor would.
class BarFrame : public QWidget, public CWndMessageTarget
{
public:
    LRESULT OnWndMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_INITMENUPOPUP) {
            auto* menu = reinterpret_cast<CMenu*>(lParam);
            for (int i = 0; i < menu->GetMenuItemCount(); ++i) {
                if (std::find(greyed.begin(), greyed.end(), menu->GetMenuItemID(i)) != greyed.end())
                    menu->EnableMenuItem(i, MF_GRAYED);
            }
        }
        if (message == WM_COMMAND) {
            commands.push_back(static_cast<UINT>(wParam));
            if (forward)
                forward(static_cast<UINT>(wParam));
        }
        return 0;
    }

    std::vector<UINT> commands;
    std::function<void(UINT)> forward;
    // The commands its menus grey.
    std::vector<UINT> greyed;
};

class PropertyBarWorld : public ::testing::Test, public kDrawingChangeSink
{
protected:
    void SetUp() override
    {
        m_sinkEnvironment = &ModuleEnvironment();
        m_previousSink = m_sinkEnvironment->Provide<kDrawingChangeSink>(this);
        auto drawing = std::make_unique<kDrawing>("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100), ModuleEnvironment());
        m_layer = drawing->AddLayerByName("Sketch");
        m_drawing = drawing.get();
        m_doc.GetWrkBk()->AddDrawing(drawing.release());
        m_context.SetDrawing(m_drawing);
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName("Sketch", m_context));
        m_frame.forward = [this](UINT id) { Command(id); };
        m_frame.resize(1000, 60);
        ASSERT_TRUE(m_host->Create(&m_frame));
        m_host->resize(1000, m_host->height());
        m_host->Attach(&m_doc, "Drawing", &m_context);
        m_frame.show();
        QApplication::setActiveWindow(&m_frame);
    }
    void TearDown() override { m_sinkEnvironment->Provide<kDrawingChangeSink>(m_previousSink); }

    void DrawingChanged(kDrawing*, const SRect&) override { SendWndMessage(m_host, kMsgDrawingChanged, 0, 0); }

    int Add(kShape* shape) { return m_layer->AddShape(shape, false); }
    kIndexPath Path(int id) const { return {DWORD(m_layer->GetId()), DWORD(id)}; }
    kShape* Shape(int id) { return m_drawing->FindByPath(Path(id), 0, 2); }
    // The shape becomes the only one selected and the host follows at its idle pass.
    template <class Bar>
    Bar* Select(int id)
    {
        m_layer->ClearSelection(m_context);
        m_drawing->SelectByPath(Path(id), m_context);
        return Idle<Bar>();
    }
    template <class Bar>
    Bar* Idle()
    {
        SendWndMessage(m_host, kMsgIdleUpdate, 0, 0);
        // A replaced bar goes once control is back in the event loop.
        QApplication::processEvents();
        return dynamic_cast<Bar*>(m_host->GetBar());
    }
    std::vector<BYTE> Bytes()
    {
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        m_drawing->Serialize(ar);
        ar.Close();
        return file.Bytes();
    }
    // The steps Undo can take back.
    int Steps() const { return m_drawing->History().GetCount() - std::max(0, m_drawing->History().GetPosition()); }
    std::string UndoText() const
    {
        std::string text;
        m_drawing->History().GetUndoText(text);
        return text;
    }
    void Command(UINT id)
    {
        kCommandEvent event(&m_context, id);
        m_drawing->OnCommand(event);
    }
    void Undo() { Command(kCmdIdUndo); }
    // The edit makes exactly one step of the name, and its undo gives back the bytes.
    void ExpectOneStep(const std::function<void()>& edit, const std::string& name)
    {
        const std::vector<BYTE> before = Bytes();
        const int steps = Steps();
        edit();
        ASSERT_EQ(Steps(), steps + 1) << name << " count " << m_drawing->History().GetCount() << " position " << m_drawing->History().GetPosition() << " " << UndoText();
        EXPECT_EQ(UndoText(), "Undo " + name);
        EXPECT_NE(Bytes(), before) << name;
        Undo();
        EXPECT_EQ(Bytes(), before) << name;
    }
    // One row of a bar's table: the edit, the name of its step and what it did.
    struct BarStep
    {
        const char* name;
        std::function<void()> edit;
        std::function<void()> check;
    };
    // Each row exactly one step that undo takes back whole; after each undo, the bar's
    // own look at what it shows then.
    void ExpectEachStep(const std::vector<BarStep>& rows, const std::function<void()>& undone = {})
    {
        for (const BarStep& row : rows) {
            SCOPED_TRACE(row.name);
            ExpectOneStep([&] {
                row.edit();
                row.check();
            }, row.name);
            if (undone)
                undone();
        }
    }
    // The list's item that comes after the current one chosen by the keyboard.
    static void ChooseNext(QWidget* list)
    {
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Down);
    }

    ScreenAt96Dpi m_screen;
    // A store of the test's own: what a case writes to the settings goes with it.
    ServicesWorld m_settings;
    MessageRecorder& m_messages = m_settings.Environment().RecordMessages();
    ScriptedBlockingUi m_ui;
    kEnvironment* m_sinkEnvironment = nullptr;
    kDrawingChangeSink* m_previousSink = nullptr;
    CCorvaneDoc m_doc{ModuleEnvironment(), new kWrkBk};
    kDrawing* m_drawing = nullptr;
    kLayer* m_layer = nullptr;
    kIntContext m_context{ModuleEnvironment()};
    BarFrame m_frame;
    CPropertyBarHost* m_host = new CPropertyBarHost;
};
