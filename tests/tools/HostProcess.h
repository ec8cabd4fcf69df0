#pragma once
// Runs one of the hosts as its own process with the test's registry (in the given working
// folder, else the test's own), on the offscreen platform unless the variables named in
// unset are taken out of its environment, and keeps what it printed and how it ended.
// Every run is bounded in time.
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <string>

struct HostRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline HostRun RunHost(const char* program, const QStringList& arguments, const std::string& registry,
                       const QByteArray& input = {}, const std::string& workingFolder = {},
                       const QStringList& unset = {})
{
    QProcess process;
    if (!workingFolder.empty())
        process.setWorkingDirectory(QString::fromStdString(workingFolder));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CORVANE_REGISTRY"), QString::fromStdString(registry));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& name : unset)
        environment.remove(name);
    process.setProcessEnvironment(environment);
    process.start(QString::fromUtf8(program), arguments);
    HostRun run;
    if (!process.waitForStarted(10000))
        return run;
    if (!input.isEmpty())
        process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        run.err = "timed out";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}
