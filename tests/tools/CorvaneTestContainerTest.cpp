// corvane-testcontainer as its own process: the sample server created by ProgID, called
// by name with arguments the object coerces, its properties read and written, its errors
// and events printed, and its module unloaded when released; the sample control shown and
// its window saved as a picture.
#include "HostProcess.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// Each test feeds a whole script to a fresh container process on its standard input and compares
// the complete output, so the order of printed lines is checked as well as their text. The fixture
// is built anew for each test, so modules are registered again into a registry file of that test's
// own, and nothing carries over between tests.
class CorvaneTestContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A failed registration is fatal here, so the test body is skipped instead of failing
        // later on an unknown ProgID.
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_COUNTER_MODULE, CORVANE_LAMP_MODULE})
            ASSERT_EQ(RunHost(CORVANE_REGSVR, {module}, Registry()).exitCode, 0) << module;
    }

    HostRun Container(const std::string& script)
    {
        return RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    }

    std::string Registry() const { return dir.File("registry.ini"); }

    TempDir dir;
};

TEST_F(CorvaneTestContainerTest, TheCounterIsDrivenByNameAndUnloadedWhenReleased)
{
    // Step is 3 and Increment's 2.4 is coerced to 2, so Value goes from 0 to 3 x 2 = 6. The quotes
    // keep "two words" one argument.
    const HostRun run = Container("create CorvaneTest.Counter\n"
                                  "events on\n"
                                  "set step 3\n"
                                  "get Step\n"
                                  "call Increment 2.4\n"
                                  "get Value\n"
                                  "call Describe 7 1.5 True \"two words\"\n"
                                  "set Version 2.0\n"
                                  "call Fail 1860 \"Unrecognized Execute command: Q\"\n"
                                  "call Increment many\n"
                                  "call Increment\n"
                                  "get LoadFromFile\n"
                                  "release\n"
                                  "get Value\n");
    // Errors reported by the object, and a get after release, do not fail the run; only their
    // printed lines show them.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The event comes before the call's own result because it is raised while Increment runs.
    // Fail's 1860 is 0x744, which returns as the low word of 0x800A0744.
    EXPECT_EQ(run.out, "created CorvaneTest.Counter\n"
                       "events on\n"
                       "set step\n"
                       "Step = 3\n"
                       "event Changed 6\n"
                       "Increment returned 6\n"
                       "Value = 6\n"
                       "Describe returned 7|1.5|true|two words\n"
                       "error 0x800A017F: Property is read-only\n"
                       "error 0x800A0744: Unrecognized Execute command: Q\n"
                       "error 0x80020005: Type mismatch\n"
                       "error 0x80020004: Parameter not found\n"
                       "error 0x80020006: Unknown name LoadFromFile\n"
                       "counter module unloaded\n"
                       "released\n"
                       "error: nothing created\n");
}

TEST_F(CorvaneTestContainerTest, TheLampShowsInItsWindowAsItsPropertiesSay)
{
    const std::string picture = dir.File("lamp.png");
    // 16711680 is 0xFF0000. The colour keeps red in its low byte and blue in its high one, so this
    // is pure blue. There is no release, so the module is still loaded when the script ends.
    const HostRun run = Container("create CorvaneTest.Lamp\n"
                                  "set BackColor 16711680\n"
                                  "call Toggle\n"
                                  "get Modified\n"
                                  "show\n"
                                  "screenshot " + picture + "\n"
                                  "bogus command\n");
    EXPECT_EQ(run.exitCode, 1) << "a line that is no command fails the run";
    EXPECT_EQ(run.out, "created CorvaneTest.Lamp\n"
                       "set BackColor\n"
                       "Toggle returned True\n"
                       "Modified = True\n"
                       "shown\n"
                       "saved " + picture + "\n"
                       "error: unknown command bogus\n"
                       // A module with controls stays mapped until the process ends.
                       "lamp module unloaded\n");
    QImage image(QString::fromStdString(picture));
    // A null image means the file is missing or unreadable, and the pixel checks below would then
    // say nothing about the lamp.
    ASSERT_FALSE(image.isNull());
    // The control sits at (20, 20) with 360 x 260 pixels: blue around a lit lamp.
    EXPECT_EQ(image.pixelColor(30, 30), QColor(0, 0, 255));
    // The control's centre: 20 + 360 / 2 = 200 and 20 + 260 / 2 = 150.
    EXPECT_EQ(image.pixelColor(200, 150), QColor(255, 255, 0));
}

} // namespace
