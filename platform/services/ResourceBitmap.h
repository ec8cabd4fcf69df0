#pragma once
// Bitmaps of the program's resources, by numeric id or by name (names compare without
// regard to case). The resources register theirs at start-up (tests too); a bitmap
// object loads one of them.
#include "platform/base/WinTypes.h"
#include <memory>
#include <string>

class QImage;

class ResourceBitmap
{
public:
    ResourceBitmap();
    ~ResourceBitmap();
    ResourceBitmap(const ResourceBitmap&) = delete;
    ResourceBitmap& operator=(const ResourceBitmap&) = delete;

    // Loads the bitmap registered under the id; false when there is none.
    bool LoadBitmap(UINT id);
    bool LoadBitmap(const std::string& name);
    bool IsLoaded() const;
    int Width() const;
    int Height() const;
    // The pixels; a null image until a bitmap is loaded.
    const QImage& Image() const;

private:
    std::unique_ptr<QImage> m_image;
};

// Adds or replaces one resource bitmap; a null image removes it.
void SetBitmapResource(UINT id, const QImage& image);
void SetBitmapResource(const std::string& name, const QImage& image);
