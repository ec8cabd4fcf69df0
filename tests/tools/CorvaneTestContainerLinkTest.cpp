// corvane-testcontainer holding embedded drawings served over a session bus of the test's
// own by the real program (offscreen): two containers reach the one program the first
// one's open verb started; showing the open drawing again opens nothing new; each
// container's close (a Close or a last release) closes its window at once, and the
// program ends with the last; the program's end gives the container an error while it
// keeps its stored drawing.
// Clients' locks on the drawing class hold the program, each client's its own, until the
// client lets go or leaves the bus; then the program ends.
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
#include <functional>
#include <iterator>
#include <regex>
#include <tuple>

namespace {

const QString kDrawingBusName = QStringLiteral("org.corvane.Class.C3E85F6756ABF11D2809F000000000000");

std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Whether the process runs (not gone, not a zombie waiting for its parent).
bool IsRunning(uint pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    return close != std::string::npos && close + 2 < text.size() && text[close + 2] != 'Z';
}

// The bus names of a process's connections.
QStringList BusNamesOf(qint64 pid)
{
    QStringList names;
    QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
    for (const QString& name : bus->registeredServiceNames().value()) {
        const QDBusReply<uint> owner = bus->servicePid(name);
        if (name.startsWith(':') && owner.isValid() && owner.value() == pid)
            names << name;
    }
    return names;
}

bool WaitUntil(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// A container process driven line by line.
class ContainerClient
{
public:
    explicit ContainerClient(const std::string& registry)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("CORVANE_REGISTRY", QString::fromStdString(registry));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        m_process.setProcessEnvironment(environment);
        m_process.start(CORVANE_TESTCONTAINER, {});
        m_process.waitForStarted(10000);
    }
    ~ContainerClient()
    {
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    // What the client printed for the line: its first line, or up to the line that
    // starts with last.
    std::string Run(const std::string& line, const std::string& last = {})
    {
        m_process.write(QByteArray::fromStdString(line + "\n"));
        QByteArray out;
        const QDeadlineTimer deadline(60000);
        const auto done = [&] {
            return out.endsWith('\n') && (last.empty() || out.startsWith(QByteArray::fromStdString(last)) ||
                                          out.contains("\n" + QByteArray::fromStdString(last)));
        };
        while (!done() && !deadline.hasExpired() && m_process.state() == QProcess::Running) {
            m_process.waitForReadyRead(100);
            out += m_process.readAllStandardOutput();
        }
        return out.trimmed().toStdString();
    }
    QProcess& Process() { return m_process; }

private:
    QProcess m_process;
};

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

TEST_F(CorvaneTestContainerLinkTest, ContainersReachOneProgramThatEndsWithTheLastOfThem)
{
    const std::string firstStore = dir.File("first store.qvd");
    const std::string secondStore = dir.File("second.qvd");
    ContainerClient first(Registry());
    ASSERT_EQ(first.Run("name First"), "named First");
    const std::string inserted = first.Run("insert CorvaneDraw.Drawing " + kFourWay + " \"" + firstStore + "\"");
    const std::regex extent("inserted CorvaneDraw.Drawing ([0-9]+ x [0-9]+)");
    std::smatch found;
    ASSERT_TRUE(std::regex_search(inserted, found, extent)) << inserted;
    EXPECT_EQ(first.Run("verb 0", "verb 0 done"), "object opened\nverb 0 done");
    EXPECT_EQ(first.Run("verb -1"), "verb -1 done") << "shown again, nothing opens anew";
    const uint program = ProgramProcess();
    ASSERT_GT(program, 0u);

    // A second container finds the same program.
    ContainerClient second(Registry());
    ASSERT_EQ(second.Run("name Second"), "named Second");
    second.Run("insert CorvaneDraw.Drawing " + kFourWay + " " + secondStore);
    EXPECT_EQ(second.Run("verb 0", "verb 0 done"), "object opened\nverb 0 done");
    EXPECT_EQ(ProgramProcess(), program);

    // Each close takes its window at once, unasked (nothing changed); the program serves
    // on while a container holds a drawing, and ends with the last, closed or released.
    // Nothing reaches the storages.
    for (const auto& [client, line, done] : {std::tuple{&first, "close nosave", "closed nosave"},
                                            std::tuple{&second, "release", "released"}}) {
        EXPECT_EQ(client->Run(line, done), std::string("object closed\n") + done);
        if (client == &first)
            EXPECT_EQ(ProgramProcess(), program);
    }
    EXPECT_TRUE(WaitUntil([&] { return ProgramProcess() == 0 && !IsRunning(program); }))
        << "the program still runs with no container";
    EXPECT_EQ(FileBytes(firstStore), FileBytes(kFourWay));
    EXPECT_EQ(FileBytes(secondStore), FileBytes(kFourWay));
}

TEST_F(CorvaneTestContainerLinkTest, TheProgramsEndLeavesTheContainerItsDrawingAndAnError)
{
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
    const uint program = ProgramProcess();
    ASSERT_GT(program, 0u);
    const std::regex extent("inserted CorvaneDraw.Drawing ([0-9]+ x [0-9]+)");
    std::smatch found;
    const std::string opened = out.toStdString();
    ASSERT_TRUE(std::regex_search(opened, found, extent)) << opened;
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

TEST_F(CorvaneTestContainerLinkTest, LocksHoldTheProgramUntilTheirClientsAreGone)
{
    ContainerClient first(Registry());
    ASSERT_EQ(first.Run("lock CorvaneDraw.Drawing"), "locked CorvaneDraw.Drawing");
    const uint program = ProgramProcess();
    ASSERT_GT(program, 0u);

    // Each client lets go of its own locks only.
    ContainerClient second(Registry());
    EXPECT_EQ(second.Run("lock CorvaneDraw.Drawing"), "locked CorvaneDraw.Drawing");
    EXPECT_EQ(second.Run("unlock"), "unlocked");
    EXPECT_EQ(second.Run("unlock"), "error 0x8000FFFF: Error 0x8000FFFF");
    EXPECT_EQ(second.Run("lock CorvaneDraw.Drawing"), "locked CorvaneDraw.Drawing");
    EXPECT_EQ(ProgramProcess(), program);

    // The first client killed: its lock goes, the second's holds the program.
    const QStringList firstNames = BusNamesOf(first.Process().processId());
    ASSERT_FALSE(firstNames.isEmpty());
    first.Process().kill();
    ASSERT_TRUE(first.Process().waitForFinished(10000));
    ASSERT_TRUE(WaitUntil([&] { return BusNamesOf(first.Process().processId()).isEmpty() &&
                                       !QDBusConnection::sessionBus().interface()->isServiceRegistered(firstNames[0]); }));
    EXPECT_EQ(second.Run("lock CorvaneDraw.Drawing"), "locked CorvaneDraw.Drawing");
    EXPECT_EQ(ProgramProcess(), program);

    // The last locking client killed: the program ends.
    second.Process().kill();
    EXPECT_TRUE(WaitUntil([&] { return ProgramProcess() == 0 && !IsRunning(program); }))
        << "the program still runs with no client";
}

} // namespace
