/*
 * Keeps one remembered folder for the whole process and derives from it where file dialogs start.
 */
#include "FileDialogFolder.h"
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

std::string& LastFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

std::string FileDialogFolder()
{
    // Checked on each call, since the folder may have been deleted or unmounted since it was
    // remembered.
    if (!LastFolder().empty() && QFileInfo(QString::fromStdString(LastFolder())).isDir())
        return LastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents.toStdString();
    return QDir::homePath().toStdString();
}

void RememberFileFolder(const std::string& path)
{
    // absolutePath() drops the file name and resolves a relative path against the current
    // directory: "/a/b.txt" leaves "/a".
    LastFolder() = path.empty() ? std::string() : QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
}

std::string InFileDialogFolder(const std::string& path)
{
    // Stored paths may carry backslashes.
    if (path.find_first_of("/\\") != std::string::npos)
        return path;
    return QDir(QString::fromStdString(FileDialogFolder())).filePath(QString::fromStdString(path)).toStdString();
}
