#pragma once
// The drawing world of the model's behaviour tests (a routing layer holding three quads
// in a recording window) with the shape under test added and selected, the drawing's
// archive bytes, and the drawing's input hub: verbs along the shape's path, menu
// commands, keys and mouse events through the drawing.
#include "common/model/kCmdRecord.h"
#include "tests/common/figures/FigureTestSupport.h"
#include "tests/common/model/BehaviourTestSupport.h"

#include <functional>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

class ShapeWorld : public HubWorld
{
public:
    // A new drawing as the world starts with, shown in the same window.
    void FreshDrawing() { FreshDrawingWith(new HubLayer("Layer")); }
    // A new drawing whose layer is a plain one, routing tool messages and commands as
    // the layers of the program do.
    void UsePlainLayer() { FreshDrawingWith(new kLayer("Layer")); }
    // A new drawing with the layer "Layer" as its current one.
    void FreshDrawingWith(kLayer* layer)
    {
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        m_drawing->AddLayer(layer);
        m_layerId = layer->GetId();
        m_ids.clear();
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
    }
    // The shape joins the layer and becomes its only selected member.
    int Add(kShape* shape)
    {
        m_shapeId = Layer()->AddShape(shape, false);
        Layer()->Members().SelectById(m_shapeId);
        return m_shapeId;
    }
    kIndexPath ShapePath() const { return {static_cast<DWORD>(Layer()->GetId()), static_cast<DWORD>(m_shapeId)}; }
    // Looked up each time: undo and redo may replace the object.
    template <class T = kShape>
    T& Shape()
    {
        kIndexPath path = ShapePath();
        return dynamic_cast<T&>(*m_drawing->FindByPath(path, 0, 2));
    }
    std::vector<BYTE> Bytes() { return RecordOf(*m_drawing); }

    int Verb(const std::string& verb, int a = 0, const std::string& arg1 = {}, const std::string& arg2 = {})
    {
        kCmdRecord record(m_context.get(), verb);
        record.m_nValue1 = a;
        record.m_strArg1 = arg1;
        record.m_strArg2 = arg2;
        return m_drawing->ExecuteOnPath(record, ShapePath());
    }
    int CommandAt(DWORD id, const SPoint& point)
    {
        kCommandEvent event(m_context.get(), id, {}, point);
        return m_drawing->OnCommand(event);
    }
    void Mouse(int code, const SPoint& point, UINT flags = 0)
    {
        kMouseEvent event(m_context.get(), code, flags, point, point);
        m_drawing->OnMouseEvent(event);
    }

    // The record with that many more ids handed out by the layer "Layer": a layer never
    // hands an id out twice, not even after an addition was undone.
    static std::vector<BYTE> WithIdsHandedOut(const std::vector<BYTE>& record, int n)
    {
        if (n == 0)
            return record;
        kDrawing drawing{ModuleEnvironment()};
        CMemFile file(record.data(), static_cast<UINT>(record.size()));
        CArchive ar(&file, CArchive::load);
        drawing.Serialize(ar);
        kLayer* layer = drawing.FindLayer("Layer");
        for (int i = 0; i < n && layer; ++i) {
            int position = 0;
            delete layer->RemoveShape(layer->AddShape(new CmdTestQuad(SRect()), false), position);
        }
        return RecordOf(drawing);
    }

    // One step through the hub: the bytes change (when a step is expected) and the
    // history grows by one; Undo gives back the bytes from before, the layers' id
    // counters included, Redo those after. The name, when given, is the step's undo text.
    void ExpectOneStep(const std::string& what, const std::function<void()>& action, bool changes = true,
                       const std::string& name = {})
    {
        const std::vector<BYTE> before = Bytes();
        const int steps = History().GetCount();
        action();
        const std::vector<BYTE> after = Bytes();
        ASSERT_EQ(History().GetCount(), steps + 1) << what;
        if (changes) {
            EXPECT_NE(after, before) << what;
        }
        if (!name.empty()) {
            std::string text;
            History().GetUndoText(text);
            EXPECT_EQ(text, "Undo " + name) << what;
        }
        Undo();
        EXPECT_EQ(Bytes(), before) << what << ": undo";
        Redo();
        EXPECT_EQ(Bytes(), after) << what << ": redo";
    }
    // The action records nothing and leaves the bytes as they were (but for the ids it
    // handed out).
    void ExpectNoStep(const std::string& what, const std::function<void()>& action, int idsHandedOut = 0)
    {
        const std::vector<BYTE> before = Bytes();
        const int steps = History().GetCount();
        action();
        EXPECT_EQ(History().GetCount(), steps) << what;
        EXPECT_EQ(Bytes(), WithIdsHandedOut(before, idsHandedOut)) << what;
    }

    int m_shapeId = 0;
};
