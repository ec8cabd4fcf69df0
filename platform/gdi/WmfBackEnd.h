/*
 * Declares the back end that answers the recording calls of MetafileBackEnd with metafile records.
 * The Record overrides add to one growing buffer in the order they are called, and that order is
 * the order of playback. Assemble makes the finished file from the buffer, so it belongs after the
 * last of them.
 */
#pragma once
// Windows metafile records (16-bit coordinates, ANSI text). The picture's frame becomes
// its window origin and extent, so it plays into any viewport the reader gives it.
#include "MetafileBackEnd.h"

class WmfBackEnd : public MetafileBackEnd
{
public:
    explicit WmfBackEnd(const GdiDeviceInfo& info);

    // Record function numbers.
    enum : WORD {
        META_EOF = 0x0000,
        META_SAVEDC = 0x001E,
        META_SETBKMODE = 0x0102,
        META_SETMAPMODE = 0x0103,
        META_SETROP2 = 0x0104,
        META_SETPOLYFILLMODE = 0x0106,
        META_RESTOREDC = 0x0127,
        META_SELECTOBJECT = 0x012D,
        META_SETTEXTALIGN = 0x012E,
        META_DIBCREATEPATTERNBRUSH = 0x0142,
        META_DELETEOBJECT = 0x01F0,
        META_SETBKCOLOR = 0x0201,
        META_SETTEXTCOLOR = 0x0209,
        META_SETWINDOWORG = 0x020B,
        META_SETWINDOWEXT = 0x020C,
        META_SETVIEWPORTORG = 0x020D,
        META_SETVIEWPORTEXT = 0x020E,
        META_LINETO = 0x0213,
        META_MOVETO = 0x0214,
        META_CREATEPENINDIRECT = 0x02FA,
        META_CREATEFONTINDIRECT = 0x02FB,
        META_CREATEBRUSHINDIRECT = 0x02FC,
        META_POLYGON = 0x0324,
        META_POLYLINE = 0x0325,
        META_ELLIPSE = 0x0418,
        META_INTERSECTCLIPRECT = 0x0416,
        META_RECTANGLE = 0x041B,
        META_POLYPOLYGON = 0x0538,
        META_ARC = 0x0817,
        META_TEXTOUT = 0x0521,
        META_EXTTEXTOUT = 0x0A32,
        META_STRETCHDIB = 0x0F43,
    };

protected:
    // None of the create records carries its slot. Objects are numbered by the order of creation
    // and deletion alone, so leaving out or moving one of these calls would make later selections
    // pick the wrong object.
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
    // The number of objects goes into the file header as given, where a player reads how large a
    // table to make.
    std::vector<BYTE> Assemble(int objects) override;

private:
    // One record: its size in words, the function, the parameter words.
    void PutRecord(WORD function, const std::vector<BYTE>& parameters);
    static void PutPoints(std::vector<BYTE>& out, const QPolygon& points);

    // Whole records one after another, without file header or end record.
    std::vector<BYTE> m_records;
    // In 16-bit words, record header included; it only grows.
    DWORD m_maxRecordWords = 0;
};
