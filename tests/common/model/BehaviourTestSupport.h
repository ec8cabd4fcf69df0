#pragma once
// A layer that hands input to its members the way the editor's layers do, and a drawing
// world around it, for the tests of the shape defaults and the drawing's input hub.
#include "CmdTestSupport.h"

#include "common/context/kCommandEvent.h"
#include "common/context/kKeyEvent.h"
#include "common/context/kMouseEvent.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kCmdOffset.h"
#include "common/model/kCmdRecord.h"
#include "common/model/kToolMsgRecord.h"
#include "platform/services/StringTable.h"
#include "common/application/CommandIds.h"

#include <set>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

// Keys, commands and the right button go to every selected member; the left button
// drags the selected members (down starts, moves follow, up ends); a tool message adds a
// move of the first member when asked to. It keeps what reached it.
class HubLayer : public kLayer
{
    DECLARE_SERIAL(HubLayer)
public:
    struct Mouse {
        int code;
        SPoint point;
    };

    HubLayer() = default;
    explicit HubLayer(const std::string& name) : kLayer(name) {}

    void OnKey(kKeyEvent& event, kCmdGroup& group) override
    {
        keys.push_back(event.m_nCode);
        for (kShape* member : SelectedMembers())
            RouteKey(*member, event, group);
    }
    void OnCommand(kCommandEvent& event, kCmdGroup& group) override
    {
        commands.push_back(event.m_nId);
        for (kShape* member : SelectedMembers())
            RouteCommand(*member, event, group);
    }
    void OnMouseEvent(kMouseEvent& event, kCmdGroup& group) override
    {
        mouse.push_back({event.m_nCode, event.m_point});
        for (kShape* member : SelectedMembers()) {
            if (event.m_nCode == kMouseEvent::kLeftDown)
                member->BeginDrag(event);
            else if (event.m_nCode == kMouseEvent::kMove && member->IsDragging())
                RouteToMember(*member, &kShape::DragStep, event, group);
            else if (event.m_nCode == kMouseEvent::kLeftUp && member->IsDragging())
                RouteToMember(*member, &kShape::EndDrag, event, group);
            else
                RouteMouseEvent(*member, event, group);
        }
    }
    void OnToolMessage(kToolMsgRecord& record, kCmdGroup& group) override
    {
        tools.push_back(record.m_nKind);
        if (!moveOnTool || Members().GetMembers().empty())
            return;
        group.PushPath(static_cast<DWORD>(Members().GetMembers().front()->GetId()));
        group.AddCommand(new kCmdOffset(group.GetDrawing(), group.GetPathStack(), SSize(7, 0), "Tool Move"));
        group.PopPath();
    }
    bool OnUpdateCommand(UINT id, std::string& text) override
    {
        updates.push_back(id);
        if (!enabled.count(id))
            return false;
        text = "Layer's text";
        return true;
    }

    std::vector<UINT> keys;
    std::vector<DWORD> commands;
    std::vector<Mouse> mouse;
    std::vector<int> tools;
    std::vector<UINT> updates;
    std::set<UINT> enabled;
    bool moveOnTool = false;
};

// The undo names of the named verbs and the text-size steps, as the string table holds
// them.
inline void LoadBehaviourStrings()
{
    SetString(29, "Set Color");
    SetString(30, "Set Pattern");
    SetString(42, "Set Interior Color");
    SetString(43, "Set Width");
    SetString(58, "Set Font");
    SetString(59, "Aign Text");
    SetString(60, "Set Text");
    SetString(96, "Set Text Constraints");
    SetString(179, "Increase Text Height");
    SetString(180, "Decrease Text Height");
}

// The command world with its layer "Layer" made a HubLayer holding three quads.
class HubWorld : public CmdWorld
{
public:
    void SetUp() override
    {
        CmdWorld::SetUp();
        LoadBehaviourStrings();
        m_drawing = std::make_unique<kDrawing>("Drawing", kUsScale, ModuleEnvironment());
        m_context->SetDrawing(m_drawing.get());
        auto* layer = new HubLayer("Layer");
        m_drawing->AddLayer(layer);
        m_layerId = layer->GetId();
        m_ids.clear();
        for (int i = 0; i < 3; ++i)
            m_ids.push_back(layer->AddShape(new CmdTestQuad(SRect(i * 100, 50, i * 100 + 40, 10)), false));
        m_drawing->SetCurrentLayerByName("Layer", *m_context);
        m_window.invalidated.clear();
    }

    HubLayer& Hub() { return dynamic_cast<HubLayer&>(*Layer()); }
    void Select(int memberIndex) { Layer()->Members().SelectById(m_ids.at(static_cast<size_t>(memberIndex))); }
    kCmdHistory& History() { return m_drawing->History(); }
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
    void Redo()
    {
        kCommandEvent event(m_context.get(), kCmdIdRedo);
        m_drawing->OnCommand(event);
    }
    void Key(UINT code, UINT repeat = 1, int kind = kKeyEvent::kKeyDown)
    {
        kKeyEvent event(m_context.get(), kind, code, repeat, 0);
        m_drawing->OnKey(event);
    }
    int Command(DWORD id)
    {
        kCommandEvent event(m_context.get(), id);
        return m_drawing->OnCommand(event);
    }
};
