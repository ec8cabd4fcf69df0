#pragma once
// The desktop program's document template: reads drawing files as documents, opening
// each once and checking its header once; the program puts what it reads in a window.
#include <memory>
#include <string>

class CCorvaneDoc;
class kEnvironment;

class CDrawingDocTemplate
{
public:
    enum { IDR = 801 };

    // Tells the user through the owner's environment, which outlives the template; the
    // documents it opens live there.
    explicit CDrawingDocTemplate(kEnvironment& environment) : m_environment(environment) {}

    // The document of the drawing file: the file is opened once, its header checked,
    // and the body read from that same open file, so a file put in its place meanwhile
    // is never read unchecked. A file that cannot be opened is named with the reason; one
    // written by a later release, or not a drawing at all, is refused with its message
    // (strings 88 and 95), and so is a damaged body. Null after the message. The
    // document keeps the stamp the file had before it was opened (a write in between
    // makes a save ask needlessly, never overwrite unasked).
    std::unique_ptr<CCorvaneDoc> OpenDocumentFile(const std::string& path) const;

private:
    kEnvironment& m_environment;
};
