// Two drawings, each made with an environment of its own whose settings, services and
// options differ, side by side in one process: each is made, edited, undone, fitted to
// its printed page and exported as its own environment says, and never reaches the
// other's.
#include "CmdTestSupport.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/context/PrintZoom.h"
#include "common/model/CExportFileDialog.h"
#include "common/model/kCmdAddShape.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kDesktopShell.h"
#include "SettingsWorld.h"

#include <gtest/gtest.h>

namespace {

const RECT kView = {0, 0, 400, 300};

// One owner's world: its application record, settings, shell, printer, and a window
// showing its drawing.
struct Side {
    Side(const char* unitType, const char* face, LONG coordinateMax, bool server)
    {
        app.m_nCoordinateMax = coordinateMax;
        environment.SetApp(&app);
        environment.SetSettings(&store);
        environment.SetServerMode(server);
        environment.Provide<kDesktopShell>(&shell);
        store.WriteString("WorldSettings", "UnitType", unitType);
        store.WriteString("Fonts", "TextTypeFace", face);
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
        drawing.reset(kDrawing::CreateDefault(&environment));
        sdc = std::make_unique<Sdc>(&screen, drawing->GetScale());
        sdc->SetSettings(environment.Settings());
        sdc->SetZoom(1.0, kView, SPoint(0, 0));
        context = std::make_unique<kIntContext>(&window, sdc.get());
        context->SetEnvironment(&environment);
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
    // Both stores write to a profile of the test's own.
    SettingsWorld world;
    // A: metric, a serif face, a narrow coordinate range, serving a container.
    // B: imperial, the default face, the wide range, the desktop program.
    Side a("1", "Liberation Serif", 10000, true);
    Side b("0", "Arial", 1000000, false);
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
            expected = ComputeFitZoom(side.drawing->GetScale(), extent, &side.printer, width * inch, height * inch,
                                      margin * inch);
        } else {
            kPrtSettingsDrawing page;
            side.drawing->GetPrintSettings(page);
            expected = ComputePrintZoom(page, side.drawing->GetScale(), extent, &side.printer);
        }
        side.shell.printerDCRequests.clear();
        group.RefitTextZoom(*side.context);
        EXPECT_EQ(side.sdc->m_dTextZoom, expected);
        EXPECT_EQ(side.shell.printerDCRequests.size(), 1u);

        // The export dialog is its own shell's.
        CExportFileDialog export_(side.drawing->Environment(), side.drawing.get(), FALSE, "wmf", nullptr, 0, nullptr, nullptr);
        export_.DoModal();
        ASSERT_EQ(side.shell.exportDialogs.size(), 1u);
        EXPECT_EQ(side.shell.exportDialogs[0].drawing, side.drawing.get());
    }
    // Neither reached the other's shell.
    EXPECT_EQ(a.shell.exportDialogs.size(), 1u);
    EXPECT_EQ(b.shell.exportDialogs.size(), 1u);
}

} // namespace
