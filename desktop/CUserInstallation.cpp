/*
 * Finds the user's data folder, deletes the two files installed there and removes the drawing
 * server's class registration. Unregister carries on after a failure and collects a message for
 * each, so one stuck file does not keep the rest in place. The cache tools run last, since they
 * must see the folders without the deleted files.
 */
#include "CUserInstallation.h"
#include "CDrawingServerModule.h"
#include "platform/com/CRegistry.h"
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

// The desktop's own tools, where installed, rebuild their caches of the folders; each
// is given a bounded time.
void Refresh(const char* tool, const std::string& folder)
{
    const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
    if (program.isEmpty() || !std::filesystem::is_directory(folder))
        return;
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(program, {QString::fromStdString(folder)});
    // Allows 5 seconds to start and 30 to finish, then kills the tool; its outcome is not
    // reported.
    if (process.waitForStarted(5000) && !process.waitForFinished(30000))
        process.kill();
}

} // namespace

std::string CUserInstallation::DataFolder()
{
    // A relative value counts as unset, and HOME is tried next.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && data[0] == '/')
        return data;
    if (const char* home = std::getenv("HOME"); home && home[0] == '/')
        return std::string(home) + "/.local/share";
    return {};
}

std::vector<std::string> CUserInstallation::InstalledFiles()
{
    const std::string data = DataFolder();
    if (data.empty())
        return {};
    return {data + "/" + kDesktopEntry, data + "/" + kFileType};
}

bool CUserInstallation::Unregister(std::vector<std::string>& problems)
{
    for (const std::string& path : InstalledFiles()) {
        std::error_code error;
        // A file that is already gone sets no error, so a repeated run does not fail on it.
        std::filesystem::remove(path, error);
        if (error)
            problems.push_back(path + ": " + error.message());
    }
    const HRESULT hr = CRegistry::UnregisterClass(GUID::FromText(CDrawingServerModule::kClsid));
    if (FAILED(hr))
        problems.push_back("the drawing server's registration in " + CRegistry::GetPath() + " could not be removed");
    const std::string data = DataFolder();
    if (!data.empty()) {
        Refresh("update-mime-database", data + "/mime");
        Refresh("update-desktop-database", data + "/applications");
    }
    // The caller must pass problems in empty, as older entries would also make this false.
    return problems.empty();
}
