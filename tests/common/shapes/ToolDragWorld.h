#pragma once
// The drawing of one plain layer with three quads, shown on a raster sheet so that the
// exclusive-or bands of a creation tool can be seen: a tool chosen, a drag through the
// drawing, and what the sheet and the history keep of it.
#include "ShapeWorld.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>
#include <memory>
#include <vector>

class ToolDragWorld : public CmdWorld
{
public:
    void SetUp() override
    {
        CmdWorld::SetUp();
        m_image = QImage(960, 960, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::white);
        ASSERT_TRUE(m_raster.CreateImageDC(&m_image, 96));
        m_sheet = std::make_unique<Sdc>(&m_raster, kUsScale, m_world.Store());
        m_sheet->SetZoom(1.0, kWindow, SPoint(0, 0));
        m_sheet->ResetTextZoom();
        m_sheet->m_bEditorWindow = TRUE;
        m_context->SetSdc(m_sheet.get());
    }
    void TearDown() override
    {
        m_context->SetSdc(m_sdc.get());
        m_sheet.reset();
        CmdWorld::TearDown();
    }

    QImage Picture()
    {
        m_raster.SetBatchDrawing(false);
        return m_image.copy();
    }
    void Mouse(int code, UINT flags, const SPoint& point)
    {
        if (code == kMouseEvent::kLeftDown)
            m_anchor = point;
        kMouseEvent event(m_context.get(), code, flags, point, m_anchor);
        m_drawing->OnMouseEvent(event);
    }
    void Press(const SPoint& p) { Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, p); }
    void Drag(const SPoint& p) { Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, p); }
    void Release(const SPoint& p) { Mouse(kMouseEvent::kLeftUp, 0, p); }
    void Command(DWORD id)
    {
        kCommandEvent event(m_context.get(), id);
        m_drawing->OnCommand(event);
    }
    int Steps() { return m_drawing->History().GetCount(); }
    // The member of the class, the last one when there are several; null when none.
    template <class T>
    T* Member()
    {
        T* found = nullptr;
        for (const auto& member : Layer()->Members().GetMembers())
            if (auto* t = dynamic_cast<T*>(member.get()))
                found = t;
        return found;
    }

    // The action is one step: undo gives the bytes from before, the layer's id counter
    // included, redo those after.
    void ExpectOneStep(const std::string& what, const std::function<void()>& action)
    {
        const std::vector<BYTE> before = RecordOf(*m_drawing);
        const int steps = Steps();
        action();
        const std::vector<BYTE> after = RecordOf(*m_drawing);
        ASSERT_EQ(Steps(), steps + 1) << what;
        EXPECT_NE(after, before) << what;
        Command(kCmdIdUndo);
        EXPECT_EQ(RecordOf(*m_drawing), before) << what << ": undo";
        Command(kCmdIdRedo);
        EXPECT_EQ(RecordOf(*m_drawing), after) << what << ": redo";
    }

    // The tool draws its shape by a drag from a to b: the band shows on the sheet while
    // dragging and is gone once the button is up.
    void CreateByDrag(DWORD tool, const SPoint& a, const SPoint& b)
    {
        ExpectOneStep(
            "create",
            [&] {
                const QImage white = Picture();
                Command(tool);
                ASSERT_NE(Layer()->GetTool(), nullptr);
                Press(a);
                Drag(SPoint((a.x + b.x) / 2, (a.y + b.y) / 2));
                EXPECT_NE(Picture(), white) << "the band shows";
                Drag(b);
                Release(b);
                EXPECT_EQ(Layer()->GetTool(), nullptr);
                EXPECT_EQ(Picture(), white) << "the band drawn twice is gone";
            });
    }

    QImage m_image;
    CDC m_raster;
    std::unique_ptr<Sdc> m_sheet;
    SPoint m_anchor;
};
