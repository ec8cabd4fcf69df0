#pragma once
// Checks, for every set of a palette, how the icon view shows each icon's name: in the
// symbol-name font, under the icon's picture, broken into lines only between words (a
// word wider than the name box alone is cut where it must be), and inside the icon's own
// cell of the grid, so that no name reaches another cell; and that each icon's picture
// shows something there.
#include "common/application/IconMetrics.h"
#include "common/context/Sdc.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CPaletteDlg.h"
#include "common/editor/kCmdIconViewWnd.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "common/shapes/kRSymb.h"
#include "common/styles/ksText.h"
#include "platform/gdi/CDC.h"
#include "platform/services/ResourceBitmap.h"

#include <QApplication>
#include <QImage>
#include <QSet>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace palette_names {

// The cell of the grid the icon view lays the member at (the layer's members run from
// the last to the first): world units, y up, the grid's top edge at 0.
inline SRect CellOf(int member, int members, const kIconViewWnd& view)
{
    const int slot = members - 1 - member;
    const int column = slot % view.GetColumns();
    const int row = slot / view.GetColumns();
    return SRect(column * view.GetCellWidth(), -row * view.GetCellHeight(), (column + 1) * view.GetCellWidth(),
                 -(row + 1) * view.GetCellHeight());
}

// The lines must spell the name; between two lines the name has a blank, unless the line
// is a single word too wide for the box, cut into pieces.
inline void ExpectBreaksBetweenWords(const std::string& name, const std::vector<std::string>& lines, Sdc& dc,
                                     int boxWidth)
{
    size_t at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        SCOPED_TRACE("line \"" + line + "\"");
        EXPECT_LE(dc.GetTextExtent(line).cx, boxWidth);
        ASSERT_EQ(name.compare(at, line.size(), line), 0);
        at += line.size();
        if (i + 1 == lines.size()) {
            EXPECT_EQ(name.find_first_not_of(' ', at), std::string::npos);
            break;
        }
        if (name[at] == ' ') {
            at = name.find_first_not_of(' ', at);
            continue;
        }
        // Cut inside a word: only a word that cannot fit the box on its own.
        EXPECT_EQ(line.find(' '), std::string::npos) << "a word cut although an earlier blank was free";
        const size_t wordStart = name.rfind(' ', at - 1) == std::string::npos ? 0 : name.rfind(' ', at - 1) + 1;
        const size_t wordEnd = name.find(' ', at);
        const std::string word = name.substr(wordStart, wordEnd == std::string::npos ? std::string::npos
                                                                                     : wordEnd - wordStart);
        EXPECT_GT(dc.GetTextExtent(word).cx, boxWidth) << "\"" << word << "\" fits, yet it was cut";
    }
}

// Shows every set of the palette in turn and checks each icon's name as drawn.
inline void ExpectNamesInTheirCells(CPaletteDlg& palette)
{
    kCmdIconViewWnd* view = palette.GetIconView();
    ASSERT_NE(view, nullptr);
    const int nameHeight = CPaletteDlg::SymbolNameHeight(palette.Settings(), true);
    for (int set = 0; set < palette.GetSetList()->count(); ++set) {
        SCOPED_TRACE(palette.GetSetList()->item(set)->text().toStdString());
        palette.GetSetList()->setCurrentRow(set);
        QApplication::processEvents();
        // Every icon drawn, so that every name has its lines laid out.
        const int rows = (static_cast<int>(view->GetDrawing()->FindLayer(CPaletteDlg::kIconLayerName)
                                                ->Members()
                                                .GetMembers()
                                                .size()) +
                          view->GetColumns() - 1) /
                         std::max(1, view->GetColumns());
        view->resize(view->width(), std::max(view->height(), rows * view->GetCellHeight() + 8));
        view->viewport()->grab();

        kDrawing* icons = view->GetDrawing();
        CDC screen;
        ASSERT_TRUE(screen.CreateCompatibleDC(nullptr));
        Sdc dc(&screen, icons->GetScale(), icons->Environment().Settings());
        const int planned = icons->GetScale().PointsToLogical(nameHeight);
        const auto& members = icons->FindLayer(CPaletteDlg::kIconLayerName)->Members().GetMembers();
        int member = 0;
        for (const auto& shape : members) {
            const auto* icon = dynamic_cast<const kRSymb*>(shape.get());
            ASSERT_NE(icon, nullptr);
            const std::string name = icon->GetAttribute("Name");
            SCOPED_TRACE(name);
            const SRect cell = CellOf(member++, static_cast<int>(members.size()), *view);
            const ksText* text = nullptr;
            SRect picture;
            for (const auto& part : icon->PlacedParts().GetMembers()) {
                const ksText* own = part->GetStyle().FindText();
                if (own && !own->Text().empty())
                    text = own;
                else
                    part->GetBounds(picture);
            }
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->Text(), name);
            EXPECT_EQ(text->Font().lfHeight, -20 * nameHeight);
            const TextLayout* layout = text->Layout();
            ASSERT_TRUE(layout && !layout->lines.empty()) << "the name was not drawn";

            // Lines of the name's size: a larger font has taller lines.
            const int lines = static_cast<int>(layout->lines.size());
            EXPECT_LE(layout->extent.dy, lines * planned * 3 / 2);
            dc.SelectFontRec(text->Font());
            ExpectBreaksBetweenWords(name, layout->lines, dc, GetIconTextWidth(palette.Settings()));

            // The drawn block (reported two pixels larger all round) under the picture,
            // the picture and the block inside the cell.
            SRect block = layout->corners.Bounds();
            block.Inflate(-2, -2);
            EXPECT_LE(block.top, picture.bottom);
            EXPECT_LE(picture.top, cell.top);
            EXPECT_GE(picture.left, cell.left);
            EXPECT_LE(picture.right, cell.right);
            EXPECT_GE(block.left, cell.left);
            EXPECT_LE(block.right, cell.right);
            EXPECT_GE(block.bottom, cell.bottom) << "the name runs into the next row";
        }
    }
}

// Shows every set of the palette in turn: within its cell, each icon's picture has drawn
// pixels, of a colour neither of the grid's background nor of the pictures' white ground.
inline void ExpectPicturesDrawnInTheirCells(CPaletteDlg& palette)
{
    kCmdIconViewWnd* view = palette.GetIconView();
    ASSERT_NE(view, nullptr);
    ResourceBitmap background;
    ASSERT_TRUE(background.LoadBitmap(125));
    QSet<QRgb> ground{qRgb(255, 255, 255)};
    for (int y = 0; y < background.Height(); ++y) {
        for (int x = 0; x < background.Width(); ++x)
            ground.insert(background.Image().pixel(x, y) | 0xFF000000u);
    }
    for (int set = 0; set < palette.GetSetList()->count(); ++set) {
        SCOPED_TRACE(palette.GetSetList()->item(set)->text().toStdString());
        palette.GetSetList()->setCurrentRow(set);
        QApplication::processEvents();
        const auto& members = view->GetDrawing()->FindLayer(CPaletteDlg::kIconLayerName)->Members().GetMembers();
        const int columns = std::max(1, view->GetColumns());
        const int rows = (static_cast<int>(members.size()) + columns - 1) / columns;
        view->resize(view->width(), std::max(view->height(), rows * view->GetCellHeight() + 8));
        const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int member = 0;
        for (const auto& shape : members) {
            const auto* icon = dynamic_cast<const kRSymb*>(shape.get());
            ASSERT_NE(icon, nullptr);
            SCOPED_TRACE(icon->GetAttribute("Name"));
            SRect area = CellOf(member++, static_cast<int>(members.size()), *view);
            SRect picture;
            for (const auto& part : icon->PlacedParts().GetMembers()) {
                const ksText* own = part->GetStyle().FindText();
                if (!own || own->Text().empty())
                    part->GetBounds(picture);
            }
            ASSERT_FALSE(picture.IsNull()) << "no picture";
            area.left = std::max(area.left, picture.left);
            area.right = std::min(area.right, picture.right);
            area.top = std::min(area.top, picture.top);
            area.bottom = std::max(area.bottom, picture.bottom);
            view->GetSdc().LPtoDPRect(area);
            const QRect device = QRect(QPoint(std::min(area.left, area.right), std::min(area.top, area.bottom)),
                                       QPoint(std::max(area.left, area.right), std::max(area.top, area.bottom)))
                                     .adjusted(1, 1, -1, -1) &
                                 shown.rect();
            int drawn = 0;
            for (int y = device.top(); y <= device.bottom(); ++y) {
                for (int x = device.left(); x <= device.right(); ++x)
                    drawn += ground.contains(shown.pixel(x, y)) ? 0 : 1;
            }
            EXPECT_GE(drawn, 20) << "a blank picture";
        }
    }
}

} // namespace palette_names
