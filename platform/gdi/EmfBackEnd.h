/*
 * Declares the enhanced-metafile form of MetafileBackEnd. The base hands over one thing at a time
 * through the Record overrides: objects, settings, clip rectangles, shapes, text and bitmaps.
 * Objects go by slot number, so selecting or deleting one names the slot its create call was
 * given. Assemble takes the object count and returns the result as bytes.
 */
#pragma once
// Enhanced metafile records (32-bit coordinates, Unicode text) in the reference device's
// pixels; the header gives the device's size in pixels and millimetres, so readers place
// the picture at its physical size.
#include "MetafileBackEnd.h"
#include <string>

class EmfBackEnd : public MetafileBackEnd
{
public:
    EmfBackEnd(const GdiDeviceInfo& info, const std::string& description);

    // Record types.
    enum : DWORD {
        // These numbers belong to the file format and end up in stored files, so they must not be
        // renumbered; the gaps are record types that have no name here.
        EMR_HEADER = 1,
        EMR_POLYGON = 3,
        EMR_POLYLINE = 4,
        EMR_POLYPOLYGON = 8,
        EMR_SETWINDOWEXTEX = 9,
        EMR_SETWINDOWORGEX = 10,
        EMR_SETVIEWPORTEXTEX = 11,
        EMR_SETVIEWPORTORGEX = 12,
        EMR_EOF = 14,
        EMR_SETMAPMODE = 17,
        EMR_SETBKMODE = 18,
        EMR_SETPOLYFILLMODE = 19,
        EMR_SETROP2 = 20,
        EMR_SETTEXTALIGN = 22,
        EMR_SETTEXTCOLOR = 24,
        EMR_SETBKCOLOR = 25,
        EMR_MOVETOEX = 27,
        EMR_INTERSECTCLIPRECT = 30,
        EMR_SAVEDC = 33,
        EMR_RESTOREDC = 34,
        EMR_SELECTOBJECT = 37,
        EMR_CREATEPEN = 38,
        EMR_CREATEBRUSHINDIRECT = 39,
        EMR_DELETEOBJECT = 40,
        EMR_ELLIPSE = 42,
        EMR_RECTANGLE = 43,
        EMR_ARC = 45,
        EMR_LINETO = 54,
        EMR_STRETCHDIBITS = 81,
        EMR_EXTCREATEFONTINDIRECTW = 82,
        EMR_EXTTEXTOUTW = 84,
        EMR_CREATEDIBPATTERNBRUSHPT = 94,
    };
    // Stored low byte first, the value gives the bytes 20 45 4D 46, which read as a space followed
    // by EMF.
    static constexpr DWORD kSignature = 0x464D4520; // " EMF"

protected:
    void RecordCreatePen(int slot, UINT style, int width, COLORREF colour) override;
    void RecordCreateBrush(int slot, UINT style, COLORREF colour) override;
    void RecordCreatePatternBrush(int slot, const std::vector<BYTE>& dib) override;
    void RecordCreateFont(int slot, const FontRecord& font) override;
    void RecordSelect(int slot) override;
    void RecordDelete(int slot) override;
    void RecordSetting(Setting setting, DWORD value) override;
    void RecordSaveDC() override;
    void RecordRestoreDC() override;
    void RecordClipRect(const QRect& rect) override;
    void RecordPolyPolygon(const std::vector<QPolygon>& polygons) override;
    void RecordPolyline(const QPolygon& points) override;
    void RecordText(const QPoint& at, const QString& text, const std::vector<int>& advances,
                    const QRect* clip) override;
    void RecordStretchDib(const QRect& target, const QSize& source, const std::vector<BYTE>& dib,
                          DWORD rop) override;
    // In this format the header comes first yet states the total size, the record count and the
    // handle count, so its values are known only once the last record is.
    std::vector<BYTE> Assemble(int objects) override;

private:
    // A record in this format opens with its type and its size in bytes. The size counts those
    // eight bytes too and must be a multiple of four: one DWORD of parameters makes a record of
    // 12.
    void PutRecord(DWORD type, const std::vector<BYTE>& parameters);
    static void PutRect(std::vector<BYTE>& out, const QRect& rect);
    static void PutPoints(std::vector<BYTE>& out, const QPolygon& points);

    std::string m_description;
    std::vector<BYTE> m_records;
    DWORD m_count = 0;
};
