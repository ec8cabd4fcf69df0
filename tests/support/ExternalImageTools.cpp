/*
 * Helpers that let tests run command-line programs on files and measure the pictures or text that
 * come back. Run starts a program through the shell, Convert loads the picture it wrote, and
 * RasterPdfPage builds on Convert; the identify and pdfinfo helpers read printed output instead.
 * Several failures are recorded with ADD_FAILURE and a fallback value is returned, so the calling
 * test carries on and must cope with a null image, an empty string or -1.
 */
#include "ExternalImageTools.h"
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <vector>
#include <gtest/gtest.h>

namespace ExternalImageTools {

namespace {

// Transparent parts turn white, and a picture of another size is stretched to fit, so two results
// of the same size can be compared pixel by pixel.
QImage OnWhite(const QImage& image, const QSize& size)
{
    QImage out(size, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return out;
}

} // namespace

bool Run(const std::string& program, const std::string& arguments)
{
    // A missing program is recorded as a failure here, whereas one that runs and fails just gives
    // false, leaving the caller to judge.
    if (std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) != 0) {
        ADD_FAILURE() << program << " is not installed (scripts/bootstrap installs it)";
        return false;
    }
    // Headless: a private home so that desktop programs keep their settings to themselves.
    const std::string command =
        "HOME=\"${TMPDIR:-/tmp}\" " + program + " " + arguments + " >/dev/null 2>&1 </dev/null";
    // The arguments reach the shell as they stand, so callers must quote paths themselves. Input
    // from /dev/null means a program that asks a question gets end of file instead of waiting.
    return std::system(command.c_str()) == 0;
}

// The png path must be the file that the arguments make the program write; nothing here ties the
// two together.
QImage Convert(const std::string& program, const std::string& arguments, const std::string& png)
{
    if (!Run(program, arguments))
        ADD_FAILURE() << program << " " << arguments << " failed";
    QImage image(QString::fromStdString(png));
    if (image.isNull())
        ADD_FAILURE() << program << " wrote no picture at " << png;
    return image;
}

// Gives the share of differing pixels, from 0 to 1. The second picture is scaled to the size of
// the first, so the order of the arguments matters.
double Mismatch(const QImage& a, const QImage& b, int tolerance)
{
    // A missing picture counts as wholly different, which also keeps a zero size out of the
    // division below.
    if (a.isNull() || b.isNull())
        return 1.0;
    const QImage left = OnWhite(a, a.size());
    const QImage right = OnWhite(b, a.size());
    long long bad = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y), q = right.pixel(x, y);
            // One channel is enough: with tolerance 10, red 100 against 110 passes and 100 against
            // 111 counts as bad.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance)
                ++bad;
        }
    }
    return static_cast<double>(bad) / (static_cast<double>(left.width()) * left.height());
}

// The share of pixels darker than grey 200 on a white ground, so transparent and pale areas count
// as empty.
double Coverage(const QImage& image)
{
    if (image.isNull())
        return 0.0;
    const QImage picture = OnWhite(image, image.size());
    long long drawn = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 200)
                ++drawn;
    return static_cast<double>(drawn) / (static_cast<double>(picture.width()) * picture.height());
}

QImage Cropped(const QImage& image)
{
    const QImage picture = OnWhite(image, image.size());
    const QRect drawn = DrawnRect(picture, picture.rect(), 200);
    // A blank picture has no drawn rectangle and comes back whole.
    return drawn.isEmpty() ? picture : picture.copy(drawn);
}

// The result is in image coordinates, not relative to within, and is empty if nothing is dark
// enough. Alpha is ignored, so transparent black counts as drawn unless the caller flattens the
// image first, as Cropped does.
QRect DrawnRect(const QImage& image, const QRect& within, int threshold)
{
    // Clipping keeps pixel() inside the image. QRect's bottom and right are inclusive, hence the
    // <= in the loops.
    const QRect area = within.intersected(image.rect());
    QRect drawn;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < threshold)
                drawn = drawn.united(QRect(x, y, 1, 1));
    return drawn;
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool FileExists(const std::string& path)
{
    // The word struct is needed because a function of the same name hides the type.
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

namespace {

// What identify prints for the quoted files in the format.
std::string IdentifyFiles(const std::string& files, const std::string& format)
{
    std::string out;
    if (FILE* pipe = ::popen(("identify -format '" + format + "' " + files + " 2>/dev/null").c_str(), "r")) {
        char buffer[256];
        // Each call takes at most 255 characters; longer lines are put together again by the
        // appending.
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        ::pclose(pipe);
    }
    // Empty output is the sign of failure, since error text is discarded and the exit status is
    // not looked at.
    EXPECT_FALSE(out.empty()) << "identify read nothing of " << files;
    return out;
}

} // namespace

std::string Identify(const std::string& path, const std::string& format)
{
    return IdentifyFiles("'" + path + "'", format);
}

std::vector<std::string> IdentifyEach(const std::vector<std::string>& paths, const std::string& format)
{
    std::string files;
    for (const std::string& path : paths)
        files += "'" + path + "' ";
    std::vector<std::string> lines;
    // The format ends in a backslash and an n, which identify itself turns into a line end, so a
    // single run gives one line per picture.
    std::istringstream out(IdentifyFiles(files, format + "\\n"));
    for (std::string line; std::getline(out, line);)
        lines.push_back(line);
    return lines;
}

std::string PdfInfo(const std::string& path)
{
    QProcess process;
    // No shell is involved, so the path is passed as one argument and needs no quotes.
    process.start("pdfinfo", {QString::fromStdString(path)});
    // Waits up to 30 seconds; a program that could not be started also ends up here.
    if (!process.waitForFinished(30000)) {
        ADD_FAILURE() << "pdfinfo did not finish";
        return {};
    }
    if (process.exitCode() != 0)
        ADD_FAILURE() << "pdfinfo could not read " << path;
    return process.readAllStandardOutput().toStdString();
}

int PdfPageCount(const std::string& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromStdString(PdfInfo(path)));
    // -1 marks output without a page count, which a real count cannot be.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QSizeF PdfPageSize(const std::string& path)
{
    const QRegularExpressionMatch match =
        QRegularExpression("Page size:\\s+([\\d.]+) x ([\\d.]+) pts").match(QString::fromStdString(PdfInfo(path)));
    // "Page size: 595 x 842 pts" gives 595 by 842; without a match the default QSizeF is invalid.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble()) : QSizeF();
}

// Equal first and last page numbers, counted from 1, pick one page. With -singlefile no page
// number is added to the name, so the picture is at base plus ".png", where Convert looks for it.
QImage RasterPdfPage(const std::string& pdf, int page, int dpi, const std::string& base)
{
    return Convert("pdftoppm",
                   "-r " + std::to_string(dpi) + " -gray -png -singlefile -f " + std::to_string(page) + " -l " +
                       std::to_string(page) + " '" + pdf + "' '" + base + "'",
                   base + ".png");
}

} // namespace ExternalImageTools
