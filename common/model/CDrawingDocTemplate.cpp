#include "CDrawingDocTemplate.h"
#include "CCorvaneDoc.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "platform/base/CFile.h"
#include "platform/base/FileStamp.h"
#include "platform/services/MessageSink.h"

std::unique_ptr<CCorvaneDoc> CDrawingDocTemplate::ReadDocumentFile(const std::string& path) const
{
    const FileStamp stamp = FileStamp::Of(path);
    CFile file;
    CFileException reason;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &reason)) {
        // Which file and why: the name alone does not tell a missing file from a locked one.
        if (reason.m_strFileName.empty())
            reason.m_strFileName = CFile::NativePath(path);
        m_environment.MessageBox("Failed to open document.\n" + reason.GetErrorMessage(), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int header = CheckDrawingFileHeader(file);
    if (header != kDrawingFileReadable) {
        file.Abort();
        m_environment.MessageBox(DrawingFileHeaderMessage(header), MB_OK);
        return nullptr;
    }
    // A damaged body refuses the file as a foreign one does, and nothing half-read opens.
    auto document = std::make_unique<CCorvaneDoc>();
    std::string error;
    const int loaded = document->LoadCheckedFile(file, error);
    file.Abort();
    if (!loaded) {
        m_environment.MessageBox(error.empty() ? DrawingFileHeaderMessage(kDrawingFileNotADrawing) : error,
                                 MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    document->SetFileStamp(stamp);
    return document;
}
