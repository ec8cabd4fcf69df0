#include "common/application/kEnvironment.h"
#include "SettingsWorld.h"
#include "common/application/CPointPositionDlg.h"
#include "common/application/CProgressDlg.h"
#include "common/application/CQvDrawApp.h"
#include "common/application/kDialogServices.h"
#include "common/application/kPrintDialogServices.h"
#include "common/application/kProgressServices.h"
#include "common/application/GeometrySettings.h"
#include "common/application/kSettings.h"
#include "platform/profile/CProfile.h"
#include "platform/profile/CProfileFile.h"
#include "common/geometry/SPoint.h"
#include "platform/gdi/CDC.h"
#include "platform/services/MessageSink.h"
#include "platform/services/StringTable.h"
#include "tests/support/common/application/RecordingDialogServices.h"
#include "tests/support/common/application/RecordingProgressServices.h"
#include "tests/support/common/application/TestEnvironment.h"
#include <QPrinter>
#include "tests/support/common/application/ScopedModuleApp.h"
#include <gtest/gtest.h>
#include <functional>
#include <memory>

namespace {

// Two interfaces of layers above, kept apart by their type.
class kShellStandIn
{
public:
    virtual ~kShellStandIn() = default;
};
class kToolsStandIn
{
public:
    virtual ~kToolsStandIn() = default;
};

class kEnvironmentTest : public ::testing::Test
{
protected:
    SettingsWorld m_world;
};

TEST_F(kEnvironmentTest, AnUnsetMemberAnswersAsAProgramWithoutWindows)
{
    const std::string profile = "[Own]\nValue=31\n";
    m_world.WriteFile(m_world.SharedPath(), profile);
    RecordingMessageSink sink;
    kEnvironment environment;

    // The settings: a store of its own over no file, kept: no profile of the process, not
    // even the one in the Windows directory, answers for it, and nothing is written.
    kSettings& settings = environment.Settings();
    EXPECT_EQ(&environment.Settings(), &settings);
    EXPECT_FALSE(environment.HasSettings());
    EXPECT_TRUE(settings.IsOverNoFile());
    EXPECT_EQ(settings.GetInt("Own", "Value", 0), 0);
    EXPECT_FALSE(settings.WriteInt("Own", "Value", 5));
    EXPECT_EQ(settings.GetInt("Own", "Value", 7), 7);
    EXPECT_EQ(SettingsWorld::ReadFile(m_world.SharedPath()), profile);
    // Over a base given none, the bottom one's.
    kEnvironment over(&environment);
    EXPECT_EQ(&over.Settings(), &settings);
    EXPECT_FALSE(over.HasSettings());
    // Messages go to the process's sink.
    EXPECT_EQ(environment.MessageBox("Disk full", MB_YESNO), IDOK);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Disk full");
    EXPECT_EQ(sink.messages[0].type, UINT(MB_YESNO));
    // Every dialog cancels, no progress window can be made.
    EXPECT_FALSE(environment.HasDialogs());
    EXPECT_FALSE(environment.Dialogs().Offers(kDialogServices::kPointPosition));
    CPointPositionDlg point(environment);
    EXPECT_EQ(environment.Dialogs().RunPointPosition(point), IDCANCEL);
    EXPECT_FALSE(environment.HasProgress());
    CProgressDlg progress(environment, 0);
    EXPECT_FALSE(environment.Progress().CreateWindow(progress, nullptr));
    EXPECT_FALSE(environment.PrintDialogs().Offers());
    QPrinter printer;
    EXPECT_FALSE(environment.PrintDialogs().RunPrint(printer));
    // No service of a layer above.
    EXPECT_EQ(environment.Find<kShellStandIn>(), nullptr);
    EXPECT_FALSE(environment.PrinterDCs());
}

TEST_F(kEnvironmentTest, TheMembersGivenAreTheOnesAnswering)
{
    kEnvironment environment;
    kSettings store{m_world.Profile()};
    MessageRecorder own;
    RecordingMessageSink processSink; // the process's: hears nothing
    environment.SetSettings(&store);
    environment.SetMessages(&own);
    EXPECT_EQ(&environment.Settings(), &store);
    own.replies = {IDNO};
    EXPECT_EQ(environment.MessageBox("Replace it?", MB_YESNO), IDNO);
    // A string table entry is shown as its text.
    EXPECT_EQ(environment.MessageBox(UINT(86), MB_OK | MB_ICONEXCLAMATION), IDOK);
    ASSERT_EQ(own.messages.size(), 2u);
    EXPECT_EQ(own.messages[1].text, LoadString(86));
    EXPECT_EQ(own.messages[1].type, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_TRUE(processSink.messages.empty());
    environment.SetMessages(nullptr);
    EXPECT_EQ(&environment.Messages(), &MessageSink());
}

// Two environments over two profile files in one process, each with the user's profile
// laid over its shared file: what one writes the other never reads, each file on disk holds
// only its own side's writes, and each flattens curves with its own gap.
TEST_F(kEnvironmentTest, EachEnvironmentReadsAndWritesOnlyItsOwnProfile)
{
    SettingsWorld& world = m_world;
    const std::string installed = "[Symbolics]\nSysFldr=/opt/x\n";
    struct Side {
        const char* name;
        int gap;
    };
    const Side sides[] = {{"a.ini", 2}, {"b.ini", 9}};
    for (const Side& side : sides)
        world.WriteFile(world.SharedPath(side.name), installed + "[Visual]\nArcPixelGap=" + std::to_string(side.gap) + "\n");
    kSettings storeA{CProfile(world.SharedPath("a.ini"))};
    kSettings storeB{CProfile(world.SharedPath("b.ini"))};
    kEnvironment a, b;
    a.SetSettings(&storeA);
    b.SetSettings(&storeB);

    // In turn, each its own: none keeps the first one asked for the process.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(GetArcPixelGap(a.Settings()), 2);
        EXPECT_EQ(GetArcPixelGap(b.Settings()), 9);
    }
    EXPECT_TRUE(a.Settings().WriteInt("Visual", "ArcPixelGap", 4));
    EXPECT_EQ(GetArcPixelGap(a.Settings()), 4);
    EXPECT_EQ(GetArcPixelGap(b.Settings()), 9);

    EXPECT_TRUE(a.Settings().WriteString("Units", "Only", "a"));
    EXPECT_TRUE(b.Settings().WriteInt("Units", "Count", 7));
    EXPECT_EQ(b.Settings().GetString("Units", "Only", "none"), "none");
    EXPECT_EQ(a.Settings().GetInt("Units", "Count", -1), -1);

    // Read back as the next start reads them: each file has only its own side's values.
    EXPECT_EQ(kSettings(CProfile(world.SharedPath("a.ini"))).GetString("Units", "Only", "none"), "a");
    EXPECT_EQ(kSettings(CProfile(world.SharedPath("b.ini"))).GetString("Units", "Only", "none"), "none");
    EXPECT_EQ(kSettings(CProfile(world.SharedPath("b.ini"))).GetInt("Units", "Count", -1), 7);
    EXPECT_EQ(kSettings(CProfile(world.SharedPath("a.ini"))).GetInt("Units", "Count", -1), -1);
    // The writes went to each side's own user file; the shared files are as installed.
    const CProfileFile userA(world.PerUserPath("a.ini"));
    const CProfileFile userB(world.PerUserPath("b.ini"));
    EXPECT_EQ(userA.GetString("Units", "Only", ""), "a");
    EXPECT_EQ(userA.GetInt("Visual", "ArcPixelGap", 0), 4);
    EXPECT_FALSE(userA.HasKey("Units", "Count"));
    EXPECT_EQ(userB.GetInt("Units", "Count", 0), 7);
    EXPECT_FALSE(userB.HasKey("Units", "Only"));
    EXPECT_FALSE(userB.HasKey("Visual", "ArcPixelGap"));
    for (const Side& side : sides)
        EXPECT_EQ(world.ReadFile(world.SharedPath(side.name)),
                  installed + "[Visual]\nArcPixelGap=" + std::to_string(side.gap) + "\n")
            << side.name;
}

TEST_F(kEnvironmentTest, ServicesAreKnownByTheirInterface)
{
    kEnvironment environment;
    kShellStandIn shell;
    kShellStandIn otherShell;
    kToolsStandIn tools;
    EXPECT_EQ(environment.Provide<kShellStandIn>(&shell), nullptr);
    EXPECT_EQ(environment.Provide<kToolsStandIn>(&tools), nullptr);
    EXPECT_EQ(environment.Find<kShellStandIn>(), &shell);
    EXPECT_EQ(environment.Find<kToolsStandIn>(), &tools);
    // Giving another hands back the one before; null takes it out.
    EXPECT_EQ(environment.Provide<kShellStandIn>(&otherShell), &shell);
    EXPECT_EQ(environment.Find<kShellStandIn>(), &otherShell);
    EXPECT_EQ(environment.Provide<kShellStandIn>(nullptr), &otherShell);
    EXPECT_EQ(environment.Find<kShellStandIn>(), nullptr);
    EXPECT_EQ(environment.Find<kToolsStandIn>(), &tools);
}

TEST_F(kEnvironmentTest, OneOverABaseAnswersWhatItWasNotGivenFromTheBaseAsItStands)
{
    kEnvironment base;
    kSettings first{m_world.Profile()};
    base.SetSettings(&first);
    RecordingDialogServices dialogs; // in an environment of its own
    base.SetDialogs(&dialogs);
    kShellStandIn shell;
    base.Provide<kShellStandIn>(&shell);

    kEnvironment over(&base);
    EXPECT_EQ(&over.Settings(), &first);
    EXPECT_EQ(&over.Dialogs(), &dialogs);
    EXPECT_EQ(over.Find<kShellStandIn>(), &shell);
    // What the base is given later reaches it too: a store that replaces a dying one.
    kSettings second{m_world.Profile()};
    base.SetSettings(&second);
    EXPECT_EQ(&over.Settings(), &second);
    kToolsStandIn baseTools;
    base.Provide<kToolsStandIn>(&baseTools);
    EXPECT_EQ(over.Find<kToolsStandIn>(), &baseTools);

    // Its own members hide the base's, none included; the base keeps its own.
    kToolsStandIn tools;
    EXPECT_EQ(over.Provide<kToolsStandIn>(&tools), &baseTools);
    over.Provide<kShellStandIn>(nullptr);
    over.SetDialogs(nullptr);
    EXPECT_EQ(over.Find<kToolsStandIn>(), &tools);
    EXPECT_EQ(over.Find<kShellStandIn>(), nullptr);
    EXPECT_FALSE(over.HasDialogs());
    CPointPositionDlg point(over);
    EXPECT_EQ(over.Dialogs().RunPointPosition(point), IDCANCEL);
    EXPECT_EQ(base.Find<kToolsStandIn>(), &baseTools);
    EXPECT_EQ(base.Find<kShellStandIn>(), &shell);
    EXPECT_EQ(&base.Dialogs(), &dialogs);

    // The printers' contexts likewise.
    int made = 0;
    base.SetPrinterDCs([&made] {
        ++made;
        return std::unique_ptr<CDC>();
    });
    ASSERT_TRUE(over.PrinterDCs());
    over.PrinterDCs()();
    EXPECT_EQ(made, 1);
    over.SetPrinterDCs(nullptr);
    EXPECT_FALSE(over.PrinterDCs());
    EXPECT_TRUE(base.PrinterDCs());
}

// The application record: given nowhere, one of the environment's own with the start-up
// defaults, never the module's; given, the one given, down the line.
TEST_F(kEnvironmentTest, TheApplicationRecordIsTheOneGivenElseOneOfItsOwn)
{
    CQvDrawApp installed;
    installed.m_nCoordinateMax = 4242;
    ScopedModuleApp module(installed);
    kEnvironment base;
    kEnvironment over(&base);
    const CQvDrawApp defaults;
    EXPECT_NE(&base.App(), &installed);
    EXPECT_EQ(base.App().m_nCoordinateMax, defaults.m_nCoordinateMax);
    EXPECT_EQ(base.App().GetPrinterName(), "");
    // Kept, and the one the environments over it answer.
    EXPECT_EQ(&base.App(), &base.App());
    EXPECT_EQ(&over.App(), &base.App());
    // Two environments given nothing keep two records.
    kEnvironment other;
    EXPECT_NE(&other.App(), &base.App());

    CQvDrawApp given;
    base.SetApp(&given);
    EXPECT_EQ(&over.App(), &given);
    CQvDrawApp own;
    over.SetApp(&own);
    EXPECT_EQ(&over.App(), &own);
    EXPECT_EQ(&base.App(), &given);
}

// A program started again while the one before still stands: the new one stands over the
// old one's, which goes first.
TEST_F(kEnvironmentTest, OneWhoseBaseGoesStandsOverTheBasesBase)
{
    kEnvironment root;
    kShellStandIn rootShell;
    root.Provide<kShellStandIn>(&rootShell);
    auto middle = std::make_unique<kEnvironment>(&root);
    kShellStandIn middleShell;
    middle->Provide<kShellStandIn>(&middleShell);
    kEnvironment top(middle.get());
    EXPECT_EQ(top.Find<kShellStandIn>(), &middleShell);
    middle.reset();
    EXPECT_EQ(top.Find<kShellStandIn>(), &rootShell);
}

TEST_F(kEnvironmentTest, TheModulesEnvironmentIsTheOwnersWhileItLives)
{
    kEnvironment& before = kEnvironment::Module();
    {
        kEnvironment owner;
        owner.EnterModule();
        EXPECT_EQ(&kEnvironment::Module(), &owner);
        kSettings store{m_world.Profile()};
        owner.SetSettings(&store);
        EXPECT_EQ(&kEnvironment::Module().Settings(), &store);
        owner.LeaveModule();
        EXPECT_EQ(&kEnvironment::Module(), &before);
        owner.EnterModule();
    }
    // An owner that goes leaves the module: never a dangling one.
    EXPECT_EQ(&kEnvironment::Module(), &before);
}

// A program made in a test outlives the test's environment it was made in, and each
// leaves in its turn.
TEST_F(kEnvironmentTest, OwnersLeaveTheModuleInAnyOrder)
{
    kEnvironment& before = kEnvironment::Module();
    auto first = std::make_unique<kEnvironment>();
    auto second = std::make_unique<kEnvironment>();
    auto third = std::make_unique<kEnvironment>();
    first->EnterModule();
    second->EnterModule();
    third->EnterModule();
    second.reset();
    EXPECT_EQ(&kEnvironment::Module(), third.get());
    third.reset();
    EXPECT_EQ(&kEnvironment::Module(), first.get()) << "the one the gone second replaced";
    first->LeaveModule();
    first->LeaveModule();
    EXPECT_EQ(&kEnvironment::Module(), &before);
}

TEST_F(kEnvironmentTest, ATestsEnvironmentStartsFromTheModulesAndPutsItBack)
{
    kEnvironment& before = kEnvironment::Module();
    kShellStandIn shell;
    {
        TestEnvironment outer;
        outer.Provide<kShellStandIn>(&shell);
        {
            TestEnvironment inner;
            RecordingProgressServices progress; // a third, innermost
            EXPECT_EQ(inner.Find<kShellStandIn>(), &shell);
            EXPECT_EQ(&inner.Settings(), &before.Settings());
            EXPECT_TRUE(kEnvironment::Module().HasProgress());
            EXPECT_FALSE(inner.HasProgress());
        }
        EXPECT_EQ(&kEnvironment::Module(), &outer);
        EXPECT_FALSE(outer.HasProgress());
    }
    EXPECT_EQ(&kEnvironment::Module(), &before);
    EXPECT_EQ(before.Find<kShellStandIn>(), nullptr);
}

} // namespace

// The dialogs run through the environment their maker gives them, whichever is the module's:
// here another one, whose stand-ins must hear nothing, is made the module's after it.
TEST_F(kEnvironmentTest, DialogsFollowTheEnvironmentTheyAreGiven)
{
    struct Case {
        const char* name;
        // Runs the dialog with the environment; the calls heard by the fakes in it.
        std::function<void(const kEnvironment&)> run;
        std::function<size_t(RecordingDialogServices&, RecordingProgressServices&)> heard;
    };
    const Case cases[] = {
        {"point position",
         [](const kEnvironment& environment) {
             SPoint point(3, 4);
             EditInDialog(environment, point);
         },
         [](RecordingDialogServices& dialogs, RecordingProgressServices&) { return dialogs.calls.size(); }},
        {"progress",
         [](const kEnvironment& environment) {
             CProgressDlg progress(environment);
             progress.Create();
             progress.StepIt();
         },
         [](RecordingDialogServices&, RecordingProgressServices& progress) { return progress.calls.size(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingDialogServices ownDialogs;
        RecordingProgressServices ownProgress;
        kEnvironment own;
        own.SetDialogs(&ownDialogs);
        own.SetProgress(&ownProgress);
        RecordingDialogServices moduleDialogs;
        RecordingProgressServices moduleProgress;
        c.run(own);
        EXPECT_GT(c.heard(ownDialogs, ownProgress), 0u);
        EXPECT_EQ(c.heard(moduleDialogs, moduleProgress), 0u);
    }
}
