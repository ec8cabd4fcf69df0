/*
 * Opening is passed on to the desktop shell together with this template.
 */
#include "CDrawingDocTemplate.h"
#include "kDesktopShell.h"

CCorvaneDoc* CDrawingDocTemplate::OpenDocumentFile(const std::string& path, bool makeVisible)
{
    return DesktopShell().OpenDocumentFile(*this, path, makeVisible);
}
