/*
 * Gives the edit window's tests a complete small world: application, drawing, recording layer,
 * parent widget and window, built in that order before each test. A test sends input to the
 * window's client area, the window passes it to the current layer, and the test then reads the
 * layer's vectors. What the layer answers is set beforehand through its public fields. Points
 * convert between client pixels and drawing units through the window's own device context, so they
 * follow its present scroll and zoom.
 */
#pragma once
// The edit window's tests: a layer that records every input record the drawing hands it
// and answers from fields the test sets, and a window in a parent of fixed size over a
// drawing of that layer, with the scripted seams of what blocks.
#include "common/application/CQvDrawApp.h"
#include "common/application/UnitRatios.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/figures/cfRect.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kToolMsgRecord.h"
#include "platform/services/CMenu.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "SettingsWorld.h"
#include "tests/support/common/model/FigureTestShapes.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <QApplication>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>
#include <gtest/gtest.h>

// 1 in = 20 ft at 24 units a foot.
inline const kScale kEditScale(kPaperInch, kWorldFoot, 20.0, 24);

// The recording overrides store a copy of what arrived before a hook or the base class sees it, so
// a record shows the event unchanged even if the hook alters it.
class RecordingLayer : public kLayer
{
public:
    struct Mouse
    {
        int code;
        UINT flags;
        SPoint point, anchor;
    };
    struct Key
    {
        int kind;
        UINT code;
    };
    struct Command
    {
        DWORD id;
        std::string text;
        SPoint point;
    };
    struct Tool
    {
        int kind;
        SPoint point;
        std::string message, args[3];
        // Only borrowed, and it may outlive its shape; the bounds beside it are copied when the
        // message arrives, so a test can check them without touching the shape.
        kShape* shape;
        SRect shapeBounds;
    };

    explicit RecordingLayer(const std::string& name) : kLayer(name) {}

    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override
    {
        mouse.push_back({event.m_nCode, event.m_nFlags, event.m_point, event.m_anchor});
        // The hook runs before the base class, so what it changes in the event is what a forwarded
        // event carries on.
        if (onMouse)
            onMouse(event);
        if (forward)
            kLayer::OnMouseEvent(event, group);
    }
    // Keys are recorded only; the forward flag has no effect on them.
    void OnKey(kKeyEvent& event, kCmdGroup&) override { keys.push_back({event.m_nKind, event.m_nCode}); }
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override
    {
        commands.push_back({event.m_nId, event.m_strArgument, event.m_point});
        if (onCommand)
            onCommand(event, group);
        if (forward)
            kLayer::OnCommand(event, group);
    }
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup&) override
    {
        SRect bounds;
        if (record.m_pShape)
            record.m_pShape->GetBounds(bounds);
        tools.push_back({record.m_nKind, record.GetPoint(), record.m_strMessage,
                         {record.m_strArgs[0], record.m_strArgs[1], record.m_strArgs[2]}, record.m_pShape, bounds});
        // The answers below belong to drag-over messages; the other kinds are just recorded.
        if (record.m_nKind != kToolMsgRecord::kDragOver)
            return;
        // Each answer is optional: an empty path, an unset function or kAngleNotSet leaves that
        // part of the record as it came.
        if (!dragOverPath.empty())
            record.SetPath(dragOverPath);
        // Called afresh for each drag-over, so the function should return a new object each time.
        if (makeTracking)
            record.SetFeedback(makeTracking());
        if (dragOverAngle != kToolMsgRecord::kAngleNotSet)
            record.m_dAngle = dragOverAngle;
    }
    bool OnUpdateCommand(UINT id, std::string& text) override
    {
        text = "T" + std::to_string(id);
        // The id decides both answers: 12 gives "T12" and true, 13 gives "T13" and false.
        return id % 2 == 0;
    }
    int AppendDescription(std::ostream& text, kIntContext*, const kScale&, kSettings&) override
    {
        // Written as a number, not as text, so the caller's stream settings show: fixed with one
        // decimal would give 12.3.
        text << "Width: " << 12.345;
        return 1;
    }

    std::vector<int> Codes() const
    {
        // Keeps the order of arrival and any repeats, so a whole gesture can be compared with one
        // list.
        std::vector<int> codes;
        for (const Mouse& m : mouse)
            codes.push_back(m.code);
        return codes;
    }

    std::vector<Mouse> mouse;
    std::vector<Key> keys;
    std::vector<Command> commands;
    std::vector<Tool> tools;
    // Answers.
    bool forward = false;
    std::function<void(kMouseEvent&)> onMouse;
    std::function<void(kCommandEvent&, kCmdGroup&)> onCommand;
    kIndexPath dragOverPath;
    std::function<CObject*()> makeTracking;
    double dragOverAngle = kToolMsgRecord::kAngleNotSet;
};

// The edit window whose auto-scroll reads a cursor position the test sets.
class ScriptedCursorEditWnd : public kDrawingEditWnd
{
public:
    ScriptedCursorEditWnd() : kDrawingEditWnd(ModuleEnvironment()) {}
    // Replaces the real mouse position, which a test cannot rely on; it is (0, 0) until the test
    // sets it.
    QPoint CursorInClient() const override { return cursor; }
    QPoint cursor;
};

// A 400 x 300 edit window over a drawing whose current layer records; one rectangle
// member gives the drawing its extent. The coordinate limit is 10000.
class EditWndWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the drawing and the window are made, so both work under this limit from the
        // start.
        m_app.m_nCoordinateMax = 10000;
        m_moduleApp.emplace(m_app);
        m_drawing = std::make_unique<kDrawing>("Drawing", kEditScale, ModuleEnvironment());
        // The drawing takes the layer over with AddLayer; m_layer only looks at it and is not
        // deleted here.
        m_layer = new RecordingLayer("Layer");
        m_drawing->AddLayer(m_layer);
        // The top is the larger y, as y grows upward. 2400 x 1200 units are 100 x 50 ft, or 5 x
        // 2.5 in on paper at this scale.
        m_layer->AddShape(new FigureShape(new cfRect(SRect(-1200, 600, 1200, -600)), 7001), false);
        // The window does not exist yet, so the current layer is set through a context of its own.
        kIntContext detached{ModuleEnvironment()};
        m_drawing->SetCurrentLayerByName("Layer", detached);

        m_parent.resize(420, 320);
        m_window = new ScriptedCursorEditWnd;
        ASSERT_TRUE(m_window->Create(nullptr, "Drawing", 0, QRect(0, 0, 400, 300), &m_parent,
                                     kDrawingEditWnd::kWindowId));
        m_parent.show();
        m_window->SetDrawing(m_drawing.get(), nullptr);
        // Lets the events of showing and resizing run out before the test begins.
        QApplication::processEvents();
    }
    void TearDown() override
    {
        // The window goes while its drawing and its parent still exist. Deleting a child also
        // takes it off its Qt parent, so m_parent does not delete it again.
        delete m_window;
        m_moduleApp.reset();
    }

    Sdc& Dc() { return m_window->GetSdc(); }
    QWidget* Client() { return m_window->viewport(); }
    kIntContext& Context() { return *m_window->GetContext(); }
    SPoint World(int x, int y)
    {
        SPoint p(x, y);
        // Converts in place with the present mapping, so a point taken before scrolling or zooming
        // no longer matches its pixel afterwards.
        Dc().DPtoLP(p);
        return p;
    }
    SRect Visible()
    {
        SRect r(0, 0, Client()->width(), Client()->height());
        Dc().DPtoLPRect(r);
        return r;
    }
    // Paints what is invalid and shows it.
    void Settle()
    {
        // Pending events come first, as they may still change what is to be painted; repaint then
        // paints at once instead of waiting for the event loop.
        QApplication::processEvents();
        Client()->repaint();
    }

    // Members are built in this order and destroyed in reverse, so the screen and settings are
    // there before the application and the parent widget, and outlast them.
    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    ScriptedBlockingUi m_ui;
    FigureShapes m_figures;
    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    std::unique_ptr<kDrawing> m_drawing;
    RecordingLayer* m_layer = nullptr;
    QWidget m_parent;
    ScriptedCursorEditWnd* m_window = nullptr;
};
