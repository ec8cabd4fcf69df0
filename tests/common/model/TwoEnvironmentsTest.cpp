// Two drawings, each made with an environment of its own whose settings, services and
// options differ, side by side in one process: each is made, edited, undone, fitted to
// its printed page and exported as its own environment says, and never reaches the
// other's.
#include "CmdTestSupport.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/figures/cfEllip.h"
#include "common/figures/cfRect.h"
#include "platform/gdi/CBitmap.h"
#include "tests/support/common/model/FigureTestShapes.h"
#include "common/context/PrintZoom.h"
#include "common/model/CCorvaneDoc.h"
#include "common/context/kCommandEvent.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/kCmdAddShape.h"
#include "common/application/CommandIds.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kDrawingCopyServices.h"
#include "common/model/kStationLn.h"
#include "common/model/kToolShapeServices.h"
#include "common/model/kWrkBk.h"
#include "platform/base/CFile.h"
#include "platform/profile/CProfile.h"
#include "SettingsWorld.h"
#include "TempDir.h"

#include <QImage>
#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

const RECT kView = {0, 0, 400, 300};

// One owner's world: its application record, settings over a profile file of its own,
// shell, printer, and a window showing its drawing. The profile is written before the
// store reads it, as the user's earlier run left it: what the side reads comes from its
// file, not from what its store kept of its own writes.
struct Side {
    Side(const std::string& profile, const char* unitType, const char* face, LONG coordinateMax, bool server)
        : store(CProfile(profile))
    {
        const CProfile file(profile);
        file.WriteString("WorldSettings", "UnitType", unitType);
        file.WriteString("Fonts", "TextTypeFace", face);
        app.m_nCoordinateMax = coordinateMax;
        environment.SetApp(&app);
        environment.SetSettings(&store);
        environment.SetServerMode(server);
        environment.Provide<kDesktopShell>(&shell);
        EXPECT_TRUE(screen.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
        EXPECT_TRUE(printer.CreateRecordingDC(RecordingBackEnd::DefaultInfo()));
        shell.printerDC = &printer;
        window.clientRect = kView;
        window.windowRect = kView;
    }
    ~Side() { environment.Provide<kDesktopShell>(nullptr); }

    // Opens the default drawing of the side, shown at zoom 1 around the origin.
    void Open()
    {
        drawing.reset(kDrawing::CreateDefault(environment));
        sdc = std::make_unique<Sdc>(&screen, drawing->GetScale(), environment.Settings());
        sdc->SetZoom(1.0, kView, SPoint(0, 0));
        context = std::make_unique<kIntContext>(environment, &window, sdc.get());
        context->SetDrawing(drawing.get());
        drawing->SetCurrentLayerByName(kLayer::kSymbolsName, *context);
    }
    std::string Face() const
    {
        kFontRec font;
        drawing->GetStyle().FindText()->GetFont(font);
        return font.lfFaceName;
    }

    CQvDrawApp app;
    kSettings store;
    kEnvironment environment;
    RecordingDesktopShell shell;
    CDC screen, printer;
    RecordingIntWindow window;
    std::unique_ptr<kDrawing> drawing;
    std::unique_ptr<Sdc> sdc;
    std::unique_ptr<kIntContext> context;
};

TEST(TwoEnvironments, EachDrawingFollowsItsOwnEnvironmentSideBySide)
{
    // Each store reads a profile file of its own in the test's folders.
    SettingsWorld world;
    // A: metric, a serif face, a narrow coordinate range, serving a container.
    // B: imperial, the default face, the wide range, the desktop program.
    Side a(world.SharedPath("a.ini"), "1", "Liberation Serif", 10000, true);
    Side b(world.SharedPath("b.ini"), "0", "Arial", 1000000, false);
    a.Open();
    b.Open();

    // Made with its environment's unit system and text face.
    EXPECT_NE(a.drawing->GetScale(), b.drawing->GetScale());
    EXPECT_EQ(a.Face(), "Liberation Serif");
    EXPECT_EQ(b.Face(), "Arial");

    // The same edit, far out: only A's narrow range makes the step bring the drawing
    // back; undone, each is as it was.
    std::array<Side*, 2> sides = {&a, &b};
    std::array<bool, 2> normalised = {true, false};
    for (size_t i = 0; i < sides.size(); ++i) {
        Side& side = *sides[i];
        SCOPED_TRACE(i == 0 ? "A" : "B");
        const std::vector<BYTE> before = RecordOf(*side.drawing);
        const DWORD layer = DWORD(side.drawing->GetCurrentLayer()->GetId());
        kCmdGroup group(*side.drawing);
        group.AddCommand(new kCmdAddShape(side.drawing.get(), kIndexPath{layer, 0},
                                          new CmdTestQuad(SRect(30000, 100, 30400, -100)), 0, 0, "Add"));
        ASSERT_EQ(group.Do(*side.context), 1);
        EXPECT_EQ(group.IsNormalised(), normalised[i]);
        group.Undo(*side.context);
        EXPECT_EQ(RecordOf(*side.drawing), before);

        // The text is fitted to the server's rectangle (A) or to the drawing's page (B),
        // on the printer its own shell gives.
        SRect extent;
        side.drawing->GetExtent(extent, *side.sdc, false);
        double expected = 0.0;
        if (side.environment.IsServerMode()) {
            int width = 0, height = 0, margin = 0;
            side.app.GetServerPrintRect(side.store, width, height, margin);
            const float inch = 0.0003937007859349251f;
            expected = ComputeFitZoom(side.drawing->GetScale(), extent, side.store, &side.printer, width * inch,
                                      height * inch, margin * inch);
        } else {
            kPrtSettingsDrawing page;
            side.drawing->GetPrintSettings(page);
            expected = ComputePrintZoom(page, side.drawing->GetScale(), extent, side.store, &side.printer);
        }
        side.shell.printerDCRequests.clear();
        group.RefitTextZoom(*side.context);
        EXPECT_EQ(side.sdc->m_dTextZoom, expected);
        EXPECT_EQ(side.shell.printerDCRequests.size(), 1u);

        // The export dialog is its own shell's.
        CExportFileDialog export_(side.drawing->Environment(), side.drawing.get(), FALSE, "wmf", nullptr, 0, nullptr,
                                  nullptr);
        export_.DoModal();
        ASSERT_EQ(side.shell.exportDialogs.size(), 1u);
        EXPECT_EQ(side.shell.exportDialogs[0].drawing, side.drawing.get());
    }
    // Neither reached the other's shell.
    EXPECT_EQ(a.shell.exportDialogs.size(), 1u);
    EXPECT_EQ(b.shell.exportDialogs.size(), 1u);
}

// The same file opened on each side: each document's drawing lives in its reader's
// environment, reads its settings there, and renders its station-line labels at the size
// its own user chose, whatever the module's store says.
TEST(TwoEnvironments, EachSideOpensAndRendersTheSameFileInItsOwnEnvironment)
{
    SettingsWorld world;
    TempDir dir;
    Side a(world.SharedPath("a.ini"), "1", "Liberation Serif", 10000, true);
    Side b(world.SharedPath("b.ini"), "0", "Arial", 1000000, false);
    // Written to the files, read by the stores from there.
    CProfile(world.SharedPath("a.ini")).WriteInt("StationLine", "FontHeightPts", 6);
    CProfile(world.SharedPath("b.ini")).WriteInt("StationLine", "FontHeightPts", 14);
    const std::map<const Side*, int> points = {{&a, 6}, {&b, 14}};
    kSettings module{world.Profile()};
    module.WriteInt("StationLine", "FontHeightPts", 10);
    kEnvironment moduleEnvironment(&kEnvironment::Module());
    moduleEnvironment.SetSettings(&module);
    moduleEnvironment.EnterModule();

    const std::string path = dir.File("shared.qvd");
    {
        a.Open();
        a.drawing->FindLayer(kLayer::kSymbolsName)->AddShape(new kStationLn(), false);
        CCorvaneDoc written(a.environment, new kWrkBk);
        written.GetWrkBk()->AddDrawing(a.drawing.release());
        ASSERT_EQ(written.SaveToPath(path), 1);
    }
    for (Side* side : {&a, &b}) {
        SCOPED_TRACE(side == &a ? "A" : "B");
        CCorvaneDoc document(side->environment);
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeRead));
        std::string error;
        ASSERT_EQ(document.LoadFromFile(file, error), 1) << error;
        kDrawing* drawing = document.GetWrkBk()->GetDrawingAt(0);
        ASSERT_NE(drawing, nullptr);
        EXPECT_EQ(&drawing->Environment(), &side->environment);
        EXPECT_EQ(&drawing->Environment().Settings(), &side->store);

        // Rendered as the window shows it: through a context over the drawing's settings.
        Sdc sdc(&side->screen, drawing->GetScale(), drawing->Environment().Settings());
        sdc.SetZoom(1.0, kView, SPoint(0, 0));
        drawing->Draw(sdc);
        kShape* line = nullptr;
        for (const auto& member : drawing->FindLayer(kLayer::kSymbolsName)->Members().GetMembers())
            line = member.get();
        auto* station = dynamic_cast<kStationLn*>(line);
        ASSERT_NE(station, nullptr);
        EXPECT_EQ(station->GetLabelFontHeight(sdc), points.at(side) * 20);
    }
    moduleEnvironment.LeaveModule();
}

// A clipboard that offers every format and counts the questions.
class CountingClipboard : public kDrawingCopyServices
{
public:
    HGLOBAL RenderToDib(kDrawing&, const DibRequest&) override { return nullptr; }
    bool RenderToMetafile(kDrawing&, int, int, int, HGLOBAL) override { return false; }
    void SetClipboard(std::vector<std::pair<UINT, HGLOBAL>>) override {}
    bool IsClipboardFormatAvailable(UINT) override
    {
        ++asked;
        return true;
    }
    int asked = 0;
};

// Creation tools whose callout is a plain box, counted.
class CountingToolShapes : public kToolShapeServices
{
public:
    kShape* MakeCallout() override
    {
        ++made;
        return new CmdTestQuad(SRect(0, 10, 10, 0));
    }
    int made = 0;
};

// The module's environment holds services of every kind too: an operation on a drawing
// made with an environment of its own asks that one, never the module's, even where it
// works on a copy of the drawing (the style sheet) or has no drawing of its own at hand.
TEST(TwoEnvironments, EachOperationAsksItsDrawingsServicesNotTheModules)
{
    SettingsWorld world;
    Side side(world.SharedPath("a.ini"), "0", "Arial", 1000000, false);
    RecordingShapeDialogServices sideDialogs, moduleDialogs;
    CountingClipboard sideClipboard, moduleClipboard;
    CountingToolShapes sideTools, moduleTools;
    side.environment.Provide<kShapeDialogServices>(&sideDialogs);
    side.environment.Provide<kDrawingCopyServices>(&sideClipboard);
    side.environment.Provide<kToolShapeServices>(&sideTools);
    TestEnvironment module;
    module.Provide<kShapeDialogServices>(&moduleDialogs);
    module.Provide<kDrawingCopyServices>(&moduleClipboard);
    module.Provide<kToolShapeServices>(&moduleTools);

    side.Open();
    kLayer* layer = side.drawing->GetCurrentLayer();
    ASSERT_NE(layer, nullptr);
    layer->AddShape(new CmdTestQuad(SRect(0, 40, 40, 0)), true);
    const auto command = [&](UINT id) {
        kCommandEvent event(side.context.get(), id, "", SPoint());
        side.drawing->OnCommand(event);
    };
    const auto dialogs = [](RecordingShapeDialogServices& services) { return int(services.calls.size()); };
    struct Case {
        const char* what;
        std::function<void()> run;
        std::function<int()> sideCount;
        std::function<int()> moduleCount;
    };
    const Case cases[] = {
        {"the style sheet of the selected shape", [&] { command(kCmdIdProperties); }, [&] { return dialogs(sideDialogs); },
         [&] { return dialogs(moduleDialogs); }},
        {"the text editor of the selected shape", [&] { command(kCmdIdEditText); }, [&] { return dialogs(sideDialogs); },
         [&] { return dialogs(moduleDialogs); }},
        {"the state of Paste",
         [&] {
             std::string text;
             EXPECT_TRUE(side.drawing->OnUpdateCommand(kCmdIdPaste, text));
         },
         [&] { return sideClipboard.asked; }, [&] { return moduleClipboard.asked; }},
        {"a creation tool", [&] { command(kCmdIdCallout); }, [&] { return sideTools.made; },
         [&] { return moduleTools.made; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int sideBefore = c.sideCount();
        const int moduleBefore = c.moduleCount();
        c.run();
        EXPECT_GT(c.sideCount(), sideBefore);
        EXPECT_EQ(c.moduleCount(), moduleBefore);
    }
}

// Every context the engine makes for a drawing reads that drawing's store: two sides
// whose users flatten curves at other gaps picture the same turned ellipse each as its own
// file says, and a third side over a file of the first one's gap pictures it the same.
TEST(TwoEnvironments, EachPictureIsDrawnWithItsDrawingsOwnSettings)
{
    SettingsWorld world;
    const auto picture = [&world](const char* file, int gap) {
        Side side(world.SharedPath(file), "0", "Arial", 1000000, false);
        CProfile(world.SharedPath(file)).WriteInt("Visual", "ArcPixelGap", gap);
        side.Open();
        auto* ellipse = new cfEllip(cfRect(SPoint(0, 0), 4000, 2000, 0.5));
        side.drawing->GetCurrentLayer()->AddShape(new FigureShape(ellipse, closedFigure::kPropertyBarId), false);
        const std::unique_ptr<CBitmap> bitmap = side.drawing->RenderToBitmap(24, 96, 6000, 6000, 0, false);
        EXPECT_NE(bitmap, nullptr) << file;
        return bitmap ? bitmap->GetImage() : QImage();
    };
    const QImage fine = picture("a.ini", 1);
    const QImage coarse = picture("b.ini", 40);
    ASSERT_FALSE(fine.isNull());
    EXPECT_NE(fine, coarse);
    EXPECT_EQ(picture("c.ini", 1), fine);
}

} // namespace
