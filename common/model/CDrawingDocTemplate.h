#pragma once
// The desktop program's document template: opens drawing files after checking their
// header (the shell does the opening).
#include <string>

class CCorvaneDoc;

class CDrawingDocTemplate
{
public:
    enum { IDR = 801 };

    // A file written by a later release, or not a drawing at all, is refused with a
    // message (strings 88 and 95) and nothing opens. Otherwise the shell opens the path;
    // a file that cannot even be opened for the check goes to the shell too, which
    // reports its own failure. The opened document, or null.
    CCorvaneDoc* OpenDocumentFile(const std::string& path, bool makeVisible = true);
};
