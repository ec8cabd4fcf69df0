#pragma once
// What "Copy Drawing" and the copying and pasting of shapes need beyond the drawing: its
// renderings as a device-independent bitmap and as a metafile picture, and the
// clipboard. The renderers and the clipboard lie outside the shape model; the program
// gives them in its environment, tests a fake. Without them nothing is rendered, the clipboard stays
// untouched and offers nothing.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include <utility>
#include <vector>

class kDrawing;

class kDrawingCopyServices
{
public:
    // Standard clipboard formats.
    enum : UINT { CF_METAFILEPICT = 3, CF_DIB = 8 };

    // How the bitmap is made: bits per pixel, pixels per inch, width and height in
    // 0.01 mm, margin, and whether the drawing is fitted into the size.
    struct DibRequest {
        int colorBits = 0;
        int pixelsPerInch = 0;
        int width = 0;
        int height = 0;
        int margin = 0;
        int fitToDrawing = 0;
    };

    virtual ~kDrawingCopyServices() = default;
    // A packed device-independent bitmap in a movable block the caller owns; null when
    // none could be made.
    virtual HGLOBAL RenderToDib(kDrawing& drawing, const DibRequest& request) = 0;
    // Fills the zeroed 16-byte metafile picture block with a metafile of the drawing of
    // that size in 0.01 mm; false when none could be made.
    virtual bool RenderToMetafile(kDrawing& drawing, int width, int height, int margin, HGLOBAL picture) = 0;
    // Puts one data source offering the blocks, each under its format, on the clipboard;
    // the clipboard takes the blocks.
    virtual void SetClipboard(std::vector<std::pair<UINT, HGLOBAL>> formats) = 0;
    // Whether the clipboard offers the format (CF_DIB, or a format registered by name).
    virtual bool IsClipboardFormatAvailable(UINT /*format*/) { return false; }
    // A copy of what the clipboard offers in the format, in a movable block the caller
    // owns; null when it offers none or more than maxBytes.
    virtual HGLOBAL GetClipboardData(UINT /*format*/, size_t /*maxBytes*/) { return nullptr; }
};

// The bytes a clipboard block holds; empty for a null block.
std::vector<BYTE> BlockBytes(HGLOBAL block);
