// corvane-testcontainer holding embedded drawings served over a session bus of the test's
// own by the real program (offscreen): two containers, one after the other, reach the one
// program the first one's open verb started; showing the open drawing again opens nothing
// new; the program's end gives the container an error while it keeps its stored drawing.
#include "HostProcess.h"
#include "ScopedEnv.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

namespace {

const QString kDrawingBusName = QStringLiteral("org.corvane.Class.C3E85F6756ABF11D2809F000000000000");

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint ProgramProcess()
{
    const QDBusReply<uint> pid = QDBusConnection::sessionBus().interface()->servicePid(kDrawingBusName);
    return pid.isValid() ? pid.value() : 0;
}

class CorvaneTestContainerLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qgetenv("DBUS_SESSION_BUS_ADDRESS").isEmpty()) << "run under dbus-run-session";
        for (const char* module : {CORVANE_COM_LIBRARY, CORVANE_DRAWING_MODULE})
            ASSERT_EQ(RunHost(CORVANE_REGSVR, {module}, Registry()).exitCode, 0) << module;
    }
    void TearDown() override
    {
        if (const uint pid = ProgramProcess())
            kill(static_cast<pid_t>(pid), SIGKILL);
        const QDeadlineTimer deadline(20000);
        while (ProgramProcess() && !deadline.hasExpired())
            QThread::msleep(20);
    }
    HostRun Container(const std::string& script)
    {
        return RunHost(CORVANE_TESTCONTAINER, {}, Registry(), QByteArray::fromStdString(script));
    }
    std::string Registry() const { return dir.File("registry.ini"); }

    const std::string kFourWay = CORVANE_TEMPLATES "/fourway.qvd";
    TempDir dir;
    // The program started for the containers keeps its settings here.
    ScopedEnv system{"CORVANE_SYSTEM_DIR", dir.Path()};
    ScopedEnv config{"XDG_CONFIG_HOME", dir.File("config")};
    ScopedEnv data{"XDG_DATA_HOME", dir.File("data")};
    ScopedEnv cache{"XDG_CACHE_HOME", dir.File("cache")};
};

TEST_F(CorvaneTestContainerLinkTest, ContainersReachOneProgramAndHearItsEnd)
{
    const std::string first = dir.File("first store.qvd");
    const HostRun opened = Container("name First\ninsert CorvaneDraw.Drawing " + kFourWay + " \"" + first +
                                     "\"\nverb 0\nverb -1\nextent\nrelease\n");
    EXPECT_EQ(opened.exitCode, 0) << opened.err;
    const std::regex extent("inserted CorvaneDraw.Drawing ([0-9]+ x [0-9]+)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(opened.out, found, extent)) << opened.out;
    EXPECT_EQ(opened.out, "named First\ninserted CorvaneDraw.Drawing " + found[1].str() +
                              "\nobject opened\nverb 0 done\nverb -1 done\nextent " + found[1].str() + "\nreleased\n");
    const uint program = ProgramProcess();
    ASSERT_GT(program, 0u) << "the program serves on";

    // A second container finds the same program; killed, the program leaves the container
    // its drawing and an error.
    const std::string second = dir.File("second.qvd");
    QProcess container;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("CORVANE_REGISTRY", QString::fromStdString(Registry()));
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    container.setProcessEnvironment(environment);
    container.start(CORVANE_TESTCONTAINER, {});
    ASSERT_TRUE(container.waitForStarted(10000));
    container.write(QByteArray::fromStdString("name Second\ninsert CorvaneDraw.Drawing " + kFourWay + " " + second +
                                              "\nverb 0\n"));
    QByteArray out;
    const QDeadlineTimer deadline(60000);
    while (!out.contains("verb 0 done") && !deadline.hasExpired() && container.state() == QProcess::Running) {
        container.waitForReadyRead(100);
        out += container.readAllStandardOutput();
    }
    ASSERT_TRUE(out.contains("verb 0 done")) << out.toStdString();
    EXPECT_EQ(ProgramProcess(), program);
    kill(static_cast<pid_t>(program), SIGKILL);
    container.write("waitclose 60\nextent\nsave\n");
    container.closeWriteChannel();
    ASSERT_TRUE(container.waitForFinished(60000));
    out += container.readAllStandardOutput();
    EXPECT_EQ(container.exitCode(), 0) << container.readAllStandardError().toStdString();
    EXPECT_EQ(out.toStdString(), "named Second\ninserted CorvaneDraw.Drawing " + found[1].str() +
                                     "\nobject opened\nverb 0 done\nobject closed\n"
                                     "error 0x80010108: The server program has ended\n"
                                     "extent " + found[1].str() + "\nsaved " + second + "\n");
    EXPECT_EQ(FileBytes(second), FileBytes(kFourWay));
}

} // namespace
