#pragma once
// What Erase & Start Over asks of the document layer: a drawing file loaded as a document
// and the first drawing of its workbook handed over. The document readers give it in the
// environment at start-up; without it no template loads.
#include <memory>
#include <string>

class kDrawing;
class kEnvironment;

class kTemplateLoader
{
public:
    virtual ~kTemplateLoader() = default;
    // The first drawing of the file's workbook, living in the environment given (the one
    // of the drawing it replaces); null when the file does not load or holds no drawing.
    virtual std::unique_ptr<kDrawing> LoadTemplate(kEnvironment& environment, const std::string& path) = 0;
};
