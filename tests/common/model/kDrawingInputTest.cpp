// The drawing's input hub driven with synthetic records: every input reaches the current
// layer (or the shape at a path) and becomes one step of the history, or none; the
// commands the drawing handles itself, the snapping onto station points, the command
// states and the drag-over broadcast.
#include "tests/support/common/application/TestEnvironment.h"
#include "BehaviourTestSupport.h"

#include "common/application/VirtualKeys.h"
#include "common/figures/cfCirc.h"
#include "common/figures/FigureShapeFactory.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/model/kFMPt.h"
#include "common/model/SettingsChangeRequest.h"
#include "common/model/kStationLn.h"
#include "common/styles/ksCmd.h"
#include "common/styles/ksDragTracker.h"
#include "platform/profile/AppProfile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include "tests/support/common/application/ModuleEnvironment.h"
#include "tests/support/common/application/ScopedService.h"

namespace {

// Extends the shared world with raw mouse input and extra layers. The tests compare what the
// layers recorded with what the history holds, so an input that arrives but makes no step is told
// apart from one that never arrives.
class DrawingInput : public HubWorld
{
public:
    // The same point goes in for both point arguments, so a layer that records a different one
    // shows that the drawing moved it on the way.
    void Mouse(int code, const SPoint& point)
    {
        kMouseEvent event(m_context.get(), code, 0, point, point);
        Drawing().OnMouseEvent(event);
    }
    // A second hub layer after "Layer", with one quad.
    HubLayer& AddOtherLayer()
    {
        // Nothing here deletes the layer once it is added, and the returned reference is good only
        // while the drawing keeps it.
        auto* other = new HubLayer("Other");
        Drawing().AddLayer(other);
        other->AddShape(new CmdTestQuad(SRect(0, 500, 40, 460)), false);
        return *other;
    }
};

TEST_F(DrawingInput, AKeyBecomesOneStepOfTheCurrentLayerAndAnEmptyStepIsDiscarded)
{
    // The key still reaches the layer with nothing selected. What is dropped is the empty step, so
    // the history count stays 0.
    Key(VK_RIGHT);
    EXPECT_EQ(Hub().keys, (std::vector<UINT>{VK_RIGHT}));
    EXPECT_EQ(History().GetCount(), 0) << "nothing selected: no command, no step";
    EXPECT_EQ(UndoText(), "Undo ");

    Select(0);
    // The serialized drawing is taken before the moves, so the comparison after the undo covers
    // the whole content and not just one corner.
    const std::vector<BYTE> before = RecordOf(Drawing());
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    EXPECT_EQ(History().GetCount(), 1) << "moves one way fold into one step";
    EXPECT_EQ(UndoText(), "Undo Move Shape");
    EXPECT_EQ(Quad(0).m_corners[0], SPoint(10, 50));
    EXPECT_EQ(m_changes.reports.size(), 2u) << "one change report per step run";
    // Both presses sit in one folded step, so a single undo has to take back both of them.
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
}

TEST_F(DrawingInput, WithoutACurrentLayerKeysMouseAndCommandsDoNothing)
{
    kDrawing bare("Bare", kUsScale, ModuleEnvironment());
    auto* layer = new HubLayer("Layer");
    // Adding a layer does not make it the current one, and that is the condition this test needs.
    bare.AddLayer(layer);
    // The shape is added selected, and the release below at (5, 5) falls inside its 10 by 10
    // square, so each input would have something to act on if it got through.
    layer->AddShape(new CmdTestQuad(SRect(0, 10, 10, 0)), true);
    kKeyEvent key(m_context.get(), kKeyEvent::kKeyDown, VK_DELETE, 1, 0);
    bare.OnKey(key);
    kMouseEvent mouse(m_context.get(), kMouseEvent::kRightUp, 0, SPoint(5, 5), SPoint(5, 5));
    bare.OnMouseEvent(mouse);
    kCommandEvent command(m_context.get(), 32771);
    EXPECT_EQ(bare.OnCommand(command), 0);
    EXPECT_TRUE(layer->keys.empty());
    EXPECT_TRUE(layer->mouse.empty());
    EXPECT_TRUE(layer->commands.empty());
    EXPECT_EQ(bare.History().GetCount(), 0);
}

TEST_F(DrawingInput, MouseCodesReachTheLayerAndOnlyTheEndOfADragIsAStep)
{
    Select(1);
    for (int code : {kMouseEvent::kLeftDown, kMouseEvent::kMove, kMouseEvent::kMove})
        Mouse(code, SPoint(120 + 10 * code, 30));
    EXPECT_EQ(History().GetCount(), 0);
    Mouse(kMouseEvent::kLeftUp, SPoint(150, 30));
    // Three events from the loop and the release make four, so index 3 is the release. The layer
    // sees every one of them although only the last leaves a step.
    ASSERT_EQ(Hub().mouse.size(), 4u);
    EXPECT_EQ(Hub().mouse[0].code, kMouseEvent::kLeftDown);
    EXPECT_EQ(Hub().mouse[3].code, kMouseEvent::kLeftUp);
    EXPECT_EQ(History().GetCount(), 1);
    EXPECT_EQ(UndoText(), "Undo Drag Shape");
}

// A measurement layer with one station point at (1000, 1000).
class Snapping : public DrawingInput
{
public:
    // Closed-figure shapes are quads over the figure's bounds that keep the figure.
    class MarkerFactory : public FigureShapeFactory
    {
    public:
        // Registers this factory for the module's environment. The scope is declared after the
        // recorded values, so it is built after them and ends before they are destroyed.
        MarkerFactory() : m_scope(ModuleEnvironment(), this) {}
        CObject* MakeLineShape(outlineFigure*) override { return nullptr; }
        // Takes over the figure and frees it on return, so radius, centre and bounds are read
        // first. The returned quad is a new object that the receiver has to delete.
        CObject* MakeClosedFigureShape(closedFigure* figure, WORD barId) override
        {
            std::unique_ptr<closedFigure> owned(figure);
            // A radius of -1 records that the figure was not a circle, which no real radius can be
            // confused with.
            radius = dynamic_cast<cfCirc*>(figure) ? dynamic_cast<cfCirc*>(figure)->GetRadius() : -1.0;
            centre = figure->GetCentre();
            bars.push_back(barId);
            return new CmdTestQuad(figure->GetBounds());
        }
        double radius = 0.0;
        SPoint centre;
        // Grows by one entry for each closed figure made, while radius and centre keep only the
        // latest one. Its length therefore also tells how many markers were built.
        std::vector<WORD> bars;

    private:
        ScopedService<FigureShapeFactory> m_scope;
    };

    // The base set-up has to come first, because the drawing that receives the measurement layer
    // must already exist.
    void SetUp() override
    {
        DrawingInput::SetUp();
        kLayer* measurements = Drawing().AddLayerByName(kLayer::kFieldMeasurementsName);
        auto* line = new kStationLn();
        // The line's zero point is (1000, 1000) and its only point is added at 0, 0 from there,
        // which puts the station point at exactly (1000, 1000).
        line->m_zeroPoint = SPoint(1000, 1000);
        line->AddPoint(new kStationPt(0, 0, "1", "Rest"));
        measurements->AddShape(line, false);
    }
    // The marker goes before the base tear-down, while the context is still there to ask. Deleting
    // is harmless when no marker was made, and the pointer is cleared so that the context is not
    // left with a dangling one.
    void TearDown() override
    {
        delete m_context->GetMarker(); // the window's to free
        m_context->SetMarker(nullptr);
        DrawingInput::TearDown();
    }
    // Lies 10 and 5 units from the station point. At 5 units a pixel that is 2 and 1 pixels, about
    // 2.2 in a straight line and so within the three-pixel reach.
    void MoveNearStation() { Mouse(kMouseEvent::kMove, SPoint(1010, 1005)); }

    MarkerFactory m_factory;
};

TEST_F(Snapping, AMoveWithinThreePixelsOfAStationPointReachesTheLayerOnIt)
{
    // Every distance in these tests rests on this scale: three pixels are 15 units. If it changed,
    // the points chosen below would no longer fall on the intended side of the limit, so the test
    // stops here.
    ASSERT_DOUBLE_EQ(m_sdc->m_dLogUnitsPerPixel, 5.0);
    MoveNearStation();
    ASSERT_EQ(Hub().mouse.size(), 1u);
    EXPECT_EQ(Hub().mouse[0].point, SPoint(1000, 1000));
    EXPECT_EQ(m_context->GetMarker(), nullptr) << "not an editing window";
    // At 20 units the point is past the 15-unit reach, so it must arrive unchanged.
    Mouse(kMouseEvent::kLeftDown, SPoint(1020, 1000));
    EXPECT_EQ(Hub().mouse[1].point, SPoint(1020, 1000)) << "four pixels away";

    // An editing window alone is not enough for a marker. Snapping itself does not depend on this
    // flag, as the first move was snapped without it.
    m_sdc->m_bEditorWindow = TRUE;
    MoveNearStation();
    EXPECT_EQ(m_context->GetMarker(), nullptr) << "nothing dragged or created";
}

TEST_F(Snapping, TheMarkerShowsWhileAMeasurementPointIsSelectedOrAShapeIsDraggedToAPoint)
{
    m_sdc->m_bEditorWindow = TRUE;
    // Added as selected, which is the first of the two conditions for a marker. The drag further
    // down is the second.
    Layer()->AddShape(new kFMPt(SPoint(0, 0), 2, 0), true);
    MoveNearStation();
    auto* marker = dynamic_cast<kShape*>(m_context->GetMarker());
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(m_factory.bars, (std::vector<WORD>{7068}));
    // 15 pixels at 5 units each are 75 units, so the square is 150 units on a side and the circle
    // inside it has a radius of 75.
    EXPECT_DOUBLE_EQ(m_factory.radius, 75.0) << "a square of 2 x ceil(15 pixels)";
    EXPECT_EQ(m_factory.centre, SPoint(1000, 1000));
    COLORREF colour = 0;
    // Starts at 9 so that the expected 0 can only come from the marker's style and not from an
    // untouched variable.
    WORD width = 9;
    EXPECT_TRUE(marker->GetStyle().GetLineColor(colour));
    EXPECT_TRUE(marker->GetStyle().GetLineWidth(width));
    // A COLORREF holds blue, green and red from the high byte down, so this value is full blue and
    // green without red: cyan.
    EXPECT_EQ(colour, 0xFFFF00u);
    EXPECT_EQ(width, 0);
    // The old marker is removed so that the next checks show whether a new one was made. The
    // pointer must be cleared too, or the tear-down would delete it twice.
    delete m_context->GetMarker();
    m_context->SetMarker(nullptr);

    Mouse(kMouseEvent::kLeftDown, SPoint(1000, 1000));
    EXPECT_EQ(m_context->GetMarker(), nullptr) << "only mouse moves show it";

    // Deselecting the measurement point takes away the first condition, so any marker from here on
    // must come from the drag.
    Layer()->Members().DeselectAll(Context());
    Select(0);
    SRect bounds;
    Quad(0).GetBounds(bounds);
    Quad(0).GetStyle().AddDragTracker(Quad(0), bounds, 1, SPoint(0, 0));
    MoveNearStation();
    EXPECT_EQ(m_context->GetMarker(), nullptr) << "a plain move drag";
    // The mode is the only thing changed between the two moves, so it alone decides that the
    // second one shows the marker.
    Quad(0).GetStyle().FindDragTracker()->m_nMode = 3;
    MoveNearStation();
    EXPECT_NE(m_context->GetMarker(), nullptr);
}

TEST_F(DrawingInput, AReleaseOnADrawingWithAPromptShowsItInsteadOfReachingTheLayer)
{
    Drawing().GetStyle().GetOrAddCmd()->m_strPrompt = "Call 555-0100";
    // The edge counts as inside: x = 240 still shows the prompt, while x = 241 below goes to the
    // layer.
    Mouse(kMouseEvent::kViewLeftReleased, SPoint(240, 10)); // the drawing's corner
    EXPECT_EQ(m_context->m_strPrompt, "Call 555-0100");
    EXPECT_TRUE(Hub().mouse.empty());

    // Emptied by hand, so that an empty string after the next release proves that nothing was
    // shown again.
    m_context->m_strPrompt.clear();
    Mouse(kMouseEvent::kViewLeftReleased, SPoint(241, 10));
    EXPECT_EQ(m_context->m_strPrompt, "");
    EXPECT_EQ(Hub().mouse.size(), 1u);
    Drawing().GetStyle().FindCmd()->m_strPrompt.clear();
    Mouse(kMouseEvent::kViewLeftReleased, SPoint(20, 30));
    EXPECT_EQ(Hub().mouse.size(), 2u) << "an empty prompt";
}

// --- commands ----------------------------------------------------------------------------

TEST_F(DrawingInput, DrawingPropertiesOpenTheDrawingsSheetAsOneStep)
{
    // Answers 1 even though the sheet is cancelled: the result says that the drawing took the
    // command, not that anything changed.
    EXPECT_EQ(Command(32875), 1);
    ASSERT_EQ(m_dialogs.calls.size(), 1u);
    EXPECT_EQ(m_dialogs.calls[0].title, "Drawing Properties");
    std::vector<UINT> pages;
    for (const auto& page : m_dialogs.calls[0].pages)
        pages.push_back(page.dialogId);
    EXPECT_EQ(pages, (std::vector<UINT>{94, 96, 7031}));
    EXPECT_EQ(History().GetCount(), 0) << "cancelled";

    const std::vector<BYTE> before = RecordOf(Drawing());
    // Sets up the next sheet to be accepted with a new line colour, so the same command now leaves
    // a step.
    AcceptSheetWithLineColor(0x00AA00);
    EXPECT_EQ(Command(32875), 1);
    EXPECT_EQ(UndoText(), "Undo Edit Style");
    COLORREF colour = 0;
    Drawing().GetStyle().GetLineColor(colour);
    EXPECT_EQ(colour, 0x00AA00u);
    Undo();
    EXPECT_EQ(RecordOf(Drawing()), before);
}

TEST_F(DrawingInput, CommandsAnswerWhetherTheDrawingHandledThemItself)
{
    // The text height commands need a shape with text to act on, or there would be no step to
    // store.
    GiveText(Quad(0), -240, "North");
    EXPECT_EQ(Command(40047), 0) << "a stored step still answers 0";
    EXPECT_EQ(UndoText(), "Undo Increase Text Height");
    EXPECT_EQ(Command(40048), 0);
    EXPECT_EQ(UndoText(), "Undo Decrease Text Height");
    EXPECT_EQ(History().GetCount(), 2);

    EXPECT_EQ(Command(40003), 1);
    EXPECT_EQ(m_shell.newDrawingDialogs.size(), 1u);
    EXPECT_EQ(History().GetCount(), 2) << "the chooser was cancelled";

    // The position counts the steps taken back from the newest: undo moves it from 0 to 1, and the
    // redo below brings it back to 0. The count stays at 2 throughout.
    EXPECT_EQ(Command(57643), 1);
    EXPECT_EQ(History().GetPosition(), 1);
    EXPECT_EQ(Command(57644), 1);
    EXPECT_EQ(History().GetPosition(), 0);

    Select(2);
    EXPECT_EQ(Command(32771), 0) << "the layer's command";
    // The list holds this command alone, so none of the earlier ones in this test was passed on to
    // the layer's command handler.
    EXPECT_EQ(Hub().commands, (std::vector<DWORD>{32771}));
    EXPECT_EQ(UndoText(), "Undo Delete Shape");
    EXPECT_EQ(Layer()->Members().GetMembers().size(), 2u);
}

TEST_F(DrawingInput, ExportOpensTheDialogWithTheFormatAndFolderOfTheSettings)
{
    // A drawing without shapes refuses the command with 0 and opens no dialog.
    kDrawing empty("Empty", kUsScale, ModuleEnvironment());
    kCommandEvent event(m_context.get(), 37001);
    EXPECT_EQ(empty.OnCommand(event), 0);
    EXPECT_TRUE(m_shell.exportDialogs.empty());

    kSettings& settings = Drawing().Environment().Settings();
    settings.WriteString("Export", "DefaultFormat", "png");
    settings.WriteString("Export", "DefaultFolder", "C:\\Scenes\\Out");
    EXPECT_EQ(Command(37001), 1);
    ASSERT_EQ(m_shell.exportDialogs.size(), 1u);
    const auto& dialog = m_shell.exportDialogs[0];
    // Each format is a description and a pattern separated by bars, with a double bar at the end.
    // The order matters because the filter index is a position in this list.
    EXPECT_EQ(dialog.filter, "Windows Bitmap File (*.bmp)|*.bmp|JPEG File Interchange Format (*.jpg)|*.jpg|"
                             "Tag Image File Format (*.tif)|*.tif|PC Paintbrush (*.pcx)|*.pcx|"
                             "Truevision Targa (*.tga)|*.tga|Portable Network Graphics (*.png)|*.png|"
                             "Windows Metafile (*.wmf)|*.wmf|Enhanced Metafile (*.emf)|*.emf||");
    // The index counts from 1: bmp, jpg, tif, pcx and tga come first, so png is 6. A format that
    // is not found gives 0, as the upper-case name does below.
    EXPECT_EQ(dialog.filterIndex, 6u);
    EXPECT_EQ(dialog.initialDir, "C:\\Scenes\\Out");
    EXPECT_EQ(dialog.flags, 0x80006u);
    EXPECT_FALSE(dialog.openFileDialog);
    EXPECT_EQ(dialog.drawing, &Drawing());

    settings.WriteString("Export", "DefaultFormat", "PNG");
    settings.WriteString("Export", "DefaultFolder", "");
    Command(37001);
    EXPECT_EQ(m_shell.exportDialogs[1].filterIndex, 0u) << "compared with case: the dialog's own default";
    EXPECT_EQ(m_shell.exportDialogs[1].initialDir, "");
    EXPECT_EQ(History().GetCount(), 0);
}

// Stands in for the copy services while it lives. It records what the drawing asks for, lets each
// rendering succeed or fail by a switch, and keeps the clipboard's memory blocks, which it owns.
class FakeCopyServices : public kDrawingCopyServices
{
public:
    FakeCopyServices() = default;
    ~FakeCopyServices() override
    {
        for (auto& [format, block] : clipboard)
            GlobalFree(block);
    }
    // The request is recorded before the outcome is chosen, so a refused rendering still shows in
    // the list. A block that is returned belongs to the caller until it is handed to the
    // clipboard.
    HGLOBAL RenderToDib(kDrawing&, const DibRequest& r) override
    {
        requests.push_back({r.colorBits, r.pixelsPerInch, r.width, r.height, r.margin, r.fitToDrawing});
        return dib ? GlobalAlloc(GMEM_MOVEABLE, 40) : nullptr;
    }
    // The caller allocates the picture block and this only inspects it: its size, and whether it
    // arrives zeroed. A movable block has to be locked to be read and unlocked again before it
    // goes back.
    bool RenderToMetafile(kDrawing&, int width, int height, int margin, HGLOBAL picture) override
    {
        requests.push_back({width, height, margin});
        pictureBytes = GlobalSize(picture);
        const auto* bytes = static_cast<const BYTE*>(GlobalLock(picture));
        pictureZeroed = std::all_of(bytes, bytes + pictureBytes, [](BYTE b) { return b == 0; });
        GlobalUnlock(picture);
        return metafile;
    }
    void SetClipboard(std::vector<std::pair<UINT, HGLOBAL>> formats) override
    {
        ++clipboardCalls;
        // The blocks of the previous call are freed before the new list replaces them, or their
        // handles would be lost. The destructor frees those of the last call.
        for (auto& [format, block] : clipboard)
            GlobalFree(block);
        clipboard = std::move(formats);
    }
    // Keeps the order in which the formats were offered, so a comparison checks the order as well
    // as the content.
    std::vector<UINT> Formats() const
    {
        std::vector<UINT> out;
        for (const auto& entry : clipboard)
            out.push_back(entry.first);
        return out;
    }

    bool dib = true;
    bool metafile = true;
    // One entry for each rendering asked for: six numbers for a bitmap, three for a metafile.
    std::vector<std::vector<int>> requests;
    size_t pictureBytes = 0;
    bool pictureZeroed = false;
    int clipboardCalls = 0;
    std::vector<std::pair<UINT, HGLOBAL>> clipboard;

private:
    // Given to the module's environment, which the fixture's drawing was made with.
    ScopedService<kDrawingCopyServices> m_given{ModuleEnvironment(), this};
};

TEST_F(DrawingInput, CopyDrawingOffersTheBitmapAndTheMetafileThatCouldBeMade)
{
    FakeCopyServices copy;
    copy.dib = false;
    copy.metafile = false;
    EXPECT_EQ(Command(36013), 1);
    EXPECT_EQ(copy.clipboardCalls, 0) << "nothing made: the clipboard keeps what it has";
    // The metafile is asked for even though the bitmap failed, so one failure does not stop the
    // other attempt.
    ASSERT_EQ(copy.requests.size(), 2u);
    // In the order of recording: 8 bits, 150 pixels per inch, width, height, no margin, and fitted
    // to the drawing. The metafile is asked for at the same width and height.
    EXPECT_EQ(copy.requests[0], (std::vector<int>{8, 150, 16510, 22860, 0, 1}));
    EXPECT_EQ(copy.requests[1], (std::vector<int>{16510, 22860, 0}));
    EXPECT_EQ(copy.pictureBytes, 16u);
    EXPECT_TRUE(copy.pictureZeroed);

    copy.dib = true;
    Command(36013);
    // With only the bitmap made, the list is 8 alone. Once the metafile succeeds too, 3 follows
    // it.
    EXPECT_EQ(copy.Formats(), (std::vector<UINT>{8}));
    copy.metafile = true;
    Command(36013);
    EXPECT_EQ(copy.Formats(), (std::vector<UINT>{8, 3}));
    EXPECT_TRUE(Hub().commands.empty());
    EXPECT_EQ(History().GetCount(), 0);

    SetDeliverable(Deliverable::Control);
    EXPECT_EQ(Command(36013), 0) << "in the controls Copy Drawing is 32769";
    EXPECT_EQ(Command(32769), 1);
    // Put back so that the choice does not outlast this test. The checks between are EXPECT, which
    // carry on after a failure, so this line is still reached.
    SetDeliverable(Deliverable::DesktopProgram);
}

// --- command states ----------------------------------------------------------------------

TEST_F(DrawingInput, CommandStatesFollowTheDrawingTheHistoryAndTheLayer)
{
    std::string text;
    // Clears the text before each query, so that text left by an earlier command cannot pass for
    // an answer to this one.
    auto enabled = [&](kDrawing& drawing, UINT id) {
        text.clear();
        return drawing.OnUpdateCommand(id, text);
    };
    kDrawing bare("Bare", kUsScale, ModuleEnvironment());
    EXPECT_TRUE(enabled(Drawing(), 32783));
    EXPECT_FALSE(enabled(bare, 32783));
    EXPECT_TRUE(enabled(Drawing(), 36013));
    EXPECT_TRUE(enabled(Drawing(), 37001));
    EXPECT_FALSE(enabled(bare, 36013)) << "empty bounds";
    EXPECT_FALSE(enabled(bare, 37001));
    EXPECT_TRUE(enabled(Drawing(), 40003));
    // The drawing stays a symbol drawing for the rest of the test, so the enabled state of 40003
    // has to be checked before this line.
    Drawing().AddLayerByName(kLayer::kSymbolName);
    EXPECT_FALSE(enabled(Drawing(), 40003)) << "a symbol drawing";

    EXPECT_FALSE(enabled(Drawing(), 57643));
    // The text is filled in even while the command is disabled, here without a step name after it.
    EXPECT_EQ(text, "Undo ");
    EXPECT_FALSE(enabled(Drawing(), 57644));
    EXPECT_EQ(text, "Redo ");
    Select(0);
    Key(VK_DELETE);
    EXPECT_TRUE(enabled(Drawing(), 57643));
    EXPECT_EQ(text, "Undo Delete Shape");
    Undo();
    EXPECT_TRUE(enabled(Drawing(), 57644));
    EXPECT_EQ(text, "Redo Delete Shape");

    // From here the layer answers. It enables 40047 only, so 32875 comes back disabled although
    // the drawing carries out that command itself.
    Hub().enabled = {40047};
    EXPECT_TRUE(enabled(Drawing(), 40047));
    EXPECT_EQ(text, "Layer's text");
    EXPECT_FALSE(enabled(Drawing(), 32875)) << "the layer decides";
    // Only these two queries reached the layer; the drawing answered the earlier ones without
    // asking it.
    EXPECT_EQ(Hub().updates, (std::vector<UINT>{40047, 32875}));
    EXPECT_FALSE(enabled(bare, 40047));
}

// --- tool messages -----------------------------------------------------------------------

TEST_F(DrawingInput, AToolMessageTheCurrentLayerTurnsIntoAStepGoesNowhereElse)
{
    HubLayer& other = AddOtherLayer();
    Hub().moveOnTool = true;
    kToolMsgRecord record(m_context.get(), kToolMsgRecord::kDragOver, SPoint(0, 0));
    EXPECT_EQ(Drawing().OnToolMessage(record), 1);
    EXPECT_EQ(UndoText(), "Undo Tool Move");
    EXPECT_TRUE(other.tools.empty());
}

TEST_F(DrawingInput, ADragOverTheCurrentLayerIgnoresIsOfferedToTheOthersWithoutRunningTheirSteps)
{
    HubLayer& other = AddOtherLayer();
    HubLayer& third = AddOtherLayer();
    // This layer would turn the message into a move, so an unchanged drawing below shows that its
    // command was dropped and not run.
    other.moveOnTool = true;
    const std::vector<BYTE> before = RecordOf(Drawing());
    kToolMsgRecord over(m_context.get(), kToolMsgRecord::kDragOver, SPoint(0, 0));
    EXPECT_EQ(Drawing().OnToolMessage(over), 0);
    EXPECT_EQ(Hub().tools, (std::vector<int>{1}));
    EXPECT_EQ(other.tools, (std::vector<int>{1}));
    EXPECT_EQ(third.tools, (std::vector<int>{1}));
    EXPECT_EQ(RecordOf(Drawing()), before) << "the other layers' commands never run";
    EXPECT_EQ(History().GetCount(), 0);

    // The count stays at the one entry from the drag-over: only a drag-over is passed round, while
    // a drop the current layer ignores ends there.
    kToolMsgRecord drop(m_context.get(), kToolMsgRecord::kDrop, SPoint(0, 0));
    EXPECT_EQ(Drawing().OnToolMessage(drop), 0);
    EXPECT_EQ(other.tools.size(), 1u) << "a drop is not offered around";

    kDrawing bare("Bare", kUsScale, ModuleEnvironment());
    auto* first = new HubLayer("First");
    bare.AddLayer(first);
    EXPECT_EQ(bare.OnToolMessage(over), 0);
    EXPECT_EQ(first->tools, (std::vector<int>{1})) << "without a current layer every layer sees it";
}

// --- named commands and settings -----------------------------------------------------------

TEST_F(DrawingInput, ANamedCommandReachesTheShapeAtItsPathOnly)
{
    kCmdRecord record(m_context.get(), "LINEWIDTH");
    record.m_nValue1 = 5;
    EXPECT_EQ(Drawing().ExecuteOnPath(record, PathOf(1)), 1);
    WORD width = 0;
    EXPECT_TRUE(Quad(1).GetStyle().GetLineWidth(width));
    EXPECT_EQ(width, 5);
    // The neighbouring quad has no line width of its own, which shows that the command touched
    // only the shape at the path.
    EXPECT_FALSE(Quad(0).GetStyle().GetLineWidth(width));
    EXPECT_EQ(UndoText(), "Undo Set Width");
    EXPECT_EQ(History().GetCount(), 1);

    // The first element of a valid path is kept and only the next is wrong, so the search fails at
    // the shape itself. The history must not gain a step from it.
    EXPECT_EQ(Drawing().ExecuteOnPath(record, {PathOf(1)[0], 999}), 0) << "no shape at the path";
    EXPECT_EQ(History().GetCount(), 1);
}

TEST_F(DrawingInput, ASettingsChangeIsAStepThatPutsTheOldSettingsBack)
{
    kSettings& settings = Drawing().Environment().Settings();
    settings.GetInt("Visual", "GrayInactiveLayers", 1);
    SettingsChangeRequest request;
    request.m_pContext = m_context.get();
    // The snapshot has to be taken before the new value is written, because it is what undo puts
    // back. The change is reported to the drawing only after the write.
    request.m_pSnapshot = settings.Snapshot();
    request.m_clientRect = RECT{0, 0, 960, 960};
    settings.WriteInt("Visual", "GrayInactiveLayers", 0);
    Drawing().ApplySettingsChange(request);
    EXPECT_EQ(UndoText(), "Undo Settings Change");
    Undo();
    EXPECT_EQ(settings.GetInt("Visual", "GrayInactiveLayers", 1), 1);
    Redo();
    // The fallback passed here is 1, so a result of 0 can only be the value that redo stored
    // again.
    EXPECT_EQ(settings.GetInt("Visual", "GrayInactiveLayers", 1), 0);
}

TEST_F(DrawingInput, AssigningAnotherDrawingEmptiesTheHistory)
{
    Select(0);
    Key(VK_DELETE);
    // A step must exist first, or the empty history after the assignment would prove nothing.
    ASSERT_EQ(History().GetCount(), 1);
    kDrawing other("Other", kUsScale, ModuleEnvironment());
    Drawing().Assign(other);
    EXPECT_EQ(History().GetCount(), 0);
    EXPECT_EQ(UndoText(), "Undo ");
}

} // namespace
