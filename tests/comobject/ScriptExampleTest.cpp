// The scripting section of docs/automation.md as a user follows it: its run lines and its
// example, each as the page shows them, run twice in the folder of a drawing with the modules
// registered: the picture it exports read back, its print reported (this machine's hosts
// see no printer, so the example says it stopped and ends with a failing status; the print
// test with a real queue runs the example too); with the control not registered the
// example says why and fails. The example file is the one the page shows, and the
// section's build line builds what the section runs.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <regex>
#include <algorithm>
#include <set>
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

// The scripting section of the automation reference, up to the next section.
std::string ScriptingSection()
{
    const std::string readme = ReadText(CORVANE_SOURCE_DIR "/docs/automation.md");
    const std::size_t start = readme.find("\n## Scripting\n");
    if (start == std::string::npos)
        return {};
    const std::size_t end = readme.find("\n## ", start + 1);
    return readme.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

// The example's code block.
std::string ShownExample(const std::string& section)
{
    const std::size_t start = section.find("```js\n");
    const std::size_t end = section.find("```\n", start + 6);
    if (start == std::string::npos || end == std::string::npos)
        return {};
    return section.substr(start + 6, end - start - 6);
}

// The indented command lines that start with the given line, without their indent.
std::string CommandBlock(const std::string& section, const std::string& first)
{
    std::size_t at = section.find("\n    " + first);
    std::string block;
    while (at != std::string::npos && section.compare(at, 5, "\n    ") == 0) {
        const std::size_t end = section.find('\n', at + 1);
        block += section.substr(at + 5, end - at - 5) + "\n";
        at = end;
    }
    return block;
}

class ScriptExampleTest : public ::testing::Test, protected HostUserFolders
{
protected:
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
        std::filesystem::create_directories(dir.File("home/scenes"));
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVDRAWX_MODULE, CORVANE_QVD2CO_MODULE}) {
            const HostRun run = RunHost(CORVANE_REGSVR, {module}, Registry());
            ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
        }
    }
    std::string Registry() const { return dir.File("registry.ini"); }

};

TEST_F(ScriptExampleTest, TheReadmesRunLinesAndExampleRunAsWrittenAnyNumberOfTimes)
{
    // A drawing to open in ~/scenes: the scene of the DXF corpus, stored by the automation object.
    const std::string make = dir.File("make.js");
    std::ofstream(make) << "var o = new ActiveXObject(\"QVD2CO.QVD\");\n"
                           "o.ImportFromFile(\"" CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf\");\n"
                           "o.StoreToFile(\"" << dir.File("home/scenes/scene.qvd") << "\");\n";
    const HostRun made = RunHost(CORVANE_SCRIPT, {QString::fromStdString(make)}, Registry());
    ASSERT_EQ(made.exitCode, 0) << made.err;

    // A tree whose build-run holds this build's script host, and whose example is the one
    // the page shows.
    const std::string section = ScriptingSection();
    const std::string example = ShownExample(section);
    ASSERT_NE(example.find("ActiveXObject"), std::string::npos) << section;
    const std::string run = CommandBlock(section, "top=$PWD");
    ASSERT_NE(run.find("corvane-script"), std::string::npos) << section;
    const std::string top = dir.File("top");
    std::filesystem::create_directories(top + "/build-run/tools/corvane-script");
    std::filesystem::create_directories(top + "/tools/corvane-script/examples");
    const std::string host = top + "/build-run/tools/corvane-script/corvane-script";
    std::ofstream(host) << "#!/bin/sh\nexec '" CORVANE_SCRIPT "' \"$@\"\n";
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
    std::ofstream(top + "/tools/corvane-script/examples/export-and-print.js") << example;
    ScopedEnv home("HOME", dir.File("home"));

    const std::regex expected("Opened scene\\.qvd: [1-9][0-9]*\\.[0-9] ft by [1-9][0-9]*\\.[0-9] ft\n"
                              "Exported scene\\.png\n"
                              "Stopped: Printer cannot be accessed\n");
    for (int time = 1; time <= 2; ++time) {
        SCOPED_TRACE("run " + std::to_string(time));
        const HostRun ran = RunHost("/bin/sh", {QStringLiteral("-c"), QString::fromStdString(run)}, Registry(), {}, top);
        // The print failed: the script says so and its caller sees it.
        EXPECT_EQ(ran.exitCode, 1) << ran.err;
        EXPECT_NE(ran.err.find("Printer cannot be accessed"), std::string::npos) << ran.err;
        EXPECT_TRUE(std::regex_match(ran.out, expected)) << ran.out;

        // 6 in by 4 in at 150 pixels per inch, the drawing dark on white inside the margin.
        const QImage picture(QString::fromStdString(dir.File("home/scenes/scene.png")));
        ASSERT_FALSE(picture.isNull());
        EXPECT_EQ(picture.size(), QSize(900, 600));
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qGray(picture.pixel(x, y)) < 128)
                    ++dark;
        EXPECT_GT(dark, 500);
        EXPECT_EQ(qGray(picture.pixel(2, 2)), 255) << "the margin stays white";
    }

    // The example alone beside its earlier picture: the export refuses inside the try, and
    // the script says so and fails.
    const HostRun again = RunHost(CORVANE_SCRIPT, {kExample}, Registry(), {}, dir.File("home/scenes"));
    EXPECT_EQ(again.exitCode, 1) << again.err;
    EXPECT_TRUE(std::regex_match(again.out, std::regex("Opened scene\\.qvd: .*\n"
                                                       "Stopped: ExportToFile: File already exists\n")))
        << again.out;
}

TEST_F(ScriptExampleTest, WithoutTheControlTheExampleSaysWhyAndFails)
{
    // The automation object is registered, the control it hosts is not.
    const std::string bare = dir.File("bare-registry.ini");
    for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_QVD2CO_MODULE}) {
        const HostRun run = RunHost(CORVANE_REGSVR, {module}, bare);
        ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
    }
    std::filesystem::copy_file(CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf", dir.File("home/scenes/scene.qvd"));
    const HostRun ran = RunHost(CORVANE_SCRIPT, {kExample}, bare, {}, dir.File("home/scenes"));
    EXPECT_EQ(ran.exitCode, 1) << ran.err;
    EXPECT_EQ(ran.out, "Stopped: The drawing control {FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52} cannot be created: "
                       "Class not registered\n");
    EXPECT_FALSE(std::filesystem::exists(dir.File("home/scenes/scene.png")));
}

TEST_F(ScriptExampleTest, TheReferenceShowsTheExampleAsItIs)
{
    const std::string section = ScriptingSection();
    const std::string example = ReadText(kExample);
    // The page leaves out the file's opening comment.
    const std::size_t body = example.find("var drawing");
    ASSERT_NE(body, std::string::npos);
    EXPECT_EQ(ShownExample(section), example.substr(body));
    EXPECT_NE(section.find("(../tools/corvane-script/examples/export-and-print.js)"), std::string::npos);
    EXPECT_NE(ReadText(CORVANE_SOURCE_DIR "/README.md").find("(docs/automation.md)"), std::string::npos);
}

// Every program and module the section runs or registers from build-run is one its build
// line builds, the line names nothing else, and build-run is set up as `make run` sets it up.
TEST_F(ScriptExampleTest, TheBuildLineBuildsWhatTheSectionRuns)
{
    struct Target
    {
        const char* name;
        std::string file; // its path in the build folder
    };
    const std::string binary = CORVANE_BINARY_DIR "/";
    const auto inBuild = [&binary](const std::string& path) {
        return path.rfind(binary, 0) == 0 ? path.substr(binary.size()) : path;
    };
    const Target targets[] = {
        {"corvane-regsvr", inBuild(CORVANE_REGSVR)},         {"corvane-script", inBuild(CORVANE_SCRIPT)},
        {"corvane-testcontainer", inBuild(CORVANE_TESTCONTAINER)}, {"corvane_com", inBuild(CORVANE_COM_LIBRARY)},
        {"qvdrawx", inBuild(CORVANE_QVDRAWX_MODULE)},        {"qvdrawix", inBuild(CORVANE_QVDRAWIX_MODULE)},
        {"qvd2co", inBuild(CORVANE_QVD2CO_MODULE)},          {"qvdrawsrv", inBuild(CORVANE_DRAWING_MODULE)},
        {"corvane", inBuild(CORVANE_PROGRAM)},
    };
    const std::string section = ScriptingSection();
    const std::string block = CommandBlock(section, "cmake --build build-run");
    const std::string build = block.substr(0, block.find('\n'));
    ASSERT_NE(build.find("--target "), std::string::npos) << section;
    const std::string targetList = build.substr(build.find("--target ") + 9);
    std::istringstream words(targetList);
    std::set<std::string> named;
    for (std::string word; words >> word;)
        named.insert(word);
    for (const std::string& word : named) {
        const bool known = std::any_of(std::begin(targets), std::end(targets),
                                       [&word](const Target& target) { return word == target.name; });
        EXPECT_TRUE(known) << word << " is no target the section needs";
    }
    // Every path under build-run the section uses.
    const std::regex path("build-run/([A-Za-z0-9_./-]+)");
    int paths = 0;
    for (std::sregex_iterator it(section.begin(), section.end(), path), end; it != end; ++it) {
        const std::string file = (*it)[1];
        if (file.empty() || file.back() == '/')
            continue;
        ++paths;
        const Target* made = nullptr;
        for (const Target& target : targets)
            if (target.file == file)
                made = &target;
        ASSERT_NE(made, nullptr) << "build-run/" << file << " is made by no target of the table";
        EXPECT_EQ(named.count(made->name), 1u) << made->name << " is not built by the section's build line";
    }
    EXPECT_GE(paths, 6);
    // The hosts and modules the section speaks of besides those it runs.
    for (const char* name : {"corvane-testcontainer", "qvdrawsrv"})
        EXPECT_EQ(named.count(name), 1u) << name;

    const std::string configure = CommandBlock(section, "cmake -S . -B build-run");
    ASSERT_FALSE(configure.empty()) << section;
    std::string asMake = configure.substr(0, configure.find('\n'));
    asMake.replace(asMake.find("build-run"), 9, "$(RUN_BUILD)");
    const std::string makefile = ReadText(CORVANE_SOURCE_DIR "/Makefile");
    EXPECT_NE(makefile.find("\t@" + asMake + " >/dev/null"), std::string::npos) << asMake;
}

} // namespace
