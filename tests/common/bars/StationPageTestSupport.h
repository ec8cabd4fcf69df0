#pragma once
// A station line copy and the pages of its sheet on the offscreen screen, driven by QTest
// input; messages are recorded, settings live in temporary folders.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"
#include "common/bars/CGridCellEdit.h"
#include "common/bars/CGridCellList.h"
#include "common/bars/CStationPointGrid.h"
#include "common/model/kStationLn.h"
#include "platform/services/MessageSink.h"
#include "ScreenAt96Dpi.h"
#include "SettingsWorld.h"
#include "tests/support/common/application/TestEnvironment.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <string>

// 100 logical units a foot; 10000 a metre.
inline const kScale kStationFeet(kPaperInch, kWorldFoot, 10.0, 100);
inline const kScale kStationMetres(kPaperCentimetre, kWorldMetre, 1.0, 10000);

// Eastward, letters E, W, N, S, increment 100.
inline void MakeEastLine(kStationLn& line)
{
    line.m_nForwardLength = 5500;
    line.m_nBackLength = 500;
    line.m_cForwardLetter = 'E';
    line.m_cBackLetter = 'W';
    line.m_cLeftLetter = 'N';
    line.m_cRightLetter = 'S';
    line.m_nIncrement = 100;
}

class StationPageWorld : public ::testing::Test
{
protected:
    void SetUp() override { MakeEastLine(m_line); }

    // The page shown as a window of its own and made active, so focus moves as on screen.
    template <typename Page>
    Page* Show(Page* page)
    {
        m_window.reset(page);
        page->show();
        QApplication::setActiveWindow(page);
        QApplication::processEvents();
        return page;
    }
    // The cell the grid's editor is open on; (-1, -1) for none.
    static std::pair<int, int> EditorCell(CStationPointGrid& grid)
    {
        if (auto* edit = dynamic_cast<CGridCellEdit*>(grid.GetEditor()))
            return {edit->Row(), edit->Column()};
        if (auto* list = dynamic_cast<CGridCellList*>(grid.GetEditor()))
            return {list->Row(), list->Column()};
        return {-1, -1};
    }
    // The texts of a grid row.
    static std::vector<std::string> Row(CStationPointGrid& grid, int row)
    {
        std::vector<std::string> texts;
        for (int column = 0; column < CStationPointGrid::kColumns; ++column)
            texts.push_back(grid.GetItemText(row, column));
        return texts;
    }

    ScreenAt96Dpi m_screen;
    SettingsWorld m_settings;
    TestEnvironment m_environment;
    MessageRecorder& m_messages = m_environment.RecordMessages();
    kStationLn m_line;
    std::unique_ptr<QWidget> m_window;
};
