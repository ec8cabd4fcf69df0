#include "CDrawingDocTemplate.h"
#include "kDesktopShell.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "platform/base/CFile.h"
#include "platform/services/MessageSink.h"

CCorvaneDoc* CDrawingDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    CFile file;
    if (file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        const int result = CheckDrawingFileHeader(file);
        file.Abort();
        if (result != kDrawingFileReadable) {
            AfxMessageBox(DrawingFileHeaderMessage(result), MB_OK);
            return nullptr;
        }
    }
    return DesktopShell(kEnvironment::Module()).OpenDocumentFile(*this, path, makeVisible);
}
