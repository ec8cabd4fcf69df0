#pragma once
// The raster file writers of the image export: a destination file, the conversion of a
// packed device-independent bitmap to RGB pixels, the reduction of RGB pixels to 256
// colours, and writers of RGB and 8-bit pixels as JPEG, PNG, BMP (8-bit also run-length
// encoded), TIFF (uncompressed or PackBits), PCX and TGA. Every function reports failure
// by returning 0.
//
// Pixels are rows top first without padding: RGB pixels three bytes each (red, green,
// blue), 8-bit pixels one palette index each. Palettes are 256 RGBQUAD entries.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/BITMAPINFO.h"
#include <cstddef>
#include <string>

class ISDest;
class QImage;
using HISDEST = ISDest*;

// TIFF compressions.
enum : UINT { IS_TIFF_NONE = 1, IS_TIFF_PACKBITS = 32773 };

// A destination for one picture at the path; null when no file can be made there. The
// file appears, replacing one of that name, only when ISCloseDest finds a picture
// written to it.
HISDEST ISOpenFileDest(const std::string& path);
// As ISOpenFileDest, but the picture takes the path only while no file has it: ISCloseDest
// fails with errno EEXIST when one does, and that file stays as it is.
HISDEST ISOpenNewFileDest(const std::string& path);
// Closes the destination and frees it. Nonzero when a picture was written and the file
// now holds it; otherwise nothing is left at the path and any file there stays as it
// was.
BOOL ISCloseDest(HISDEST dest);

// The resolution the next picture written to the destination records where its format
// has a field for it (PNG, JPEG, BMP, TIFF, PCX; a Targa file has none): 1 to 65535 pixels
// an inch; 0 for a null destination or a resolution out of that range. Without it a
// picture records 96.
BOOL ISSetDestResolution(HISDEST dest, UINT pixelsPerInch);

// The pixels of the packed bitmap (size bytes) as RGB pixels in a new movable block the
// caller frees, with their width and height; null when the bitmap does not check or the
// memory cannot be had.
HGLOBAL ISDIBToRGB(const void* dib, size_t size, UINT& width, UINT& height);

// Reduces the RGB pixels to at most colours palette entries (2 to 256): out receives an
// index a pixel (width x height bytes), palette the colours. A picture of no more
// colours than that keeps them exactly.
BOOL ISQuantizeRGBTo8Bit(const BYTE* rgb, UINT width, UINT height, BYTE* out, UINT colours, RGBQUAD* palette);

// The compression of the next TIFF write (IS_TIFF_NONE or IS_TIFF_PACKBITS); the write
// puts it back to none. 0 for any other mode.
BOOL ISSetTIFFCompressionMode(UINT mode);

// quality: 1 to 100; flags: 0.
BOOL ISWriteRGBToJPG(HISDEST dest, const BYTE* rgb, UINT width, UINT height, UINT quality, UINT flags);
// The pixels of an image (a rendered page) written as ISWriteRGBToJPG writes them as RGB
// pixels, read from the image's own rows without a converted copy of it.
BOOL ISWriteImageToJPG(HISDEST dest, const QImage& image, UINT quality);
// filter, flags: 0.
BOOL ISWriteRGBToPNG(HISDEST dest, const BYTE* rgb, UINT width, UINT height, UINT filter, UINT flags);
// The same for the pixels of an image, as ISWriteImageToJPG takes them.
BOOL ISWriteImageToPNG(HISDEST dest, const QImage& image);
BOOL ISWriteRGBToBMP(HISDEST dest, const BYTE* rgb, UINT width, UINT height);
BOOL ISWriteRGBToTIFF(HISDEST dest, const BYTE* rgb, UINT width, UINT height);
BOOL ISWriteRGBToPCX(HISDEST dest, const BYTE* rgb, UINT width, UINT height);
BOOL ISWriteRGBToTGA(HISDEST dest, const BYTE* rgb, UINT width, UINT height);

BOOL ISWrite8BitToBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette);
// colours: the palette entries used (1 to 256).
BOOL ISWrite8BitRLEToBMP(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette,
                         UINT colours);
BOOL ISWrite8BitToPNG(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette,
                      UINT filter, UINT flags);
BOOL ISWrite8BitToTIFF(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette);
BOOL ISWrite8BitToPCX(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette);
BOOL ISWrite8BitToTGA(HISDEST dest, const BYTE* pixels, UINT width, UINT height, const RGBQUAD* palette);
