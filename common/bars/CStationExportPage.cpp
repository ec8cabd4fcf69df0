/*
 * Hands out the point table of m_line in two ways, built anew on each click with m_scale and
 * m_bMetric. OnCopyToClipboard offers three forms together, so the receiving program can take the
 * one it knows. OnViewAsDocument writes the RTF form to the first usable numbered file and opens
 * it, with IsFileHeld deciding which files to pass over.
 */
#include "CStationExportPage.h"
#include "common/application/kEnvironment.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kStationLn.h"
#include "platform/base/CFile.h"
#include "platform/base/CReplacementFile.h"
#include "platform/base/NumberFormat.h"
#include "platform/profile/ProfileFolders.h"
#include "platform/services/StringTable.h"
#include "platform/services/SystemClipboard.h"
#include "platform/ui/CDialogTemplate.h"
#include <QAbstractButton>
#include <QLabel>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr const char* kProductName = "Corvane Draw";

std::vector<BYTE> Bytes(const std::string& text)
{
    return std::vector<BYTE>(text.begin(), text.end());
}

} // namespace

CStationExportPage::CStationExportPage(kStationLn& line, const kScale& scale, bool metric, const kEnvironment& environment,
                                       QWidget* parent)
    : CStationSheetPage(kTemplateId, environment, parent), m_line(line), m_scale(scale), m_bMetric(metric)
{
    if (auto* text = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(*this, kExplanationId))) {
        text->setWordWrap(true);
        // The label's own text from the template is the format, and the product name is filled
        // into it.
        text->setText(QString::fromStdString(FormatMessageText(text->text().toStdString(), kProductName)));
    }
    for (QLabel* label : findChildren<QLabel*>())
        label->setWordWrap(true);
    if (auto* copy = qobject_cast<QAbstractButton*>(CDialogTemplate::GetDlgItem(*this, kCopyId)))
        connect(copy, &QAbstractButton::clicked, this, [this] { OnCopyToClipboard(); });
    if (auto* view = qobject_cast<QAbstractButton*>(CDialogTemplate::GetDlgItem(*this, kViewId)))
        connect(view, &QAbstractButton::clicked, this, [this] { OnViewAsDocument(); });
}

void CStationExportPage::OnCopyToClipboard()
{
    // An empty form would be no table; the three texts always hold title and header.
    std::vector<std::pair<std::string, std::vector<BYTE>>> formats;
    for (auto [type, text] : {std::pair{kTextType, m_line.ExportTabText(m_scale, m_bMetric)},
                              {kSylkType, m_line.ExportSylk(m_scale, m_bMetric)},
                              {kRtfType, m_line.ExportRtf(m_scale, m_bMetric)}}) {
        if (!text.empty())
            formats.emplace_back(type, Bytes(text));
    }
    if (!formats.empty())
        SystemClipboard().SetData(formats);
}

bool CStationExportPage::IsFileHeld(const std::string& path)
{
    const std::string native = CFile::NativePath(path);
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? native : native.substr(slash + 1);
    struct stat info {};
    // The lock file's presence is enough; its content is not read. For "/a/QVD1.rtf" the name
    // tested is "/a/.~lock.QVD1.rtf#".
    if (stat((folder + ".~lock." + name + "#").c_str(), &info) == 0)
        return true;
    const int fd = open(native.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    // A file that cannot be opened counts as not held, which lets a slot that does not exist yet
    // be used.
    if (fd < 0)
        return false;
    // The lock is tried without waiting; if it is granted, closing the descriptor below gives it
    // up again.
    bool held = flock(fd, LOCK_EX | LOCK_NB) != 0;
    if (!held) {
        // Record locks are a separate kind that flock need not notice, so they are asked for as
        // well. F_GETLK takes no lock: it sets l_type to F_UNLCK when nothing is in the way. The
        // zeroed start and length cover the whole file.
        struct flock wanted {};
        wanted.l_type = F_WRLCK;
        wanted.l_whence = SEEK_SET;
        held = fcntl(fd, F_GETLK, &wanted) == 0 && wanted.l_type != F_UNLCK;
    }
    ::close(fd);
    return held;
}

std::string CStationExportPage::OnViewAsDocument()
{
    std::string folder;
    if (!GetUserAppDataFolder(folder))
        return {};
    if (folder.empty() || (folder.back() != '\\' && folder.back() != '/'))
        folder += "\\";
    folder += "Halvorn";
    CreateFolder(folder);
    folder += "\\QVDDOC";
    CreateFolder(folder);
    // Built once before the search, so an empty table text ends the method before a slot is
    // touched.
    const std::string rtf = m_line.ExportRtf(m_scale, m_bMetric);
    if (rtf.empty())
        return {};
    for (int n = 1; n <= kDocumentSlots; ++n) {
        const std::string path = folder + FormatPrintf("\\QVD%d.rtf", n);
        // A word processor may still show an earlier table: that file stays as it is.
        if (IsFileHeld(path))
            continue;
        // A whole table or none: the file is replaced only once all of it is written.
        CReplacementFile file;
        if (!file.OpenReplacement(path))
            continue;
        try {
            file.Write(rtf.data(), static_cast<UINT>(rtf.size()));
        } catch (const CException&) {
            // Leaves this slot without a Commit and tries the next with a new CReplacementFile.
            continue;
        }
        if (!file.Commit())
            continue;
        // Opened only after Commit, so the other program finds the complete file. The path
        // returned says that the file was written, not that a program started.
        DesktopShell(Environment()).OpenWithShell(path);
        return path;
    }
    return {};
}
