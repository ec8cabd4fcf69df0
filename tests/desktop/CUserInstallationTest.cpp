// What the set-up installs for a user, and `corvane /Unregister` taking it away again: the
// installation script and the built program run against a private home, whose registry
// also holds a class of another program that must stay.
#include "ScopedEnv.h"
#include "TempDir.h"
#include "desktop/CDrawingServerModule.h"
#include "desktop/CUserInstallation.h"
#include "platform/com/CRegistry.h"
#include <QProcess>
#include <QProcessEnvironment>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// Class id of the foreign registration, put in the registry before the script runs and looked up
// again after each unregistering.
const char* const kOtherClass = "{0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9}";

// Gives true only if the program starts within 10 seconds, ends within two minutes, does not crash
// and returns 0. The output is filled in on failure too, so that the caller can print it.
bool RunInHome(const QString& program, const QStringList& arguments, const TempDir& home, QString& output)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The same share folder and registry file that the test sets for its own process, so that both
    // processes work on the same files.
    environment.insert("HOME", QString::fromStdString(home.Path()));
    environment.insert("XDG_DATA_HOME", QString::fromStdString(home.File("share")));
    environment.insert("CORVANE_REGISTRY", QString::fromStdString(home.File("registry.ini")));
    // No display: unregistering needs none.
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("QT_QPA_PLATFORM");
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // A program that cannot be started fails here at once, without the two-minute wait.
    const bool finished = process.waitForStarted(10000) && process.waitForFinished(120000);
    output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

TEST(CUserInstallation, UnregisterRemovesWhatTheSetUpInstalledAndNothingElse)
{
    // Declared before the two environment guards, so the folder is destroyed after them.
    TempDir home;
    ScopedEnv data("XDG_DATA_HOME", home.File("share"));
    ScopedEnv registry("CORVANE_REGISTRY", home.File("registry.ini"));
    // Stops the test before anything is written if the data folder does not follow the variable.
    ASSERT_EQ(CUserInstallation::DataFolder(), home.File("share"));

    // Someone else's class and desktop entry beside ours.
    RegistryClass other;
    other.clsid = GUID::FromText(kOtherClass);
    other.library = "/opt/other/libother.so";
    other.progId = "Other.Thing";
    ASSERT_EQ(CRegistry::RegisterClass(other), S_OK);
    std::filesystem::create_directories(home.File("share/applications"));
    // The temporary stream closes at the end of the statement, so the entry is on disk before the
    // script runs.
    std::ofstream(home.File("share/applications/other.desktop")) << "[Desktop Entry]\nName=Other\n";

    QString output;
    ASSERT_TRUE(RunInHome(CORVANE_SOURCE_DIR "/scripts/install-desktop-entry", {CORVANE_PROGRAM, CORVANE_REGSVR}, home, output))
        << output.toStdString();
    for (const std::string& path : CUserInstallation::InstalledFiles())
        EXPECT_TRUE(std::filesystem::is_regular_file(path)) << path;
    const auto server = CRegistry::FindClass(GUID::FromText(CDrawingServerModule::kClsid));
    ASSERT_TRUE(server.has_value());
    // Only the file name is compared; the folder is left open.
    EXPECT_EQ(std::filesystem::path(server->library).filename(), "libqvdrawsrv.so");

    // Nothing is installed again between the passes: the second spelling meets a home already
    // cleared and must still exit with 0.
    for (const char* spelling : {"/Unregister", "-unregister"}) {
        SCOPED_TRACE(spelling);
        ASSERT_TRUE(RunInHome(CORVANE_PROGRAM, {spelling}, home, output)) << output.toStdString();
        for (const std::string& path : CUserInstallation::InstalledFiles())
            EXPECT_FALSE(std::filesystem::exists(path)) << path;
        EXPECT_FALSE(CRegistry::FindClass(GUID::FromText(CDrawingServerModule::kClsid)).has_value());
        EXPECT_FALSE(CRegistry::FindProgId(CDrawingServerModule::kProgId).has_value());
        // What was not ours stays.
        EXPECT_TRUE(CRegistry::FindClass(other.clsid).has_value());
        EXPECT_TRUE(std::filesystem::is_regular_file(home.File("share/applications/other.desktop")));
    }
}
