#include "CDrawingDocTemplate.h"
#include "CCorvaneDoc.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "platform/base/CFile.h"
#include "platform/base/FileStamp.h"
#include "platform/services/MessageSink.h"
#include <cstring>

namespace {

// A refusal names the file it is about, after the reason, unless the reason names it.
std::string NamingFile(const std::string& text, const std::string& native)
{
    return text.find(native) == std::string::npos ? text + "\n" + native : text;
}

} // namespace

std::unique_ptr<CCorvaneDoc> CDrawingDocTemplate::ReadDocumentFile(const std::string& path) const
{
    const std::string native = CFile::NativePath(path);
    const FileStamp stamp = FileStamp::Of(path);
    CFile file;
    CFileException reason;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &reason)) {
        // Which file and why, in the system's words: the name alone does not tell a
        // missing file from a locked one.
        const std::string why = reason.m_lOsError > 0 ? std::strerror(static_cast<int>(reason.m_lOsError))
                                                      : reason.GetErrorMessage();
        m_environment.MessageBox("Failed to open document.\n" + native + ": " + why, MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int header = CheckDrawingFileHeader(file);
    if (header != kDrawingFileReadable) {
        file.Abort();
        m_environment.MessageBox(NamingFile(DrawingFileHeaderMessage(header), native), MB_OK);
        return nullptr;
    }
    // A damaged body refuses the file as a foreign one does, and nothing half-read opens.
    auto document = std::make_unique<CCorvaneDoc>(m_environment);
    std::string error;
    const int loaded = document->LoadCheckedFile(file, error);
    file.Abort();
    if (!loaded) {
        m_environment.MessageBox(
            NamingFile(error.empty() ? DrawingFileHeaderMessage(kDrawingFileNotADrawing) : error, native),
            MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    document->SetFileStamp(stamp);
    return document;
}
