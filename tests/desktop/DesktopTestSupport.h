#pragma once
// The desktop program's tests: a program of its own over a settings world, with the
// blocking seams scripted and the messages recorded; drawings written to the world's
// folder as files.
#include "ScreenAt96Dpi.h"
#include "Screenshot.h"
#include "ServicesWorld.h"
#include "common/application/UnitRatios.h"
#include "common/model/CCorvaneDoc.h"
#include "common/shapes/kCfWrap.h"
#include "common/model/kDrawing.h"
#include "common/model/kLayer.h"
#include "common/model/kWrkBk.h"
#include "desktop/CDesktopProgram.h"
#include "desktop/CMainFrame.h"
#include "desktop/CQvDrawView.h"
#include "platform/services/MessageSink.h"
#include "platform/ui/ScriptedBlockingUi.h"
#include "tests/support/common/shell/InstalledProgramServices.h"
#include <QApplication>
#include <QDialog>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include "tests/support/common/application/ModuleEnvironment.h"

class DesktopWorld : public ::testing::Test
{
protected:
    DesktopWorld()
    {
        // An empty drawing asks for a template: OK, without a choice (the default one).
        m_ui.standingDialogs["New Drawing"] = [](QDialog& dialog) {
            dialog.accept();
            return dialog.result();
        };
        // The program reads and writes the world's store as its own.
        m_world.AsTheProgramsStore();
        MakeProgramOver(kEnvironment::Module());
    }

    // The program made (again) over the environment given, as main() makes it over the
    // services it installed.
    void MakeProgramOver(const kEnvironment& base)
    {
        m_program.reset();
        m_program = std::make_unique<CDesktopProgram>(base);
        // A clock that runs so fast that the first idle pass takes the splash away.
        m_program->SetTickSource([this] { return m_tick += CDesktopProgram::kSplashTimeDde; });
    }

    // A drawing file of one drawing "Drawing" whose layers have the names given, the
    // first with a rectangle, written under the world's folder.
    std::string WriteDrawing(const std::string& name, const std::vector<std::string>& layers)
    {
        auto workbook = std::make_unique<kWrkBk>();
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 20.0, 24), ModuleEnvironment());
        for (const std::string& layer : layers)
            drawing->AddLayerByName(layer);
        if (kLayer* first = drawing->FindLayer(layers.front()))
            first->AddShape(new kCfWrap(SRect(-240, 120, 240, -120)), false);
        workbook->AddDrawing(drawing);
        CCorvaneDoc document(ModuleEnvironment(), workbook.release());
        const std::string path = m_world.user.File(name);
        EXPECT_EQ(document.SaveToPath(path), 1);
        return path;
    }
    std::string WriteBytes(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_world.user.File(name);
        SettingsWorld::WriteFile(path, bytes);
        return path;
    }
    // Starts the program with the arguments; the main window is shown (offscreen).
    bool Start(const std::vector<std::string>& arguments)
    {
        const bool started = m_program->InitInstance(arguments);
        QApplication::processEvents();
        return started;
    }

    ScreenAt96Dpi m_screen;
    ServicesWorld m_world;
    ScriptedBlockingUi m_ui;
    MessageRecorder& m_messages = m_world.Environment().RecordMessages();
    std::unique_ptr<CDesktopProgram> m_program;
    DWORD m_tick = 0;

private:
    // A clock that runs so fast that the first idle pass takes the splash away.
    void RunFastClock()
    {
        m_program->SetTickSource([this] { return m_tick += CDesktopProgram::kSplashTimeDde; });
    }
};
