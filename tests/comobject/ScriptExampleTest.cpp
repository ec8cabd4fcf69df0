// The README's scripting example as a user runs it: the modules registered, the example
// run by corvane-script in the folder of a drawing, the picture it exports read back, its
// print reported (this machine's hosts see no printer; the print test with a real queue
// runs it too); and the README shows the example file as it is.
#include "HostProcess.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace {

const char kExample[] = CORVANE_SOURCE_DIR "/tools/corvane-script/examples/export-and-print.js";

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ScriptExampleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        std::filesystem::create_directories(dir.File("scenes"));
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVD2CO_MODULE}) {
            const HostRun run = RunHost(CORVANE_REGSVR, {module}, Registry());
            ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
        }
    }
    std::string Registry() const { return dir.File("registry.ini"); }

    TempDir dir;
    ScopedEnv system{"CORVANE_SYSTEM_DIR", dir.File("system")};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    ScopedEnv cache{"XDG_CACHE_HOME", dir.File("cache")};
    ScopedEnv cups{"CUPS_SERVER", dir.File("no-cups.sock")};
};

TEST_F(ScriptExampleTest, TheExampleOpensExportsAndPrintsADrawing)
{
    // A drawing to open: the scene of the DXF corpus, stored by the automation object.
    const std::string make = dir.File("make.js");
    std::ofstream(make) << "var o = new ActiveXObject(\"QVD2CO.QVD\");\n"
                           "o.ImportFromFile(\"" CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf\");\n"
                           "o.StoreToFile(\"" << dir.File("scenes/scene.qvd") << "\");\n";
    const HostRun made = RunHost(CORVANE_SCRIPT, {QString::fromStdString(make)}, Registry());
    ASSERT_EQ(made.exitCode, 0) << made.err;

    const HostRun run = RunHost(CORVANE_SCRIPT, {kExample}, Registry(), {}, dir.File("scenes"));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::regex expected("Opened scene\\.qvd: [1-9][0-9]*\\.[0-9] ft by [1-9][0-9]*\\.[0-9] ft\n"
                              "Exported scene\\.png\n"
                              "Not printed: Printer cannot be accessed\n");
    EXPECT_TRUE(std::regex_match(run.out, expected)) << run.out;

    // 6 in by 4 in at 150 pixels per inch, the drawing dark on white inside the margin.
    const QImage picture(QString::fromStdString(dir.File("scenes/scene.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QSize(900, 600));
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                ++dark;
    EXPECT_GT(dark, 500);
    EXPECT_EQ(qGray(picture.pixel(2, 2)), 255) << "the margin stays white";

    // A second run would overwrite the picture: the export refuses, the script ends.
    const HostRun again = RunHost(CORVANE_SCRIPT, {kExample}, Registry(), {}, dir.File("scenes"));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_NE(again.err.find("ExportToFile: File already exists"), std::string::npos) << again.err;
}

TEST_F(ScriptExampleTest, TheReadmeShowsTheExampleAsItIs)
{
    const std::string readme = ReadText(CORVANE_SOURCE_DIR "/README.md");
    const std::size_t start = readme.find("```js\n");
    ASSERT_NE(start, std::string::npos);
    const std::size_t end = readme.find("```\n", start + 6);
    ASSERT_NE(end, std::string::npos);
    const std::string shown = readme.substr(start + 6, end - start - 6);
    const std::string example = ReadText(kExample);
    // The README leaves out the file's opening comment.
    const std::size_t body = example.find("var drawing");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(shown, example.substr(body));
    EXPECT_NE(readme.find("examples/export-and-print.js"), std::string::npos);
}

} // namespace
