#pragma once
// Standard programs that read the files we write, run to turn them back into pixels.
// A missing program is a failed test, never a skipped one.
#include <QImage>
#include <QRect>
#include <QSizeF>
#include <string>
#include <vector>

namespace ExternalImageTools {

// Runs the shell command (output discarded); true when it exited with 0. A command whose
// program is not installed adds a test failure.
bool Run(const std::string& program, const std::string& arguments);
// The PNG the command wrote; a null image (and a test failure) when it wrote none.
QImage Convert(const std::string& program, const std::string& arguments, const std::string& png);
// The share of pixels whose red, green or blue differ by more than tolerance, comparing
// the images scaled to the same size, on white.
double Mismatch(const QImage& a, const QImage& b, int tolerance);
// The share of pixels that are not near white: how much of a picture is drawn.
double Coverage(const QImage& image);
// The part of the picture that is drawn (not near white); the whole picture when nothing is.
QImage Cropped(const QImage& image);
// The bounding box of the pixels within the rectangle whose grey is below the threshold;
// empty when there is none.
QRect DrawnRect(const QImage& image, const QRect& within, int threshold);
// The whole file as bytes; empty when it cannot be read.
std::string FileBytes(const std::string& path);
bool FileExists(const std::string& path);
// What ImageMagick's identify prints for the file in the given -format; an empty text
// (and a test failure) when it read nothing.
std::string Identify(const std::string& path, const std::string& format);
// The same of each of the files, read in one start of identify: a line each, in order (the
// format holds no line break); an empty list (and a test failure) when it read nothing.
std::vector<std::string> IdentifyEach(const std::vector<std::string>& paths, const std::string& format);
// What pdfinfo says of the PDF file (a test failure when it cannot read it); its page
// count (-1 when unknown) and its first page's size in points (empty when unknown).
std::string PdfInfo(const std::string& path);
int PdfPageCount(const std::string& path);
QSizeF PdfPageSize(const std::string& path);
// A page (from 1) of the PDF file as a grey picture at the resolution, written beside
// the base name.
QImage RasterPdfPage(const std::string& pdf, int page, int dpi, const std::string& base);
} // namespace ExternalImageTools
