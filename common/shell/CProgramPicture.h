#pragma once
// The program's picture that the splash window and the About box show: the 256-colour
// bitmap file "splash256.bmp" in the program's folder, read into a packed bitmap with a
// palette made from its colour table. A file that is missing or unreadable, or a bitmap
// without a colour table, gives no picture.
#include "platform/base/GlobalMemory.h"
#include "platform/base/WinTypes.h"
#include "platform/gdi/CPalette.h"
#include <QImage>
#include <string>

class QPainter;

class CProgramPicture
{
public:
    static constexpr const char* kFileName = "\\splash256.bmp";

    // Reads the file at the path.
    explicit CProgramPicture(const std::string& path);
    // The picture's file in the program folder.
    static std::string FileIn(const std::string& programFolder) { return programFolder + kFileName; }
    ~CProgramPicture();
    CProgramPicture(const CProgramPicture&) = delete;
    CProgramPicture& operator=(const CProgramPicture&) = delete;

    // The picture is painted only with its palette.
    bool CanPaint() const { return m_bPalette && m_hDib; }
    // The bitmap's size in pixels; 0 x 0 without one.
    QSize Size() const;
    // Draws the whole bitmap at its own size with its top-left corner at the point.
    void Paint(QPainter& painter, const QPoint& at) const;

    BOOL m_bLoaded = FALSE;
    HGLOBAL m_hDib = nullptr;
    CPalette m_palette;
    BOOL m_bPalette = FALSE;

private:
    void Load(const std::string& path);
    // The bitmap drawn once through the device context, as every paint shows it.
    QImage m_image;
};
