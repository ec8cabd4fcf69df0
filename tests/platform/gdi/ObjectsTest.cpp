#include "platform/gdi/CBitmap.h"
#include "platform/gdi/CBrush.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CPen.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/GdiObjectTable.h"
#include "platform/gdi/LargeImage.h"
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

TEST(GdiObjects, RecordsComeBackAsCreated)
{
    CPen pen;
    ASSERT_TRUE(pen.CreatePen(PS_DASHDOT, 7, PALETTERGB(1, 2, 3)));
    LOGPEN logPen;
    EXPECT_EQ(pen.GetLogPen(&logPen), 16);
    EXPECT_EQ(logPen.lopnStyle, PS_DASHDOT);
    EXPECT_EQ(logPen.lopnWidth.x, 7);
    EXPECT_EQ(logPen.lopnColor, PALETTERGB(1, 2, 3));
    EXPECT_EQ(pen.GetObjectType(), UINT(OBJ_PEN));

    CBrush hatch;
    ASSERT_TRUE(hatch.CreateHatchBrush(HS_DIAGCROSS, RGB(9, 8, 7)));
    LOGBRUSH logBrush;
    EXPECT_EQ(hatch.GetLogBrush(&logBrush), 12);
    EXPECT_EQ(logBrush.lbStyle, BS_HATCHED);
    EXPECT_EQ(logBrush.lbHatch, DWORD(HS_DIAGCROSS));

    // The whole 60 bytes come back, including bytes after the face's terminator.
    LOGFONT logFont;
    logFont.lfHeight = -240;
    logFont.lfEscapement = 900;
    logFont.lfWeight = FW_BOLD;
    logFont.lfItalic = 1;
    std::strcpy(logFont.lfFaceName, "Arial");
    logFont.lfFaceName[20] = 'x';
    CFont font;
    ASSERT_TRUE(font.CreateFontIndirect(&logFont));
    LOGFONT back;
    EXPECT_EQ(font.GetLogFont(&back), 60);
    EXPECT_EQ(std::memcmp(&back, &logFont, sizeof(LOGFONT)), 0);
    // A short buffer gets what fits.
    char head[4];
    EXPECT_EQ(font.GetObject(4, head), 4);
    EXPECT_EQ(font.GetObject(0, nullptr), 60);
}

TEST(GdiObjects, InvalidRecordsAreRefused)
{
    CPen pen;
    EXPECT_FALSE(pen.CreatePen(7, 1, 0));
    EXPECT_FALSE(pen.CreatePenIndirect(nullptr));
    CBrush brush;
    EXPECT_FALSE(brush.CreateHatchBrush(6, 0));
    LOGBRUSH pattern;
    pattern.lbStyle = BS_PATTERN;
    pattern.lbHatch = 0x7FFFFFF0; // no such bitmap
    EXPECT_FALSE(brush.CreateBrushIndirect(&pattern));
    LOGBRUSH odd;
    odd.lbStyle = 9;
    EXPECT_FALSE(brush.CreateBrushIndirect(&odd));
    EXPECT_FALSE(brush.m_hObject);
    // A wrapper holds one object; a second creation fails and keeps the first.
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 1, 1)));
    const HGDIOBJ first = brush.m_hObject;
    EXPECT_FALSE(brush.CreateSolidBrush(RGB(2, 2, 2)));
    EXPECT_EQ(brush.m_hObject, first);
    CBitmap bitmap;
    EXPECT_FALSE(bitmap.CreateBitmap(0, 5, 1, 32, nullptr));
    EXPECT_FALSE(bitmap.CreateBitmap(5, 5, 1, 8, nullptr));
    EXPECT_FALSE(bitmap.CreateBitmap(1 << 15, 1 << 15, 1, 32, nullptr));
    EXPECT_FALSE(bitmap.CreateFilled(5, 0, RGB(1, 2, 3)));
    EXPECT_FALSE(bitmap.CreateFilled(1 << 15, 1 << 15, RGB(1, 2, 3)));
}

// Remaking an object in place keeps its handle where nothing else has a hold on it, and
// never changes an object a context holds or takes a record that is no object.
TEST(GdiObjects, RecreationReplacesTheObjectUnderItsHandleUnlessHeldOrRefused)
{
    enum Start { kNothing, kMade, kSelected, kStock };
    struct Case {
        const char* name;
        Start start;
        UINT style; // 7: no pen style
        bool made;
        bool sameHandle;
    };
    const Case cases[] = {
        {"nothing attached: made anew", kNothing, PS_DASH, true, false},
        {"made here, held by nobody: in place", kMade, PS_DASH, true, true},
        {"held by a context: refused", kSelected, PS_DASH, false, true},
        {"no pen: refused", kMade, 7, false, true},
        {"stock pen: let go, made anew", kStock, PS_DASH, true, false},
    };
    const std::size_t before = GdiObjectTable::LiveObjects();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDC dc;
        ASSERT_TRUE(dc.CreateRecordingDC());
        CPen pen;
        CPen* original = nullptr;
        if (c.start == kStock) {
            ASSERT_TRUE(pen.CreateStockObject(WHITE_PEN));
        } else if (c.start != kNothing) {
            ASSERT_TRUE(pen.CreatePen(PS_SOLID, 3, RGB(1, 2, 3)));
        }
        if (c.start == kSelected)
            original = dc.SelectObject(&pen);
        const HGDIOBJ handle = pen.m_hObject;
        const std::size_t live = GdiObjectTable::LiveObjects();

        LOGPEN wanted;
        wanted.lopnStyle = c.style;
        wanted.lopnWidth.x = 0;
        wanted.lopnColor = RGB(200, 100, 50);
        EXPECT_EQ(pen.RecreatePenIndirect(&wanted), c.made ? TRUE : FALSE);
        EXPECT_EQ(pen.m_hObject == handle, c.sameHandle);
        LOGPEN now;
        ASSERT_EQ(pen.GetLogPen(&now), int(sizeof(LOGPEN)));
        EXPECT_EQ(now.lopnColor, c.made ? wanted.lopnColor : RGB(1, 2, 3));
        EXPECT_EQ(now.lopnStyle, c.made ? wanted.lopnStyle : UINT(PS_SOLID));
        // In place or refused, the table holds as many objects as before.
        EXPECT_EQ(GdiObjectTable::LiveObjects(), live + (c.start == kNothing || c.start == kStock ? 1 : 0));
        if (c.start == kSelected) {
            EXPECT_EQ(dc.GetCurrentPen(), &pen);
        }
        if (original)
            dc.SelectObject(original);
    }
    // The stock pen is whole.
    CPen white;
    ASSERT_TRUE(white.CreateStockObject(WHITE_PEN));
    LOGPEN stock;
    white.GetLogPen(&stock);
    EXPECT_EQ(stock.lopnColor, RGB(255, 255, 255));
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

// A brush remade in place paints as one made anew: a pattern's pixels come and go with it.
TEST(GdiObjects, BrushRecreatedInPlacePaintsAsANewOne)
{
    CBitmap tile;
    const unsigned char bits[] = {0x80, 0x00, 0x00, 0x00}; // one pixel of four differs
    ASSERT_TRUE(tile.CreateBitmap(2, 2, 1, 1, bits));
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(4, 4, 1, 32, nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&target);
    memory.SetTextColor(RGB(0, 0, 200));
    memory.SetBkColor(RGB(0, 200, 0));
    const auto paint = [&memory](CBrush& brush) {
        RECT all{0, 0, 4, 4};
        memory.FillRect(&all, &brush);
        std::vector<COLORREF> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                pixels.push_back(memory.GetPixel(x, y));
        return pixels;
    };

    LOGBRUSH solid;
    solid.lbStyle = BS_SOLID;
    solid.lbColor = RGB(10, 20, 30);
    LOGBRUSH pattern;
    pattern.lbStyle = BS_PATTERN;
    pattern.lbHatch = tile.m_hObject.value;
    LOGBRUSH hatched;
    hatched.lbStyle = BS_HATCHED;
    hatched.lbHatch = HS_CROSS;
    hatched.lbColor = RGB(90, 80, 70);
    LOGBRUSH badHatch;
    badHatch.lbStyle = BS_HATCHED;
    badHatch.lbHatch = 9;
    struct Step {
        const char* name;
        const LOGBRUSH* record;
        const LOGBRUSH* painted; // what the brush is after the step
    };
    const Step steps[] = {
        {"solid", &solid, &solid},
        {"pattern", &pattern, &pattern},
        {"no brush: the pattern stays", &badHatch, &pattern},
        {"hatched: no pattern left", &hatched, &hatched},
        {"solid again", &solid, &solid},
    };
    CBrush brush;
    ASSERT_TRUE(brush.CreateSolidBrush(RGB(1, 1, 1)));
    const HGDIOBJ handle = brush.m_hObject;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(brush.RecreateBrushIndirect(step.record), step.record == step.painted ? TRUE : FALSE);
        EXPECT_EQ(brush.m_hObject, handle);
        CBrush fresh;
        ASSERT_TRUE(fresh.CreateBrushIndirect(step.painted));
        const std::vector<COLORREF> expected = paint(fresh);
        EXPECT_EQ(paint(brush), expected);
        if (step.painted == &pattern) {
            EXPECT_NE(expected[0], expected[1]);
        }
    }
    // Selected, it is refused and stays as it was.
    CBrush* previous = memory.SelectObject(&brush);
    EXPECT_FALSE(brush.RecreateBrushIndirect(&pattern));
    LOGBRUSH now;
    brush.GetLogBrush(&now);
    EXPECT_EQ(now.lbStyle, UINT(BS_SOLID));
    EXPECT_EQ(now.lbColor, RGB(10, 20, 30));
    memory.SelectObject(previous);
    memory.SelectObject(old);
}

TEST(GdiSelection, SelectReturnsThePreviousObjectAndRestores)
{
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    CPen a(PS_SOLID, 1, RGB(255, 0, 0));
    CPen b(PS_DOT, 0, RGB(0, 255, 0));
    CPen* stock = dc.SelectObject(&a);
    ASSERT_NE(stock, nullptr);
    LOGPEN logPen;
    stock->GetLogPen(&logPen);
    EXPECT_EQ(logPen.lopnColor, RGB(0, 0, 0)); // the default black pen
    EXPECT_EQ(dc.SelectObject(&b), &a);
    EXPECT_EQ(dc.SelectObject(&a), &b);
    EXPECT_EQ(dc.GetCurrentPen(), &a);
    EXPECT_EQ(dc.SelectObject(stock), &a);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, stock->m_hObject);

    CGdiObject* previousBrush = dc.SelectStockObject(NULL_BRUSH);
    ASSERT_NE(previousBrush, nullptr);
    LOGBRUSH logBrush;
    previousBrush->GetObject(sizeof(logBrush), &logBrush);
    EXPECT_EQ(logBrush.lbColor, RGB(255, 255, 255)); // the default white brush
    EXPECT_EQ(dc.SelectStockObject(99), nullptr);

    // Failed selections leave the current object and return null.
    CPen empty;
    EXPECT_EQ(dc.SelectObject(&empty), nullptr);
    EXPECT_EQ(dc.GetCurrentPen()->m_hObject, stock->m_hObject);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(4, 4, 1, 32, nullptr));
    EXPECT_EQ(dc.SelectObject(&bitmap), nullptr); // not a memory context
}

TEST(GdiSelection, SelectedObjectsCannotBeDeleted)
{
    const std::size_t before = GdiObjectTable::LiveObjects();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateRecordingDC());
        CPen pen(PS_SOLID, 1, RGB(1, 2, 3));
        CPen* old = dc.SelectObject(&pen);
        EXPECT_FALSE(pen.DeleteObject());
        EXPECT_TRUE(pen.m_hObject); // still attached and usable
        dc.SelectObject(old);
        EXPECT_TRUE(pen.DeleteObject());
        EXPECT_FALSE(pen.m_hObject);
        EXPECT_FALSE(pen.DeleteObject());
        // A deleted handle cannot be selected.
        CPen stale;
        stale.m_hObject = HGDIOBJ{0x12345678};
        EXPECT_EQ(dc.SelectObject(&stale), nullptr);
        stale.m_hObject = HGDIOBJ{};
    }
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

TEST(GdiSelection, AWrapperDestroyedWhileSelectedLeavesTheObjectToTheContext)
{
    const std::size_t before = GdiObjectTable::LiveObjects();
    CDC dc;
    ASSERT_TRUE(dc.CreateRecordingDC());
    HGDIOBJ handle;
    {
        auto font = std::make_unique<CFont>();
        LOGFONT logFont;
        logFont.lfHeight = -20;
        ASSERT_TRUE(font->CreateFontIndirect(&logFont));
        handle = font->m_hObject;
        dc.SelectObject(font.get());
    }
    // Still selected and usable: the context draws and measures with it.
    EXPECT_EQ(dc.GetCurrentFont()->m_hObject, handle);
    EXPECT_GT(dc.GetTextExtent("Hello").cx, 0);
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 1);
    // Deselected, it goes; the handed-back wrapper stays valid but its handle is stale.
    CFont* previous = static_cast<CFont*>(dc.SelectStockObject(SYSTEM_FONT));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->m_hObject, handle);
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
    EXPECT_EQ(dc.SelectObject(previous), nullptr);
}

TEST(GdiSelection, SavedStatesHoldTheirObjectsLikeSelections)
{
    const std::size_t before = GdiObjectTable::LiveObjects();
    {
        CDC dc;
        ASSERT_TRUE(dc.CreateRecordingDC());
        auto brush = std::make_unique<CBrush>(RGB(10, 20, 30));
        CBrush* old = dc.SelectObject(brush.get());
        dc.SaveDC();
        dc.SelectObject(old);
        // Only a saved state refers to it, yet it cannot be deleted.
        EXPECT_FALSE(brush->DeleteObject());
        // Its wrapper may go: the state keeps the object until it is restored and let go.
        brush.reset();
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before + 1);
        EXPECT_TRUE(dc.RestoreDC(-1));
        LOGBRUSH logBrush;
        dc.GetCurrentBrush()->GetObject(sizeof(logBrush), &logBrush);
        EXPECT_EQ(logBrush.lbColor, RGB(10, 20, 30));
        dc.SelectStockObject(WHITE_BRUSH);
        EXPECT_EQ(GdiObjectTable::LiveObjects(), before);

        // States dropped unrestored let go of their objects too.
        auto pen = std::make_unique<CPen>(PS_SOLID, 1, RGB(1, 1, 1));
        CPen* oldPen = dc.SelectObject(pen.get());
        dc.SaveDC();
        dc.SaveDC();
        dc.SelectObject(oldPen);
        pen.reset();
        EXPECT_TRUE(dc.RestoreDC(1));
        dc.SelectObject(oldPen);
    }
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

TEST(GdiSelection, ABitmapIsSelectedIntoOneMemoryContextAtATime)
{
    CDC first;
    CDC second;
    ASSERT_TRUE(first.CreateCompatibleDC(nullptr));
    ASSERT_TRUE(second.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateBitmap(8, 8, 1, 32, nullptr));
    CBitmap* original = first.SelectObject(&bitmap);
    ASSERT_NE(original, nullptr);
    BITMAP info;
    original->GetBitmap(&info);
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(second.SelectObject(&bitmap), nullptr);
    EXPECT_FALSE(bitmap.DeleteObject());
    first.SelectObject(original);
    EXPECT_NE(second.SelectObject(&bitmap), nullptr);
    second.SelectObject(original);

    // A bitmap compatible with a fresh memory context is monochrome, as on the platform.
    CBitmap mono;
    ASSERT_TRUE(mono.CreateCompatibleBitmap(&first, 4, 4));
    mono.GetBitmap(&info);
    EXPECT_EQ(info.bmBitsPixel, 1);
}

// Page-sized pictures keep their pixels in a large block: laid out as Qt lays out its own
// images, drawn into through a context, and their pixels outlive the bitmap in a copy.
TEST(GdiObjectTable, ObjectsMadeAfterRemovalsStartBlankUnderFreshHandles)
{
    const std::size_t before = GdiObjectTable::LiveObjects();
    CBitmap target;
    ASSERT_TRUE(target.CreateBitmap(4, 4, 1, 32, nullptr));
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
    CBitmap* old = memory.SelectObject(&target);
    // Pattern brushes and regions own pixels and rectangles; once removed, their storage
    // may serve the next objects made, which must not inherit any of it.
    std::vector<HGDIOBJ> removed;
    for (int i = 0; i < 3; ++i) {
        CBitmap tile;
        const unsigned char bits[] = {0x80, 0x00, 0x00, 0x00};
        ASSERT_TRUE(tile.CreateBitmap(2, 2, 1, 1, bits));
        CBrush pattern;
        ASSERT_TRUE(pattern.CreatePatternBrush(&tile));
        CRgn region;
        ASSERT_TRUE(region.CreateRectRgn(0, 0, 3, 3));
        for (CGdiObject* object : {static_cast<CGdiObject*>(&tile), static_cast<CGdiObject*>(&pattern),
                                   static_cast<CGdiObject*>(&region)}) {
            removed.push_back(object->m_hObject);
            EXPECT_TRUE(object->DeleteObject());
        }
    }
    CBrush solid(RGB(10, 20, 30));
    CPen pen(PS_SOLID, 1, RGB(40, 50, 60));
    CRgn none;
    ASSERT_TRUE(none.CreateRectRgn(0, 0, 0, 0));
    for (const HGDIOBJ handle : removed) {
        CGdiObject probe;
        EXPECT_FALSE(probe.Attach(handle)); // a removed handle stays unknown
        EXPECT_NE(handle, solid.m_hObject);
        EXPECT_NE(handle, pen.m_hObject);
        EXPECT_NE(handle, none.m_hObject);
    }
    RECT all{0, 0, 4, 4};
    memory.FillRect(&all, &solid);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(memory.GetPixel(x, y), RGB(10, 20, 30)) << x << "," << y;
    EXPECT_FALSE(none.PtInRegion(1, 1));
    EXPECT_EQ(pen.GetObjectType(), UINT(OBJ_PEN));
    // Nothing selected holds them: each goes at once.
    EXPECT_TRUE(solid.DeleteObject());
    EXPECT_TRUE(pen.DeleteObject());
    EXPECT_TRUE(none.DeleteObject());
    memory.SelectObject(old);
    EXPECT_TRUE(target.DeleteObject());
    EXPECT_EQ(GdiObjectTable::LiveObjects(), before);
}

TEST(LargeImage, PageSizedBitmapsDrawAndOutliveTheirBlock)
{
    for (const QSize size : {QSize(40, 30), QSize(2550, 3300)}) {
        SCOPED_TRACE(size.width());
        const QImage image = LargeImage::Create(size.width(), size.height(), QImage::Format_ARGB32_Premultiplied);
        const QImage own(size, QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(image.size(), size);
        EXPECT_EQ(image.bytesPerLine(), own.bytesPerLine());
        EXPECT_EQ(image.format(), own.format());
    }
    EXPECT_TRUE(LargeImage::Create(0, 5, QImage::Format_RGB32).isNull());

    QImage kept;
    {
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateBitmap(2550, 3300, 1, 32, nullptr));
        CDC memory;
        ASSERT_TRUE(memory.CreateCompatibleDC(nullptr));
        CBitmap* old = memory.SelectObject(&bitmap);
        EXPECT_EQ(memory.GetPixel(2549, 3299), RGB(0, 0, 0));
        memory.SetPixel(2549, 3299, RGB(1, 2, 3));
        memory.SelectObject(old);
        kept = bitmap.GetImage();
    }
    EXPECT_EQ(kept.pixel(2549, 3299), qRgb(1, 2, 3));
    EXPECT_EQ(kept.pixel(0, 0), qRgb(0, 0, 0));

    // A page made in its paper colour: every pixel, small or large, a colour bitmap.
    for (const QSize size : {QSize(3, 2), QSize(2550, 3300)}) {
        SCOPED_TRACE(size.width());
        CBitmap paper;
        ASSERT_TRUE(paper.CreateFilled(size.width(), size.height(), RGB(192, 160, 128)));
        BITMAP description;
        paper.GetBitmap(&description);
        EXPECT_EQ(description.bmBitsPixel, 32);
        QImage expected(size, QImage::Format_ARGB32_Premultiplied);
        expected.fill(qRgb(192, 160, 128));
        EXPECT_TRUE(paper.GetImage() == expected);
    }
    // A large image not of a large block is filled to its last pixel too, whatever its
    // count of pixels.
    QImage odd(2049, 2049, QImage::Format_RGB32);
    LargeImage::Fill(odd, 0xFF102030u);
    QImage expected(odd.size(), odd.format());
    expected.fill(0xFF102030u);
    EXPECT_TRUE(odd == expected);
}

TEST(GdiRegions, CombineAndQuery)
{
    CRgn a;
    CRgn b;
    ASSERT_TRUE(a.CreateRectRgn(0, 0, 10, 10));
    ASSERT_TRUE(b.CreateRectRgn(5, 5, 15, 15));
    EXPECT_TRUE(a.PtInRegion(9, 9));
    EXPECT_FALSE(a.PtInRegion(10, 9)); // right edge left out
    CRgn both;
    ASSERT_TRUE(both.CreateEmptyRgn());
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_AND), SIMPLEREGION);
    RECT box;
    EXPECT_EQ(both.GetRgnBox(&box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(both.CombineRgn(&a, &b, RGN_OR), COMPLEXREGION);
    EXPECT_EQ(both.CombineRgn(&a, &a, RGN_DIFF), NULLREGION);
    EXPECT_EQ(both.CombineRgn(&a, nullptr, RGN_AND), RGN_ERROR);

    CRgn triangle;
    const POINT points[] = {{0, 0}, {20, 0}, {0, 20}};
    ASSERT_TRUE(triangle.CreatePolygonRgn(points, 3, ALTERNATE));
    EXPECT_TRUE(triangle.PtInRegion(2, 2));
    EXPECT_FALSE(triangle.PtInRegion(18, 18));
    EXPECT_FALSE(triangle.CreatePolygonRgn(points, 3, 7));
}

} // namespace
