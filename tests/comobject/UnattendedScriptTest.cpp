// A script has nobody at the screen: through corvane-script without a display, the
// automation object and the control (as a script and as a page) load the drawings whose
// scales once reached a zero divisor, export one and show the About box, and every call
// returns. A drawing refused says why to the script; no box waits, what a box would have
// said is on standard error, and no zero divisor is reported.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

class UnattendedScriptTest : public ::testing::Test, protected HostUserFolders
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVDRAWIX_MODULE,
                                   CORVANE_QVD2CO_MODULE}) {
            const HostRun run = RunHost(CORVANE_REGSVR, {module}, Registry());
            ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
        }
        // Two of the fuzz corpus's reproducers as drawing files: 12 logical units to an inch
        // of paper (a scale refused) and paper pixels of 1000 ft (one that opens, and once
        // reported a zero divisor at every paint).
        Unpack("scale-coarse-inch-of-12-units.bin", "refused.qvd");
        Unpack("scale-pixel-paper-feet-1000.bin", "opened.qvd");
    }

    void Unpack(const char* seed, const char* name)
    {
        std::ifstream in(std::string(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/document/") + seed, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty()) << seed;
        std::ofstream(dir.File(name), std::ios::binary).write(bytes.data() + 1, std::streamsize(bytes.size() - 1));
    }

    std::string Registry() const { return dir.File("registry.ini"); }

    // The script in a file of the test's folder, run without a display.
    HostRun Script(const std::string& source, bool page = false)
    {
        const std::string path = dir.File("script.js");
        std::ofstream(path) << source;
        QStringList arguments;
        if (page)
            arguments << QStringLiteral("--page");
        arguments << QString::fromStdString(path);
        return RunHost(CORVANE_SCRIPT, arguments, Registry(), {}, dir.Path(),
                       {QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    }

    // The load of each drawing and the export of the one that opens.
    std::string LoadAndExport(const char* progId, const char* picture) const
    {
        return std::string("var o = new ActiveXObject(\"") + progId + "\");\n" +
               "try { o.LoadFromFile(\"" + dir.File("refused.qvd") + "\"); console.log(\"loaded\"); }\n"
               "catch (e) { console.log(\"refused\", e.description.indexOf(\"refused.qvd\") >= 0); }\n"
               "o.LoadFromFile(\"" + dir.File("opened.qvd") + "\");\n"
               "o.ExportToFile(\"" + dir.File(picture) + "\", 24, 96, 3, 2, 0.1, \"\");\n"
               "console.log(\"exported\");\n";
    }
};

} // namespace

TEST_F(UnattendedScriptTest, TheAutomationObjectLoadsAndExportsAndNothingWaits)
{
    const HostRun run = Script(LoadAndExport("QVD2CO.QVD", "object.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "refused true\nexported\n");
    EXPECT_EQ(run.err.find("Divisor is 0"), std::string::npos) << run.err;
    const QImage picture(QString::fromStdString(dir.File("object.png")));
    EXPECT_EQ(picture.size(), QSize(288, 192));
}

// The control as a script's object: the same calls, then the About box, which says its
// title on standard error and returns.
TEST_F(UnattendedScriptTest, TheControlsAboutBoxSaysItsTextAndReturns)
{
    const HostRun run = Script(LoadAndExport("QVDRAWX.QvdrawXCtrl.1", "control.png") +
                               "o.AboutBox();\nconsole.log(\"about returned\");\n");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "refused true\nexported\nabout returned\n");
    EXPECT_NE(run.err.find("About"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find("Divisor is 0"), std::string::npos) << run.err;
}

// A page's script: the internet edition, which names no file, shows its About box alike.
TEST_F(UnattendedScriptTest, APagesAboutBoxReturns)
{
    const HostRun run = Script("var o = new ActiveXObject(\"QVDRAWIX.QvdrawIXCtrl.1\");\n"
                               "o.AboutBox();\nconsole.log(\"about returned\");\n",
                               true);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "about returned\n");
    EXPECT_NE(run.err.find("About"), std::string::npos) << run.err;
}
