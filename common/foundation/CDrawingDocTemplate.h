#pragma once
// The desktop program's document template: opens drawing files after checking their
// header (the shell does the opening).
#include <string>

class CCorvaneDoc;

class CDrawingDocTemplate
{
public:
    enum { IDR = 801 };

    // The opened document, or null when the file was refused or could not be opened.
    CCorvaneDoc* OpenDocumentFile(const std::string& path, bool makeVisible = true);
};
