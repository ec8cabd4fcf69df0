// The text zoom of a control's editor: the edit window inside a top-level frame of its own
// that answers 0x46A with its printer, the template lists answering the control's print
// rectangle. Attaching the drawing, every step, its undo and its redo fit the text to that
// rectangle; with "Visual"/"TextZoom" off the window keeps the zoom it chose.
#include "EditWndTestSupport.h"
#include "common/application/kEnvironment.h"
#include "ServicesWorld.h"
#include "common/application/kSettings.h"
#include "common/application/kTemplateLists.h"
#include "common/context/PrintZoom.h"
#include "common/model/kCmdAddShape.h"
#include "platform/gdi/RecordingBackEnd.h"
#include "platform/profile/AppProfile.h"
#include "platform/ui/WndMessages.h"
#include "common/application/CommandIds.h"

#include <gtest/gtest.h>

namespace {

// The control's editor frame as far as the text zoom asks it: its cached printer.
class PrinterFrame : public QWidget, public CWndMessageTarget
{
public:
    LRESULT OnWndMessage(UINT message, WPARAM, LPARAM) override
    {
        if (message != kMsgGetPrinterDC)
            return 0;
        ++asked;
        return reinterpret_cast<LRESULT>(printer);
    }
    CDC* printer = nullptr;
    int asked = 0;
};

class PrintArea : public kPrintAreaSource
{
public:
    bool GetPrintArea(float& width, float& height, float& margin) const override
    {
        width = 6.5f;
        height = 9.0f;
        margin = 0.2f;
        return true;
    }
};

constexpr UINT kAddCommand = 32786;

class kCmdGroupControlTest : public EditWndWorld
{
protected:
    void SetUp() override
    {
        SetDeliverable(Deliverable::Control);
        EditWndWorld::SetUp();
        ASSERT_TRUE(m_printer.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
        m_frame.printer = &m_printer;
        m_lists.SetPrintAreaSource(&m_area);
        // The window's parent goes into the frame, which becomes its top-level window.
        m_parent.setParent(&m_frame);
        m_frame.resize(440, 340);
        m_frame.show();
        m_parent.show();
        // The command adds a wide rectangle to the right, as one undoable step.
        m_layer->onCommand = [](kCommandEvent& event, kCmdGroup& group) {
            if (event.m_nId != kAddCommand)
                return;
            const DWORD layer = DWORD(group.GetDrawing()->GetCurrentLayer()->GetId());
            group.AddCommand(new kCmdAddShape(group.GetDrawing(), kIndexPath{layer, 0},
                                              new FigureShape(new cfRect(SRect(3000, 300, 4800, -300)), 7001), 0, 0,
                                              "Add"));
        };
    }
    void TearDown() override
    {
        EditWndWorld::TearDown();
        m_parent.setParent(nullptr);
        SetDeliverable(Deliverable::DesktopProgram);
    }

    // The zoom that fits the drawing as it stands into the print rectangle.
    double Fitted()
    {
        SRect extent;
        m_drawing->GetExtent(extent, Dc(), false);
        return ComputeFitZoom(m_drawing->GetScale(), extent, m_drawing->Environment().Settings(), &m_printer, 6.5f, 9.0f,
                              0.2f);
    }
    size_t Members() const { return m_layer->Members().GetMembers().size(); }

    // "Visual"/"TextZoom" written by a case stays with the test's own store.
    ServicesWorld m_settings;
    CDC m_printer;
    PrintArea m_area;
    kTemplateLists m_lists{kEnvironment::Module().Settings()};
    PrinterFrame m_frame;
};

} // namespace

TEST_F(kCmdGroupControlTest, StepsUndoAndRedoFitTheTextToThePrintRectangle)
{
    m_frame.asked = 0;
    m_window->SetDrawing(m_drawing.get(), &m_lists);
    const double alone = Fitted();
    EXPECT_EQ(Dc().m_dTextZoom, alone);
    EXPECT_GT(m_frame.asked, 0);

    ASSERT_TRUE(m_window->OnCmdMsg(kAddCommand));
    ASSERT_EQ(Members(), 2u);
    const double wider = Fitted();
    EXPECT_NE(wider, alone); // a wider drawing fits the page at another zoom
    EXPECT_EQ(Dc().m_dTextZoom, wider);

    ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdUndo));
    ASSERT_EQ(Members(), 1u);
    EXPECT_EQ(Dc().m_dTextZoom, alone);
    ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdRedo));
    ASSERT_EQ(Members(), 2u);
    EXPECT_EQ(Dc().m_dTextZoom, wider);
}

TEST_F(kCmdGroupControlTest, WithTheSettingOffTheWindowKeepsItsZoom)
{
    m_settings.Store().WriteInt("Visual", "TextZoom", 0);
    m_frame.asked = 0;
    m_window->SetDrawing(m_drawing.get(), &m_lists);
    const double chosen = Dc().m_dTextZoom;
    EXPECT_NE(chosen, Fitted());
    ASSERT_TRUE(m_window->OnCmdMsg(kAddCommand));
    ASSERT_EQ(Members(), 2u);
    ASSERT_TRUE(m_window->OnCmdMsg(kCmdIdUndo));
    EXPECT_EQ(Dc().m_dTextZoom, chosen);
    EXPECT_EQ(m_frame.asked, 0);
}
