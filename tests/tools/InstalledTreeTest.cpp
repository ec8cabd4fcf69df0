// The delivery as `cmake --install` lays it out, used the way an integrator does: installed
// into a scratch prefix and copied elsewhere, every module registered from the copy, the
// example script and a web page's script run with the copy's own hosts and nothing of the
// build tree. The copy finds its content beside its modules, and neither tree is written
// to. A module copied without its content tells its host so.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

std::string InstalledText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every entry below the folder with its size and modification time: what a write changes.
std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> TreeSnapshot(const fs::path& folder)
{
    std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            entries[entry.path().string()] = {0, fs::file_time_type()};
        else
            entries[entry.path().string()] = {entry.is_regular_file() ? entry.file_size() : 0, entry.last_write_time()};
    }
    return entries;
}

class InstalledTreeTest : public ::testing::Test, protected HostUserFolders
{
protected:
    // The modules find their system folder beside themselves.
    InstalledTreeTest() : HostUserFolders(false) {}
    std::string Registry() const { return dir.File("registry.ini"); }
    HostRun Run(const fs::path& program, const QStringList& arguments, const fs::path& folder = {})
    {
        return RunHost(program.c_str(), arguments, Registry(), {}, folder.string());
    }
};

TEST_F(InstalledTreeTest, ACopyOfTheInstalledTreeRegistersAndRunsScriptsOnItsOwn)
{
    const fs::path installed = dir.File("prefix");
    // Installing copies the whole delivery and writes its content: bounded, generously.
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(CORVANE_CMAKE, {QStringLiteral("--install"), QStringLiteral(CORVANE_BINARY_DIR), QStringLiteral("--prefix"),
                                  QString::fromStdString(installed.string())});
    ASSERT_TRUE(install.waitForFinished(600000)) << "installing did not end";
    ASSERT_EQ(install.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    // The layout docs/automation.md describes.
    const fs::path programs = installed / CORVANE_INSTALL_DIR;
    const char* const hosts[] = {"corvane", "corvane-regsvr", "corvane-script", "corvane-testcontainer"};
    for (const char* name : hosts) {
        EXPECT_TRUE(fs::is_regular_file(programs / name)) << name;
        EXPECT_TRUE(fs::is_symlink(installed / "bin" / name)) << name;
        EXPECT_TRUE(fs::equivalent(installed / "bin" / name, programs / name)) << name;
    }
    const char* const modules[] = {"libcorvanecom.so", "libqvdrawx.so", "libqvdrawix.so", "libqvd2co.so",
                                   "libqvdrawsrv.so"};
    for (const char* name : modules)
        EXPECT_TRUE(fs::is_regular_file(programs / name)) << name;
    for (const char* name : {"qvd2de.ini", "qvd2xs.ini", "qvd2xi.ini", "Template/US/blank.qvd", "streets.qvds"})
        EXPECT_TRUE(fs::is_regular_file(programs / "share" / name)) << name;
    const fs::path docs = installed / "share/doc/corvane";
    for (const char* name : {"README.md", "docs/automation.md", "tools/corvane-script/examples/export-and-print.js"})
        EXPECT_TRUE(fs::is_regular_file(docs / name)) << name;

    // Used from a copy: what it ships names neither tree nor the build it came from.
    const fs::path copy = dir.File("copy");
    fs::copy(installed, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    const auto installedBefore = TreeSnapshot(installed);
    for (const fs::path& folder : {copy / CORVANE_INSTALL_DIR / "share", copy / "share"}) {
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file())
                continue;
            const std::string text = InstalledText(entry.path());
            for (const std::string& tree : {installed.string(), copy.string(), std::string(CORVANE_BINARY_DIR)})
                EXPECT_EQ(text.find(tree), std::string::npos) << entry.path() << " names " << tree;
        }
    }
    const fs::path bin = copy / "bin";
    for (const char* name : modules) {
        const HostRun registered =
            Run(bin / "corvane-regsvr", {QString::fromStdString((copy / CORVANE_INSTALL_DIR / name).string())});
        ASSERT_EQ(registered.exitCode, 0) << name << ": " << registered.err;
    }
    const std::string registry = InstalledText(Registry());
    EXPECT_NE(registry.find((copy / CORVANE_INSTALL_DIR / "libqvdrawx.so").string()), std::string::npos) << registry;
    EXPECT_EQ(registry.find(CORVANE_BINARY_DIR), std::string::npos) << registry;
    const auto copyBefore = TreeSnapshot(copy);

    // The example, in the folder of a drawing the automation object made there.
    const fs::path scenes = dir.File("scenes");
    fs::create_directories(scenes);
    std::ofstream(scenes / "make.js") << "var o = new ActiveXObject(\"QVD2CO.QVD\");\n"
                                         "o.ImportFromFile(\"" CORVANE_SOURCE_DIR "/tests/fuzz/corpus/dxf/scene.dxf\");\n"
                                         "o.StoreToFile(\"scene.qvd\");\n";
    const HostRun made = Run(bin / "corvane-script", {QStringLiteral("make.js")}, scenes);
    ASSERT_EQ(made.exitCode, 0) << made.err;
    const HostRun example =
        Run(bin / "corvane-script",
            {QString::fromStdString((copy / "share/doc/corvane/tools/corvane-script/examples/export-and-print.js").string())}, scenes);
    // No print server here: the example exports, then says the print stopped and fails.
    EXPECT_EQ(example.exitCode, 1) << example.err;
    EXPECT_EQ(example.out.rfind("Opened scene.qvd: ", 0), 0u) << example.out;
    EXPECT_NE(example.out.find("\nExported scene.png\nStopped: Printer cannot be accessed\n"), std::string::npos)
        << example.out;
    EXPECT_EQ(QImage(QString::fromStdString((scenes / "scene.png").string())).size(), QSize(900, 600));

    // A web page's script: the internet edition it may make, the automation object it may not.
    std::ofstream(scenes / "page.js") << R"JS(
var c = new ActiveXObject("QVDRAWIX.QvdrawIXCtrl.1");
var empty = c.IsDrawingEmpty;
var text = c.StoreToString();
c.LoadFromString(text);
console.log("page", empty, text.length > 0, c.IsDrawingEmpty);
try { new ActiveXObject("QVD2CO.QVD"); } catch (e) { console.log("refused", (e.number >>> 0).toString(16)); }
)JS";
    const HostRun page = Run(bin / "corvane-script", {QStringLiteral("--page"), QStringLiteral("page.js")}, scenes);
    EXPECT_EQ(page.exitCode, 0) << page.err;
    EXPECT_EQ(page.out, "page true true true\nrefused 80070005\n") << page.err;

    EXPECT_EQ(TreeSnapshot(installed), installedBefore) << "the installed tree was written to";
    EXPECT_EQ(TreeSnapshot(copy), copyBefore) << "the copy was written to";
}

TEST_F(InstalledTreeTest, AModuleCopiedWithoutItsContentTellsItsHost)
{
    const fs::path bare = dir.File("bare");
    fs::create_directories(bare);
    fs::copy_file(CORVANE_QVDRAWX_MODULE, bare / "libqvdrawx.so");
    for (const fs::path& module : {fs::path(CORVANE_COM_LIBRARY), bare / "libqvdrawx.so"}) {
        const HostRun registered = Run(CORVANE_REGSVR, {QString::fromStdString(module.string())});
        ASSERT_EQ(registered.exitCode, 0) << module << ": " << registered.err;
    }
    std::ofstream(dir.File("host.js")) << "new ActiveXObject(\"QVDRAWX.QvdrawXCtrl.1\");\n";
    const HostRun run = Run(CORVANE_SCRIPT, {QString::fromStdString(dir.File("host.js"))});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("host.js:1: Error: Automation server can't create object: QVDRAWX.QvdrawXCtrl.1 (The "
                           "module's content was not found (the share folder beside it)) (0x80070003)"),
              std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find((bare / "share/qvd2xs.ini").string() + " is missing"), std::string::npos) << run.err;
}

} // namespace
