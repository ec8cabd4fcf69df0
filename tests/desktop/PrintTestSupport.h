#pragma once
// What the printing tests share: a program whose printer is the PDF writer on a file of
// the test's world (no printer on the system), the print dialogs scripted, and readers of
// the PDF files printed (pdfinfo, pdftoppm).
#include "DesktopTestSupport.h"
#include "ExternalImageTools.h"
#include "common/application/CQvDrawApp.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/services/PaperCodes.h"
#include "platform/services/Printers.h"
#include "tests/support/common/application/ScriptedPrintDialogs.h"
#include <QDir>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class PrintWorld : public DesktopWorld
{
protected:
    // The program's print dialogs are the scripted ones.
    PrintWorld() { MakeProgramOver(m_printDialogs.Environment()); }

    // The PDF writer on the world's file becomes the running program's printer.
    void UsePdfPrinter(QPageSize::PageSizeId size = QPageSize::Letter,
                       QPageLayout::Orientation orientation = QPageLayout::Portrait)
    {
        std::unique_ptr<QPrinter> printer = CreatePdfPrinter(PdfPath());
        printer->setPageSize(QPageSize(size));
        printer->setPageOrientation(orientation);
        TheApp().TakePrinter(*printer);
    }
    std::string PdfPath() const { return m_world.user.File("printed.pdf"); }

    static std::string PdfInfo(const std::string& path) { return ExternalImageTools::PdfInfo(path); }
    static int PdfPageCount(const std::string& path) { return ExternalImageTools::PdfPageCount(path); }
    static QSizeF PdfPageSize(const std::string& path) { return ExternalImageTools::PdfPageSize(path); }
    // The page of the file as a grey picture at the resolution.
    QImage RasterPage(const std::string& pdf, int page, int dpi)
    {
        return ExternalImageTools::RasterPdfPage(
            pdf, page, dpi, m_world.user.File("page" + std::to_string(page) + "_" + std::to_string(dpi)));
    }

    // Kept with the screenshots, to be looked at: put in place whole, so a run beside this
    // one saving the same picture never mixes the two.
    static void SaveImage(const QImage& image, const std::string& name)
    {
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        QSaveFile file(QString(CORVANE_SCREENSHOT_DIR) + "/" + QString::fromStdString(name) + ".png");
        if (file.open(QIODevice::WriteOnly) && image.save(&file, "PNG"))
            file.commit();
    }
    static bool Dark(QRgb pixel) { return qGray(pixel) < 128; }
    // The centres of the dark runs along a row (or a column), in pixels.
    static std::vector<double> DarkRuns(const QImage& image, int line, bool row)
    {
        std::vector<double> centres;
        const int length = row ? image.width() : image.height();
        int start = -1;
        for (int i = 0; i <= length; ++i) {
            const bool dark = i < length && Dark(row ? image.pixel(i, line) : image.pixel(line, i));
            if (dark && start < 0)
                start = i;
            if (!dark && start >= 0) {
                centres.push_back((start + i - 1) / 2.0);
                start = -1;
            }
        }
        return centres;
    }
    // The share of dark pixels of either picture with no dark pixel of the other within
    // the reach: how far two drawings of the same lines differ, allowing for smoothing.
    static double DarkMismatch(const QImage& a, const QImage& b, int reach)
    {
        auto darkNear = [reach](const QImage& image, int x, int y) {
            for (int dy = -reach; dy <= reach; ++dy)
                for (int dx = -reach; dx <= reach; ++dx) {
                    const int px = x + dx, py = y + dy;
                    if (px >= 0 && py >= 0 && px < image.width() && py < image.height() && Dark(image.pixel(px, py)))
                        return true;
                }
            return false;
        };
        long long dark = 0, lonely = 0;
        const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const bool inA = Dark(a.pixel(x, y)), inB = Dark(b.pixel(x, y));
                if (inA || inB)
                    ++dark;
                if ((inA && !darkNear(b, x, y)) || (inB && !darkNear(a, x, y)))
                    ++lonely;
            }
        return dark ? double(lonely) / dark : 0.0;
    }

    FakePrinters m_printers; // the system has none: the PDF writer stands in
    ScriptedPrintDialogs m_printDialogs;
};
