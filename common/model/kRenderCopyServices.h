#pragma once
// The copy services the program installs: the drawing's own renderers make the bitmap
// and the metafile picture, and the system clipboard takes them as a bitmap file and a
// placeable metafile, and private formats under their registered names.
#include "kDrawingCopyServices.h"

class kEnvironment;

class kRenderCopyServices : public kDrawingCopyServices
{
public:
    HGLOBAL RenderToDib(kDrawing& drawing, const DibRequest& request) override;
    bool RenderToMetafile(kDrawing& drawing, int width, int height, int margin, HGLOBAL picture) override;
    // Takes the blocks (and the metafiles of the pictures) whatever happens.
    void SetClipboard(std::vector<std::pair<UINT, HGLOBAL>> formats) override;
    bool IsClipboardFormatAvailable(UINT format) override;
    // A bitmap file on the clipboard comes back as the packed bitmap it holds.
    HGLOBAL GetClipboardData(UINT format, size_t maxBytes) override;
};

// Gives the environment a set of these services of its own.
void InstallRenderCopyServices(kEnvironment& environment);
