/*
 * Turns a path into a loaded document by passing three gates in order: the open, the header check
 * and the body load. One CFile serves both the check and the load, so both see the same bytes.
 * Each gate that fails shows its own message and returns null, so a caller has nothing more to
 * report.
 */
#include "CDrawingDocTemplate.h"
#include "CCorvaneDoc.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "platform/base/CFile.h"
#include "platform/base/FileFailureText.h"
#include "platform/base/FileStamp.h"
#include "platform/services/MessageSink.h"

std::unique_ptr<CCorvaneDoc> CDrawingDocTemplate::OpenDocumentFile(const std::string& path) const
{
    const FileStamp stamp = FileStamp::Of(path);
    CFile file;
    CFileException reason;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite, &reason)) {
        m_environment.MessageBox(FileFailureText("Failed to open document.", path, reason), MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    const int header = CheckDrawingFileHeader(file);
    if (header != kDrawingFileReadable) {
        // Closes the file before the message box, so it isn't held open while the user reads.
        file.Abort();
        m_environment.MessageBox(NamingFile(DrawingFileHeaderMessage(header), path), MB_OK);
        return nullptr;
    }
    // A damaged body refuses the file as a foreign one does, and nothing half-read opens.
    auto document = std::make_unique<CCorvaneDoc>(m_environment);
    std::string error;
    const int loaded = document->LoadCheckedFile(file, error);
    // Comes before the test of the result, so success and failure both release the file.
    file.Abort();
    if (!loaded) {
        // A load that fails without giving a reason falls back to the not-a-drawing text.
        m_environment.MessageBox(
            NamingFile(error.empty() ? DrawingFileHeaderMessage(kDrawingFileNotADrawing) : error, path),
            MB_OK | MB_ICONEXCLAMATION);
        return nullptr;
    }
    document->SetFileStamp(stamp);
    return document;
}
