// corvane-testcontainer holding an embedded drawing of the drawing server's module
// ("CorvaneDraw.Drawing"): inserted from a drawing file, its picture shown, its stream kept
// in the container's storage file and read back, and the open verb starting the server
// program on that file, whose updates the container reads back, and the container's
// close reaching that program with its option (a stale request left unread). The program is replaced
// by a script standing in for it where the test needs to see what it was started with.
// The lines docs/embedding.md shows run as the page shows them.
#include "HostProcess.h"
#include "RegistryText.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CorvaneTestContainerEmbeddingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_DRAWING_MODULE})
            ASSERT_EQ(RunHost(CORVANE_REGSVR, {module}, Registry()).exitCode, 0) << module;
        ASSERT_TRUE(std::filesystem::is_regular_file(kFourWay));
        ASSERT_TRUE(std::filesystem::is_regular_file(kTee));
    }

    HostRun Container(const std::string& script)
    {
        return RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    }
    // The extent a line of the container's output ends with ("... W x H").
    static std::string ExtentOf(const std::string& out, const std::string& start)
    {
        const std::regex line(start + " ([0-9]+ x [0-9]+)");
        std::smatch found;
        return std::regex_search(out, found, line) ? found[1].str() : std::string();
    }
    // The registry names this program as the class's server.
    void UseServerProgram(const std::string& program)
    {
        std::string text = ReadRegistryText(Registry());
        text = std::regex_replace(text, std::regex("LocalServer=[^\n]*"), "LocalServer=" + program);
        std::ofstream(Registry(), std::ios::binary) << text;
    }

    // The server program's stand-in: it counts its starts, says what it was started with,
    // updates the container's file as the program's File > Update does (a new file over
    // the old, here the tee), then runs the lines given.
    void UseStandIn(const std::string& then = {})
    {
        const std::string server = dir.File("server.sh");
        std::ofstream(server) << "#!/bin/sh\n"
                                 "echo started >> '" << starts << "'\n"
                                 "printf '%s\\n' \"$@\" > '" << arguments << ".part' && mv '" << arguments << ".part' '"
                              << arguments << "'\n"
                                 "cp '" << kTee << "' \"$3.new\" && mv \"$3.new\" \"$3\"\n"
                              << then;
        std::filesystem::permissions(server, std::filesystem::perms::owner_all);
        UseServerProgram(server);
    }

    std::string Registry() const { return dir.File("registry.ini"); }

    // These cases are of the storage-file mode: the container reaches no session bus.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};

    const std::string kFourWay = CORVANE_TEMPLATES "/fourway.qvd";
    const std::string kTee = CORVANE_TEMPLATES "/tee.qvd";
    TempDir dir;
    const std::string starts = dir.File("starts.txt");
    const std::string arguments = dir.File("arguments.txt");
};

TEST_F(CorvaneTestContainerEmbeddingTest, TheModuleRegistersTheDrawingWithTheProgramAsItsServer)
{
    const std::string text = ReadRegistryText(Registry());
    const std::string folder = std::filesystem::path(CORVANE_DRAWING_MODULE).parent_path().string();
    EXPECT_NE(text.find("[CLSID {3E85F675-6ABF-11D2-809F-000000000000}]\n"
                        "Library=" + std::string(CORVANE_DRAWING_MODULE) + "\n"
                        "LocalServer=" + folder + "/corvane\n"
                        "ProgID=CorvaneDraw.Drawing\n"
                        "TypeName=Corvane Drawing\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("[ProgID CorvaneDraw.Drawing]\nCLSID={3E85F675-6ABF-11D2-809F-000000000000}\n"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/corvane"));
}

TEST_F(CorvaneTestContainerEmbeddingTest, AnInsertedDrawingIsShownStoredAndReadBack)
{
    const std::string storage = dir.File("storage.qvd");
    std::filesystem::create_directories(CORVANE_SCREENSHOT_DIR);
    const std::string picture = CORVANE_SCREENSHOT_DIR "/embedded-drawing-in-container.png";
    const HostRun run = Container("insert CorvaneDraw.Drawing " + kFourWay + " " + storage + "\n"
                                  "show\n"
                                  "screenshot " + picture + "\n"
                                  "save\n"
                                  "release\n"
                                  "extent\n"
                                  "load CorvaneDraw.Drawing " + storage + "\n"
                                  "extent\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string extent = ExtentOf(run.out, "inserted CorvaneDraw.Drawing");
    ASSERT_FALSE(extent.empty()) << run.out << run.err;
    EXPECT_EQ(run.out, "inserted CorvaneDraw.Drawing " + extent + "\n"
                       "shown\n"
                       "saved " + picture + "\n"
                       "saved " + storage + "\n"
                       "released\n"
                       "error: nothing inserted\n"
                       "loaded CorvaneDraw.Drawing " + extent + "\n"
                       "extent " + extent + "\n");
    // The picture keeps within the "Server" print rectangle (6 in x 6 in by default).
    int width = 0, height = 0;
    ASSERT_EQ(std::sscanf(extent.c_str(), "%d x %d", &width, &height), 2);
    EXPECT_TRUE((width == 15240 && height <= 15240) || (height == 15240 && width <= 15240)) << extent;
    // The storage holds the drawing file as the server writes it: the template's bytes.
    EXPECT_EQ(Bytes(storage), Bytes(kFourWay));

    // The picture is drawn in the frame at (20, 20) - (380, 280): the four-way
    // intersection's streets on white.
    QImage image(QString::fromStdString(picture));
    ASSERT_FALSE(image.isNull());
    int dark = 0, white = 0;
    for (int y = 22; y < 278; ++y) {
        for (int x = 22; x < 378; ++x) {
            const int gray = qGray(image.pixel(x, y));
            if (gray < 160)
                ++dark;
            else if (gray > 240)
                ++white;
        }
    }
    EXPECT_GT(dark, 1000) << "the streets are drawn";
    EXPECT_GT(white, 30000);
    // A square picture centred in the frame: the window's own background beside it.
    EXPECT_LT(qGray(image.pixel(40, 150)), 250);
    EXPECT_EQ(qGray(image.pixel(100, 60)), 255);
    EXPECT_EQ(qGray(image.pixel(300, 240)), 255);
}

TEST_F(CorvaneTestContainerEmbeddingTest, TheOpenVerbStartsTheServerProgramWhoseUpdateIsReadBack)
{
    // The stand-in stays open until the container's close request comes (at most 30 s),
    // which it takes (keeping what it asked) and answers as done, in a file of the user's.
    const std::string closed = dir.File("closed.txt");
    UseStandIn("i=0; while [ ! -e \"$3.close\" ] && [ $i -lt 300 ]; do sleep 0.1; i=$((i+1)); done\n"
               "cat \"$3.close\" > '" + closed + "'; rm -f \"$3.close\"\n"
               "(umask 077; printf '00000000\\n' > \"$3.close-answer\")\n");

    const std::string storage = dir.File("item store.qvd");
    // A request a program before left unread closes nothing.
    std::ofstream(storage + ".close") << "1";
    const HostRun run = Container("insert CorvaneDraw.Drawing " + kFourWay + " \"" + storage + "\"\n"
                                  "verb 0\n"
                                  "waitupdate 60\n"
                                  "extent\n"
                                  "verb -1\n"
                                  "verb -7\n"
                                  "release\n"
                                  "load CorvaneDraw.Drawing \"" + storage + "\"\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string before = ExtentOf(run.out, "inserted CorvaneDraw.Drawing");
    const std::string after = ExtentOf(run.out, "updated");
    ASSERT_FALSE(before.empty()) << run.out;
    ASSERT_FALSE(after.empty()) << run.out << run.err;
    EXPECT_NE(before, after) << "the tee is shaped unlike the four-way intersection";
    // The release waits until the request is answered; the program's end may be heard
    // before the release is done, or not.
    const std::string opened = "inserted CorvaneDraw.Drawing " + before + "\n"
                               "object opened\n"
                               "verb 0 done\n"
                               "updated " + after + "\n"
                               "extent " + after + "\n"
                               "verb -1 done\n"
                               "verb -7 not known\n";
    const std::string released = "released\nloaded CorvaneDraw.Drawing " + after + "\n";
    EXPECT_TRUE(run.out == opened + released || run.out == opened + "object closed\n" + released) << run.out;
    // Released without a Close: the program was asked to close as by a Close that saves,
    // by this container's process; nothing is left beside the storage.
    EXPECT_TRUE(std::regex_match(Bytes(closed), std::regex("0 [0-9]+\n"))) << Bytes(closed);
    EXPECT_FALSE(std::filesystem::exists(storage + ".close"));
    EXPECT_FALSE(std::filesystem::exists(storage + ".close-answer"));
    // The container's process comes last, for the program to watch.
    const std::string expected = "-Embedding\n-Item\n" + storage + "\n-Container\nCorvane Test Container\n";
    const std::string given = Bytes(arguments);
    EXPECT_EQ(given.substr(0, expected.size()), expected);
    EXPECT_TRUE(std::regex_match(given.substr(std::min(given.size(), expected.size())),
                                 std::regex("-ContainerProcess\n[1-9][0-9]*\n")))
        << given;
    EXPECT_EQ(Bytes(storage), Bytes(kTee));
    // Show while the program still has the drawing open starts no second one.
    EXPECT_EQ(Bytes(starts), "started\n");
}

TEST_F(CorvaneTestContainerEmbeddingTest, TheContainerHearsWhenTheServerProgramHasEnded)
{
    // The stand-in ends at once; a second activation after it has ended starts it again.
    UseStandIn();
    const std::string storage = dir.File("storage.qvd");
    const HostRun run = Container("insert CorvaneDraw.Drawing " + kFourWay + " " + storage + "\n"
                                  "verb 0\n"
                                  "waitupdate 60\n"
                                  "waitclose 60\n"
                                  "verb -2\n"
                                  "waitclose 60\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string before = ExtentOf(run.out, "inserted CorvaneDraw.Drawing");
    const std::string after = ExtentOf(run.out, "updated");
    ASSERT_FALSE(after.empty()) << run.out << run.err;
    // The end may be heard before the update is read: both orders are right.
    const std::string opened = "inserted CorvaneDraw.Drawing " + before + "\nobject opened\nverb 0 done\n";
    const std::string again = "object opened\nverb -2 done\nobject closed\n";
    EXPECT_TRUE(run.out == opened + "updated " + after + "\nobject closed\n" + again ||
                run.out == opened + "object closed\nupdated " + after + "\n" + again)
        << run.out;
    EXPECT_EQ(Bytes(starts), "started\nstarted\n");
}

TEST_F(CorvaneTestContainerEmbeddingTest, AServerProgramThatIsMissingFailsTheVerb)
{
    UseServerProgram(dir.File("no-such-program"));
    const std::string storage = dir.File("storage.qvd");
    const HostRun run = Container("insert CorvaneDraw.Drawing " + kFourWay + " " + storage + "\n"
                                  "verb -1\n"
                                  "insert CorvaneDraw.Drawing " + dir.File("missing.qvd") + " " + storage + "\n"
                                  "verb 0\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string extent = ExtentOf(run.out, "inserted CorvaneDraw.Drawing");
    EXPECT_EQ(run.out, "inserted CorvaneDraw.Drawing " + extent + "\n"
                       "error 0x80080005: The server program could not be started\n"
                       "error 0x80070057: The parameter is incorrect\n"
                       "error: nothing inserted\n");
}

// The container's lines of the embedding reference, in the folder of the drawing they name.
TEST_F(CorvaneTestContainerEmbeddingTest, TheLinesTheEmbeddingPageShowsRunAsShown)
{
    const std::string page = Bytes(CORVANE_SOURCE_DIR "/docs/embedding.md");
    const std::size_t section = page.find("\n## From the test container\n");
    ASSERT_NE(section, std::string::npos);
    const std::size_t start = page.find("```text\n", section);
    const std::size_t end = page.find("```\n", start + 8);
    ASSERT_NE(end, std::string::npos);
    const std::string lines = page.substr(start + 8, end - start - 8);
    ASSERT_EQ(lines.rfind("insert CorvaneDraw.Drawing scene.qvd report-item.qvd\n", 0), 0u) << lines;

    UseStandIn();
    const std::string folder = dir.File("report");
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(kFourWay, folder + "/scene.qvd");
    const HostRun run = RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(lines), folder);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::string before = ExtentOf(run.out, "inserted CorvaneDraw.Drawing");
    const std::string after = ExtentOf(run.out, "updated");
    ASSERT_FALSE(after.empty()) << run.out << run.err;
    EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("verb 0 done\n"), std::string::npos) << run.out;
    // The program's update reached the container's file.
    EXPECT_EQ(Bytes(folder + "/report-item.qvd"), Bytes(kTee));
}

} // namespace
