#pragma once
// Drawing files read as documents: from a path, from a movable memory block (the
// whole-drawing clipboard and drag format), and the readers the layers below the
// document wait for (the icon library's template texts, Erase & Start Over's template
// drawing), which are installed when the program starts.
#include "platform/base/GlobalMemory.h"
#include <memory>
#include <string>
#include <vector>

class CCorvaneDoc;
class kDrawing;
class kEnvironment;

// Every document and drawing read below lives in the environment given.

// A new document read from the file (opened for reading, denying writes), owned by the
// caller; null on any failure, with nothing left over. Nothing is shown.
CCorvaneDoc* LoadDocumentFile(kEnvironment& environment, const std::string& path);
// A new document read from the block, owned by the caller; null for a null block or on
// failure. The block stays the caller's and is not changed.
CCorvaneDoc* LoadDocumentFromMemory(kEnvironment& environment, HGLOBAL block);

// The first drawing of the file's workbook, taken out of the loaded document, which is
// deleted again; null when the file does not load or holds no drawing.
std::unique_ptr<kDrawing> LoadFirstDrawing(kEnvironment& environment, const std::string& path);
// The drawing of that name in the file, taken out the same way; null when there is none.
std::unique_ptr<kDrawing> LoadNamedDrawing(kEnvironment& environment, const std::string& path,
                                           const std::string& name);
// The non-empty attribute texts of the icons on the "IconsLayer1" icon layer of the
// first drawing of an icon library, first to last; false when the library does not load,
// has no drawing or no such icon layer. The library is read in an environment of its
// own, given nothing: only its texts are kept.
bool ReadIconLibraryTexts(const std::string& libraryPath, std::vector<std::string>& texts);

// Gives the environment the icon-library reader of the settings store and the template
// loader of Erase & Start Over, its own. Runs when the program starts; may be run again.
void InstallDocumentReaders(kEnvironment& environment);
