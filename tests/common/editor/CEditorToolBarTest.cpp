#include "common/editor/CEditorToolBar.h"
#include "common/application/CommandIds.h"
#include "common/application/kEnvironment.h"
#include "platform/profile/AppProfile.h"
#include "platform/services/StringTable.h"
#include "platform/ui/CCmdTarget.h"
#include "platform/ui/CCommandRouter.h"
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takes every command; the street tool shows checked, undo disabled.
class ToolBarTarget : public CCmdTarget
{
public:
    bool OnCmdMsg(UINT id) override
    {
        executed.push_back(id);
        return true;
    }
    std::vector<UINT> executed;
    UINT disabled = 0;
    bool OnUpdateCmdUI(UINT id, CCmdUI& ui) override
    {
        ui.Enable(id != 57643 && id != disabled);
        ui.SetCheck(id == 32816 ? 1 : 0);
        return true;
    }
};

class CEditorToolBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_toolBar = new CEditorToolBar(m_router, m_environment);
        ASSERT_TRUE(m_toolBar->Create(&m_frame));
        m_frame.addToolBar(m_toolBar);
        m_frame.resize(900, 120);
        m_frame.show();
        QApplication::processEvents();
    }

    ScreenAt96Dpi m_screen;
    kEnvironment m_environment;
    ToolBarTarget m_target;
    // The frame works in the test program's environment.
    CCommandRouter m_router{[this] { return std::vector<CCmdTarget*>{&m_target}; }, &kEnvironment::Module()};
    QMainWindow m_frame;
    CEditorToolBar* m_toolBar = nullptr;
};

} // namespace

TEST_F(CEditorToolBarTest, HoldsTheButtonsInOrder)
{
    const std::vector<UINT> entries = {57601, 57603, 0,     57607, 57609, 0,     57643, 0,     57635,
                                       57634, 57637, 0,     32778, 32779, 32782, 0,     32871, 32842,
                                       32816, 32817, 40026, 0,     40047, 40048, 0,     0,     57664};
    EXPECT_EQ(m_toolBar->EntryIds(), entries);
    EXPECT_EQ(m_toolBar->objectName(), "bar59392");
    for (UINT id : {32871u, 32816u})
        EXPECT_TRUE(m_toolBar->FindButton(id)->isCheckable()) << id;
    EXPECT_FALSE(m_toolBar->FindButton(32842)->icon().isNull());
}

TEST_F(CEditorToolBarTest, LabelsSitInWidenedSeparatorsInFrontOfTheirGroups)
{
    ASSERT_TRUE(m_toolBar->GetFont());
    EXPECT_EQ(m_toolBar->GetFont()->pixelSize(), 11); // 8 x 96 / 72, rounded
    const QFontMetrics metrics(*m_toolBar->GetFont());
    struct Case
    {
        UINT button;
        const char* text;
    } cases[] = {{32778, "Zoom:"}, {32871, "Drawing Tools:"}, {40047, "Text Size:"}};
    ASSERT_EQ(m_toolBar->GetLabels().size(), 3u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].text);
        const QLabel* label = m_toolBar->GetLabels()[i];
        EXPECT_EQ(label->text().toStdString(), cases[i].text);
        EXPECT_EQ(label->font().pixelSize(), 11);
        QWidget* separator = m_toolBar->widgetForAction(m_toolBar->EntryBefore(cases[i].button));
        ASSERT_EQ(separator, label->parentWidget());
        EXPECT_EQ(separator->width(), metrics.horizontalAdvance(cases[i].text) + CEditorToolBar::kLabelPadding);
        EXPECT_EQ(label->x(), 1);
        EXPECT_EQ(label->x() + label->width(), separator->width() - 3);
        EXPECT_EQ(label->y(), (separator->height() - metrics.height()) / 2);
        // The label lies left of its first button.
        const QWidget* button = m_toolBar->widgetForAction(m_toolBar->FindButton(cases[i].button));
        EXPECT_LE(separator->geometry().right(), button->geometry().left());
    }
    SaveScreenshot(m_frame, "CEditorToolBar");
}

TEST_F(CEditorToolBarTest, UpdateMessageSetsTheButtonStatesAtOnce)
{
    EXPECT_FALSE(m_toolBar->FindButton(32816)->isChecked());
    SendWndMessage(m_toolBar, kMsgUpdateCommandStates, 0, 0);
    EXPECT_TRUE(m_toolBar->FindButton(32816)->isChecked());
    EXPECT_FALSE(m_toolBar->FindButton(57643)->isEnabled());
    EXPECT_TRUE(m_toolBar->FindButton(57601)->isEnabled());
}

// Every button has a tooltip and a status prompt from its string (the prompt first, the
// tip after the line break); resting the pointer on a button shows its prompt in the
// status bar of the window holding the bar.
TEST_F(CEditorToolBarTest, EachButtonShowsItsTooltipAndItsPromptOnHover)
{
    QStatusBar* status = m_frame.statusBar();
    for (UINT id : m_toolBar->EntryIds()) {
        if (id == 0)
            continue;
        SCOPED_TRACE(id);
        const QAction* button = m_toolBar->FindButton(id);
        const std::string text = LoadString(id);
        const size_t newline = text.find('\n');
        ASSERT_FALSE(text.empty()) << "no string";
        EXPECT_EQ(button->statusTip().toStdString(), text.substr(0, newline));
        EXPECT_EQ(button->toolTip().toStdString(), newline == std::string::npos ? text : text.substr(newline + 1));
        EXPECT_FALSE(button->toolTip().isEmpty());
    }
    QWidget* open = m_toolBar->widgetForAction(m_toolBar->FindButton(57601));
    QWidget* zoom = m_toolBar->widgetForAction(m_toolBar->FindButton(32778));
    QTest::mouseMove(open, open->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(status->currentMessage().toStdString(), "Open an existing drawing");
    QTest::mouseMove(zoom, zoom->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(status->currentMessage().toStdString(), "Zoom in on the drawing");
}

// The bar follows the deliverable of the environment it is given, whatever the process
// started as: a program's frame in a process that also holds a control keeps its file
// buttons, and the control's has none.
TEST(CEditorToolBarDeliverable, TheEnvironmentsDeliverableDecides)
{
    ScreenAt96Dpi screen;
    CCommandRouter router([] { return std::vector<CCmdTarget*>{}; }, nullptr);
    const Deliverable started = GetDeliverable();
    for (const Deliverable process : {Deliverable::DesktopProgram, Deliverable::Control}) {
        SetDeliverable(process);
        for (const Deliverable served : {Deliverable::DesktopProgram, Deliverable::Control}) {
            SCOPED_TRACE(std::to_string(int(process)) + " " + std::to_string(int(served)));
            kEnvironment environment;
            environment.SetDeliverable(served);
            QMainWindow frame;
            auto* bar = new CEditorToolBar(router, environment);
            ASSERT_TRUE(bar->Create(&frame));
            const bool control = served != Deliverable::DesktopProgram;
            EXPECT_EQ(bar->FindButton(kCmdIdFileOpen) == nullptr, control);
            EXPECT_EQ(bar->GetCloseButton() != nullptr, control);
        }
    }
    SetDeliverable(started);
}

namespace {

// The bar as the control's editor makes it.
class ControlEditorToolBarTest : public CEditorToolBarTest
{
protected:
    void SetUp() override
    {
        m_environment.SetDeliverable(Deliverable::Control);
        CEditorToolBarTest::SetUp();
    }
};

} // namespace

// No Open, Save, Print or Print Preview and no separator between them; the labels as on
// the desktop; a Close button right of About, the bar's item gap away, three buttons wide,
// in the bar's font, that closes the drawing.
TEST_F(ControlEditorToolBarTest, HasNoFileButtonsAndACloseButtonAfterAbout)
{
    const std::vector<UINT> entries = {0,     57643, 0,     57635, 57634, 57637, 0,     32778, 32779, 32782, 0,
                                       32871, 32842, 32816, 32817, 40026, 0,     40047, 40048, 0,     0,     57664};
    EXPECT_EQ(m_toolBar->EntryIds(), entries);
    for (UINT id : {57601u, 57603u, 57607u, 57609u})
        EXPECT_EQ(m_toolBar->FindButton(id), nullptr) << id;
    ASSERT_EQ(m_toolBar->GetLabels().size(), 3u);
    EXPECT_EQ(m_toolBar->GetLabels()[0]->parentWidget(), m_toolBar->widgetForAction(m_toolBar->EntryBefore(32778)));
    for (UINT id : {32871u, 32816u})
        EXPECT_TRUE(m_toolBar->FindButton(id)->isCheckable()) << id;

    QPushButton* close = m_toolBar->GetCloseButton();
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "Close");
    EXPECT_EQ(close->parentWidget(), m_toolBar);
    EXPECT_TRUE(close->isVisible());
    EXPECT_EQ(close->font(), *m_toolBar->GetFont());
    const QRect about = m_toolBar->widgetForAction(m_toolBar->FindButton(57664))->geometry();
    const int gap = m_toolBar->style()->pixelMetric(QStyle::PM_ToolBarItemSpacing, nullptr, m_toolBar);
    EXPECT_EQ(close->geometry(), QRect(about.right() + 1 + gap, about.top(), 3 * about.width(), about.height()));
    // Inside the bar, apart from every button.
    EXPECT_TRUE(m_toolBar->rect().contains(close->geometry()));
    for (QAction* entry : m_toolBar->actions()) {
        if (QWidget* widget = m_toolBar->widgetForAction(entry); widget && widget->isVisible()) {
            EXPECT_FALSE(widget->geometry().intersects(close->geometry())) << entry->data().toUInt();
        }
    }
    // A wider frame lays the bar out again; the button stays after About.
    m_frame.resize(1000, 120);
    QApplication::processEvents();
    EXPECT_EQ(close->geometry().left(),
              m_toolBar->widgetForAction(m_toolBar->FindButton(57664))->geometry().right() + 1 + gap);

    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_EQ(m_target.executed, std::vector<UINT>{32775});
    // With the bar's buttons the Close button follows whether its command would run.
    m_target.disabled = 32775;
    SendWndMessage(m_toolBar, kMsgUpdateCommandStates, 0, 0);
    EXPECT_FALSE(close->isEnabled());
    m_target.disabled = 0;
    SendWndMessage(m_toolBar, kMsgUpdateCommandStates, 0, 0);
    EXPECT_TRUE(close->isEnabled());
    SaveScreenshot(m_frame, "CEditorToolBar-control");
}
