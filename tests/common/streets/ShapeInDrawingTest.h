/*
 * Builds a live drawing around one shape and lets a test act on it by command, verb, drop or
 * drag-over. Only the ids of the layer and the shape are kept, and the shape is looked up again
 * through the path they form. Commands and drops share one route, in which a handler fills a
 * command group that then runs and joins the undo history. A verb goes to the drawing directly,
 * and a preview opens no group at all. A derived fixture supplies the shape, which is added during
 * set-up.
 */
#pragma once
// A drawing with one layer holding the shape under test, shown at zoom 1 around the origin
// (5 units a pixel) in a recording window, with the steps, verbs, drops and previews the
// shape tests drive it through.
#include "StripeTestSupport.h"

#include "common/application/CQvDrawApp.h"
#include "common/context/kCommandEvent.h"
#include "common/context/kIntContext.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kToolMsgRecord.h"
#include "tests/support/common/context/RecordingIntWindow.h"
#include "tests/support/common/model/RecordingDrawingChangeSink.h"
#include "tests/support/common/model/RecordingShapeDialogServices.h"
#include "common/application/CommandIds.h"
#include "tests/support/common/application/ScopedModuleApp.h"

#include <functional>
#include <memory>
#include <string>
#include "tests/support/common/application/ModuleEnvironment.h"
#include <optional>

class ShapeInDrawingTest : public StripeDrawingTest
{
protected:
    // The shape the layer holds.
    virtual kShape* MakeShape() = 0;

    void SetUp() override
    {
        StripeDrawingTest::SetUp();
        // ModuleEnvironment() is called below for both the context and the drawing, so the module
        // app is put in place first.
        m_moduleApp.emplace(m_app);
        m_app.m_nCoordinateMax = 10000;
        m_window.clientRect = kWindow;
        m_window.windowRect = kWindow;
        m_context = std::make_unique<kIntContext>(ModuleEnvironment(), &m_window, &sdc());
        m_drawing = std::make_unique<kDrawing>("Drawing", kFigureScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        kLayer* layer = m_drawing->AddLayerByName("Layer");
        m_layerId = layer->GetId();
        m_shapeId = layer->AddShape(MakeShape(), false);
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
    }
    void TearDown() override
    {
        // The context was given a plain pointer to the drawing, so it goes first, and both go
        // before the module app they were built under.
        m_context.reset();
        m_drawing.reset();
        m_moduleApp.reset();
        StripeDrawingTest::TearDown();
    }

    // Asking for a T the shape is not throws std::bad_cast from the reference cast, which fails
    // the test.
    template <class T>
    T& ShapeAs()
    {
        kIndexPath path = Path();
        return dynamic_cast<T&>(*m_drawing->FindByPath(path, 0, 2));
    }
    kIndexPath Path() const { return {DWORD(m_layerId), DWORD(m_shapeId)}; }
    Bytes State()
    {
        return StoreBytes([&](CArchive& ar) { m_drawing->Serialize(ar); });
    }
    // One step: the handler runs with the shape's path on the group's stack; the group
    // runs and enters the history when it holds commands. True when it did.
    bool Step(const std::function<void(kShape&, kCmdGroup&)>& handler)
    {
        auto group = std::make_unique<kCmdGroup>(*m_drawing);
        // Layer id first, then shape id; the two PopPath calls below match these two pushes, so
        // the stack is level again before the group runs.
        for (DWORD id : Path())
            group->PushPath(id);
        kIndexPath path = Path();
        handler(*m_drawing->FindByPath(path, 0, 2), *group);
        group->PopPath();
        group->PopPath();
        // On false the group is still owned here and is destroyed on return, leaving the history
        // as it was.
        if (!group->Do(*m_context))
            return false;
        m_drawing->History().Add(group.release());
        return true;
    }
    std::string UndoText()
    {
        std::string text;
        m_drawing->OnUpdateCommand(kCmdIdUndo, text);
        return text;
    }
    void Undo()
    {
        kCommandEvent event(m_context.get(), kCmdIdUndo);
        m_drawing->OnCommand(event);
    }
    bool Verb(const std::string& verb, int a)
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        kIndexPath path = Path();
        return m_drawing->ExecuteOnPath(record, path) != 0;
    }
    bool Command(UINT id)
    {
        return Step([&](kShape& shape, kCmdGroup& group) {
            kCommandEvent event(m_context.get(), id);
            shape.OnCommand(event, group);
        });
    }
    bool Drop(const std::string& message, const std::string& argument, const SPoint& point)
    {
        return Step([&](kShape& shape, kCmdGroup& group) {
            kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDrop, point);
            record.m_strMessage = message;
            record.m_strArgs[0] = argument;
            shape.OnToolMessage(record, group);
        });
    }
    // The caller owns the returned shape, and a null pointer means the query gave none.
    std::unique_ptr<kShape> Preview(const std::string& message, const std::string& argument, const SPoint& point)
    {
        kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, point);
        record.m_strMessage = message;
        record.m_strArgs[0] = argument;
        kIndexPath path = Path();
        return std::unique_ptr<kShape>(m_drawing->FindByPath(path, 0, 2)->QueryToolMessage(record));
    }

    CQvDrawApp m_app;
    std::optional<ScopedModuleApp> m_moduleApp;
    RecordingIntWindow m_window;
    RecordingShapeDialogServices m_dialogs;
    RecordingDrawingChangeSink m_changes;
    std::unique_ptr<kIntContext> m_context;
    std::unique_ptr<kDrawing> m_drawing;
    int m_layerId = 0;
    int m_shapeId = 0;
};

// Gives one type per segment in list order, so a whole pattern can be compared in one expectation;
// an empty array gives an empty vector.
inline std::vector<int> Types(const kSPArray& segments)
{
    std::vector<int> out;
    for (int i = 0; i < segments.GetSize(); ++i)
        out.push_back(segments[i].type);
    return out;
}
