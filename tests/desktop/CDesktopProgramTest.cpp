#include "DesktopTestSupport.h"
#include "FileOpenCounter.h"
#include "NotAFile.h"
#include "SavingChild.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "common/application/CheckDrawingFileHeader.h"
#include "common/application/kEnvironment.h"
#include "common/editor/IconBackground.h"
#include "common/editor/kDrawingEditWnd.h"
#include "common/application/kPrtSettingsDrawing.h"
#include "common/context/PrintZoom.h"
#include "common/model/kCmdGroup.h"
#include "common/model/DocumentFiles.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/COleServerObject.h"
#include "platform/olectl/OleEmbedding.h"
#include <QDeadlineTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <deque>
#include <functional>
#include "platform/gdi/CBrush.h"
#include "platform/gdi/GdiDefs.h"
#include "platform/services/StringTable.h"
#include "platform/profile/CProfile.h"
#include "common/application/kSettings.h"
#include "platform/profile/CProfileFile.h"
#include "platform/ui/CCommandRouter.h"
#include "platform/ui/FileDialogFolder.h"
#include "common/application/CommandIds.h"
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <QKeySequence>
#include <QAction>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

using CDesktopProgramTest = DesktopWorld;

// The whole file, as bytes.
std::string FileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST_F(CDesktopProgramTest, StartsWithANewDrawingAndTheProfileLimits)
{
    ASSERT_TRUE(Start({}));
    EXPECT_EQ(m_program->GetApp().m_nCoordinateMax, 1000000);
    EXPECT_EQ(m_program->GetApp().m_nGdiCoordinateLimit, 0x1FFFFFFF);
    EXPECT_EQ(&TheApp(), &m_program->GetApp());
    // The program's drawings find the record through its environment.
    EXPECT_EQ(&m_program->Environment().App(), &m_program->GetApp());
    // The program's profile, the user's laid over it from the start, is what its
    // environment reads.
    CProfile& profile = m_program->Environment().Settings().Profile();
    EXPECT_EQ(profile.GetFilePath(), m_world.SharedPath("qvd2de.ini"));
    EXPECT_EQ(profile.GetUserFilePath(), m_world.PerUserPath("qvd2de.ini"));
    CMainFrame* frame = m_program->GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(frame->isMaximized()) << "StartMaximized defaults to 1";
    ASSERT_EQ(m_program->GetViews().size(), 1u);
    EXPECT_EQ(m_program->GetViews()[0]->GetTitle(), "Drawing1");
    EXPECT_EQ(frame->GetShownMenu(), 801u);
    // A maximised document names itself ("[*]" is its modified mark's place).
    EXPECT_EQ(frame->windowTitle().remove("[*]"), "Corvane Draw - [Drawing1]");

    // Items whose dialogs come later stay disabled; the file commands, the print preview,
    // Print to Scale, Save As Template and About work (the print dialogs are the program's
    // services' to offer).
    CCommandRouter& router = frame->GetRouter();
    // (The options sheet is the program services' to install.)
    for (UINT later : {37001u, 37005u}) {
        SCOPED_TRACE(later);
        EXPECT_FALSE(router.Query(later).IsEnabled());
    }
    for (UINT working : {57600u, 57601u, 57602u, 57603u, 57604u, 57665u, 32782u, 57650u, 57609u, 36014u, 36000u, 57664u}) {
        SCOPED_TRACE(working);
        EXPECT_TRUE(router.Query(working).IsEnabled());
    }

    m_program->GetViews()[0]->GetFrame()->close();
    QApplication::processEvents();
    EXPECT_TRUE(m_program->GetViews().empty());
    EXPECT_EQ(frame->GetShownMenu(), 800u);
}

TEST_F(CDesktopProgramTest, ProfileSetsTheLimitsTheBackgroundAndTheWindow)
{
    struct Case {
        const char* profile;
        int coordinateMax;
        UINT brushStyle;
        COLORREF color;
        bool maximized;
    };
    const Case cases[] = {
        {"[Colors]\nIconBackground=255\n[Visual]\nStartMaximized=0\n", 1000000, BS_SOLID, 255, false},
        {"[Colors]\nIconBackground=-1\n[GDI]\nCoordinateMaxNT=2000\n", 2000, BS_PATTERN, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        m_world.ReloadProfile(c.profile);
        auto program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        ASSERT_TRUE(program->InitInstance({}));
        EXPECT_EQ(program->GetApp().m_nCoordinateMax, c.coordinateMax);
        LOGBRUSH brush{};
        IconBackgroundBrush(m_world.Store())->GetLogBrush(&brush);
        EXPECT_EQ(brush.lbStyle, c.brushStyle);
        if (c.brushStyle == BS_SOLID) {
            EXPECT_EQ(brush.lbColor, c.color);
        }
        EXPECT_EQ(program->GetMainFrame()->isMaximized(), c.maximized);
    }
}

TEST_F(CDesktopProgramTest, RefusedFilesShowTheirMessageAndOpenNothing)
{
    const std::string valid = SettingsWorld::ReadFile(WriteDrawing("valid.qvd", {"Layer"}));
    std::string laterRelease = valid;
    laterRelease[0] = 7;
    std::string damaged = valid.substr(0, 40) + std::string(60, '\x5A');
    struct Case {
        const char* name;
        std::string bytes;
        UINT stringId;
    };
    const Case cases[] = {
        {"five bytes", std::string("\x06QVD\x00", 5), 95},
        {"later release", laterRelease, 88},
        {"damaged body", damaged, 95},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_messages.messages.clear();
        auto program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        EXPECT_TRUE(program->InitInstance({WriteBytes(std::string(c.name) + ".qvd", c.bytes)}))
            << "a drawing that does not open leaves the program running";
        EXPECT_TRUE(program->GetViews().empty());
        ASSERT_EQ(m_messages.messages.size(), 1u);
        std::string expected = LoadString(c.stringId);
        expected.replace(expected.find("%1"), 2, "Corvane Draw");
        // The file refused is named after the reason.
        EXPECT_EQ(m_messages.messages[0].text, expected + "\n" + m_world.user.File(std::string(c.name) + ".qvd"));
        program->ExitInstance();
    }
    EXPECT_EQ(LoadString(95).back(), ' ');
}

// A missing file, a pipe or a folder named on the command line is refused at once (no
// wait for a writer) with its name and the reason, and the program stays open.
TEST_F(CDesktopProgramTest, AFileThatDoesNotOpenIsNamedWithItsReasonAndTheProgramStays)
{
    TempDir dir;
    const ReaderDeadline deadline;
    std::vector<std::string> paths = NotAFile(dir, "scene.qvd");
    paths.push_back(dir.File("missing.qvd"));
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        m_messages.messages.clear();
        auto program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        EXPECT_TRUE(program->InitInstance({path}));
        EXPECT_TRUE(program->GetViews().empty());
        ASSERT_NE(program->GetMainFrame(), nullptr);
        ASSERT_EQ(m_messages.messages.size(), 1u);
        const std::string& text = m_messages.messages[0].text;
        EXPECT_EQ(text.rfind("Failed to open document.\n", 0), 0u) << text;
        EXPECT_NE(text.find(path), std::string::npos) << text;
        if (path == dir.File("missing.qvd")) {
            EXPECT_NE(text.find(std::strerror(ENOENT)), std::string::npos) << text;
        }
        program->ExitInstance();
    }
}

// The program started with a drawing removes what saves and exports killed midway left in
// its folder; what a running program is writing there stays.
TEST_F(CDesktopProgramTest, StartingWithADrawingClearsWhatKilledSavesLeftBesideIt)
{
    const std::string path = WriteDrawing("scene.qvd", {"Roadway"});
    const std::string folder = QFileInfo(QString::fromStdString(path)).absolutePath().toStdString();
    SavingChild ended([](const std::function<void()>& halfway) { halfway(); });
    const std::string dead = std::to_string(ended.Pid());
    ended.Kill();
    const std::string living = ".other.qvd." + std::to_string(::getppid()) + "-1.tmp";
    for (const std::string& name : {".scene.qvd." + dead + "-1.tmp", ".scene.png." + dead + "-2.tmp", living})
        SettingsWorld::WriteFile(folder + "/" + name, "partial");
    ASSERT_TRUE(Start({path}));
    std::vector<std::string> temporaries;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".tmp")
            temporaries.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(temporaries, std::vector<std::string>{living});
}

// Opening a drawing opens its file once, on the command line as from File > Open; a
// drawing open already comes to the front without reading its file again.
TEST_F(CDesktopProgramTest, ADrawingFileIsOpenedOnce)
{
    const std::string path = WriteDrawing("scene.qvd", {"Roadway", "Notes"});
    FileOpenCounter counter(path);
    ASSERT_TRUE(Start({path}));
    ASSERT_EQ(m_program->GetViews().size(), 1u);
    EXPECT_EQ(counter.Opens(), 1);
    EXPECT_EQ(m_program->GetViews()[0]->GetDocument()->GetFileStamp(), FileStamp::Of(path));

    CCorvaneDoc* document = m_program->GetViews()[0]->GetDocument();
    EXPECT_EQ(m_program->OpenDocumentFile(path), document);
    EXPECT_EQ(counter.Opens(), 0);
    EXPECT_TRUE(m_messages.messages.empty());
}

TEST_F(CDesktopProgramTest, EmbeddingAndAutomationStartNoWindow)
{
    const std::string path = WriteDrawing("scene.qvd", {"Layer"});
    // Without a session bus: a start for embedding serves nothing and ends.
    ScopedEnv noBus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    for (const char* flag : {"/embedding", "-Automation"}) {
        SCOPED_TRACE(flag);
        auto program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        ASSERT_TRUE(program->InitInstance({flag, path}));
        EXPECT_FALSE(program->GetMainFrame()->isVisible());
        EXPECT_TRUE(program->GetViews().empty());
    }
}

// A container's open verb starts the program on the file of the embedded drawing: it opens
// in the program's own window with the embedded-editing menu and keys, Update writes the
// container's file, and closing with changes updates it too, then the program ends.
TEST_F(CDesktopProgramTest, AnEmbeddedDrawingOpensInItsOwnWindowAndUpdatesTheContainersFile)
{
    const std::string item = WriteDrawing("item.qvd", {"Layer"});
    const std::string before = FileBytes(item);
    ASSERT_TRUE(Start({"-Embedding", "-Item", item, "-Container", "Report.ctr"}));
    CMainFrame* frame = m_program->GetMainFrame();
    EXPECT_TRUE(frame->isVisible());
    ASSERT_EQ(m_program->GetViews().size(), 1u);
    CQvDrawView* view = m_program->GetViews()[0];
    EXPECT_TRUE(view->IsEmbedded());
    EXPECT_EQ(view->GetTitle(), "Drawing in Report.ctr");
    EXPECT_EQ(frame->GetShownMenu(), 5u);
    EXPECT_TRUE(m_program->GetRecentFileList().GetPaths().empty()) << "the container's file is no recent file";

    // Menu 5: Update and Save Copy As in place of Save and Save As; Ctrl+S updates.
    CCommandRouter& router = frame->GetRouter();
    QMenu* file = frame->menuBar()->actions().front()->menu();
    ASSERT_NE(file, nullptr);
    QStringList items;
    for (QAction* action : file->actions())
        items << action->text();
    EXPECT_TRUE(items.contains("&Update\tCtrl+S") || items.contains("&Update")) << items.join("|").toStdString();
    EXPECT_FALSE(items.join("|").contains("&Import"));
    EXPECT_TRUE(router.Query(57610).IsEnabled());
    EXPECT_TRUE(router.Query(57611).IsEnabled());
    EXPECT_TRUE(router.Action(57610)->shortcuts().contains(QKeySequence("Ctrl+S")));
    EXPECT_FALSE(router.Action(57603)->shortcuts().contains(QKeySequence("Ctrl+S")));

    // An edit, then Update: the container's file is the document as saved.
    kDrawing* drawing = view->GetCurrentDrawing();
    ASSERT_NE(drawing, nullptr);
    drawing->AddLayerByName("Added");
    view->GetDocument()->SetModifiedFlag(true);
    ASSERT_TRUE(router.Execute(57610));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    const std::string updated = FileBytes(item);
    EXPECT_NE(updated, before);
    const std::string expected = m_world.user.File("expected.qvd");
    ASSERT_EQ(view->GetDocument()->SaveToPath(expected), 1);
    EXPECT_EQ(updated, FileBytes(expected));

    // The toolbar's Save updates too.
    drawing->AddLayerByName("Saved");
    view->GetDocument()->SetModifiedFlag(true);
    ASSERT_TRUE(router.Execute(57603));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    ASSERT_EQ(view->GetDocument()->SaveToPath(expected), 1);
    EXPECT_EQ(FileBytes(item), FileBytes(expected));
    EXPECT_TRUE(view->GetPathName().empty()) << "the drawing stays the container's";

    // Another edit and the window closed: no question, the container's file is updated,
    // and the program's main window goes with it.
    drawing->AddLayerByName("Second");
    view->GetDocument()->SetModifiedFlag(true);
    ASSERT_EQ(view->GetDocument()->SaveToPath(expected), 1);
    view->GetFrame()->close();
    // The window goes as the event loop deletes it.
    for (int i = 0; i < 50 && frame->isVisible(); ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_TRUE(m_messages.messages.empty());
    EXPECT_EQ(FileBytes(item), FileBytes(expected));
    EXPECT_FALSE(frame->isVisible());
}

// The container that started the program on its file ends while its drawing is open: the
// window says so at once, Update says the drawing was not delivered and keeps the changes
// marked, and the user's copy in a file of their own holds them; closing asks the same.
TEST_F(CDesktopProgramTest, AnEmbeddedDrawingWhoseContainerHasGoneKeepsItsChangesForAFile)
{
    const std::string item = WriteDrawing("item.qvd", {"Layer"});
    const std::string stored = FileBytes(item);
    QProcess container;
    container.start("sleep", {"600"});
    ASSERT_TRUE(container.waitForStarted());
    ASSERT_TRUE(Start({"-Embedding", "-Item", item, "-Container", "Report", "-ContainerProcess",
                       std::to_string(container.processId())}));
    ASSERT_EQ(m_program->GetViews().size(), 1u);
    CQvDrawView* view = m_program->GetViews()[0];
    CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
    kDrawing* drawing = view->GetCurrentDrawing();
    ASSERT_NE(drawing, nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(m_messages.messages.empty()) << "the container is still there";

    // The container ends: told at once, whatever the user does next.
    container.kill();
    ASSERT_TRUE(container.waitForFinished());
    m_messages.replies = {IDNO};
    const QDeadlineTimer deadline(30000);
    while (m_messages.messages.empty() && !deadline.hasExpired())
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_NE(m_messages.messages[0].text.find("The container of Drawing in Report has closed"), std::string::npos)
        << m_messages.messages[0].text;
    EXPECT_EQ(m_messages.messages[0].type & 0x0F, UINT(MB_YESNO));
    EXPECT_TRUE(view->IsContainerLost());

    struct Step
    {
        const char* what;
        std::function<void()> act;
        std::vector<int> replies;
        std::deque<std::string> fileNames;
        const char* said;     // the start of the message shown
        bool modified;        // the changes stay marked
        bool windowStays;
    };
    const std::string copy = m_world.user.File("copy.qvd");
    const Step steps[] = {
        {"Update, no copy", [&] { router.Execute(57610); }, {IDNO}, {}, "The update could not be delivered", true, true},
        {"Update, copy cancelled", [&] { router.Execute(57610); }, {IDYES}, {""}, "The update could not be delivered",
         true, true},
        {"Ctrl+S's Save, a copy saved", [&] { router.Execute(57603); }, {IDYES}, {copy},
         "The update could not be delivered", false, true},
        {"closing, cancelled", [&] { view->GetFrame()->close(); }, {IDCANCEL}, {}, "The container of Drawing in Report",
         true, true},
        {"closing, no copy", [&] { view->GetFrame()->close(); }, {IDNO}, {}, "The container of Drawing in Report", true,
         false},
    };
    QPointer<QWidget> frame = view->GetFrame();
    int edits = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        ASSERT_TRUE(frame);
        drawing->AddLayerByName("Edit " + std::to_string(++edits));
        view->GetDocument()->SetModifiedFlag(true);
        m_messages.messages.clear();
        m_messages.replies = step.replies;
        m_ui.fileNames = step.fileNames;
        step.act();
        for (int i = 0; i < 20 && frame; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_EQ(m_messages.messages.size(), 1u);
        EXPECT_EQ(m_messages.messages[0].text.rfind(step.said, 0), 0u) << m_messages.messages[0].text;
        EXPECT_NE(m_messages.messages[0].text.find("Save a copy of the drawing to a file"), std::string::npos);
        EXPECT_EQ(bool(frame), step.windowStays);
        if (frame) {
            EXPECT_EQ(view->GetDocument()->IsModified(), step.modified);
        }
        EXPECT_EQ(FileBytes(item), stored) << "nothing goes to the gone container's file";
    }
    // The copy holds the drawing as it was when it was saved: three layers added.
    std::unique_ptr<CCorvaneDoc> saved(LoadDocumentFile(ModuleEnvironment(), copy));
    ASSERT_NE(saved, nullptr);
    kDrawing* copied = saved->GetWrkBk()->GetDrawingAt(0);
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->FindLayer("Edit 3"), nullptr);
    EXPECT_EQ(copied->FindLayer("Edit 4"), nullptr);
}

// The container that started the program on its file closes the object: its request
// beside the file closes the window as its option says, without a question when nothing
// changed; a prompt the user cancels keeps the window, whose changes then find the
// container closed. The request is answered by its removal; the program ends with its
// last window.
TEST_F(CDesktopProgramTest, AContainersCloseClosesTheWindowAsItsOptionSays)
{
    QProcess container;
    container.start("sleep", {"600"});
    ASSERT_TRUE(container.waitForStarted());
    struct Case
    {
        const char* what;
        DWORD option;
        bool edit;
        std::vector<int> replies;
        bool asked;
        bool delivered;
        bool windowStays;
    };
    const Case cases[] = {
        {"nothing changed", OLECLOSE_SAVEIFDIRTY, false, {}, false, false, false},
        {"nothing changed, prompt", OLECLOSE_PROMPTSAVE, false, {}, false, false, false},
        {"save", OLECLOSE_SAVEIFDIRTY, true, {}, false, true, false},
        {"no save", OLECLOSE_NOSAVE, true, {}, false, false, false},
        {"prompt, yes", OLECLOSE_PROMPTSAVE, true, {IDYES}, true, true, false},
        {"prompt, no", OLECLOSE_PROMPTSAVE, true, {IDNO}, true, false, false},
        {"prompt, cancelled", OLECLOSE_PROMPTSAVE, true, {IDCANCEL}, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string item = WriteDrawing("item.qvd", {"Layer"});
        const std::string stored = FileBytes(item);
        // One program at a time: the module's environment is the living program's.
        m_program.reset();
        MakeProgramOver(kEnvironment::Module());
        ASSERT_TRUE(Start({"-Embedding", "-Item", item, "-Container", "Report", "-ContainerProcess",
                           std::to_string(container.processId())}));
        ASSERT_EQ(m_program->GetViews().size(), 1u);
        CQvDrawView* view = m_program->GetViews()[0];
        QPointer<QWidget> window = view->GetFrame();
        CMainFrame* frame = m_program->GetMainFrame();
        if (c.edit) {
            view->GetCurrentDrawing()->AddLayerByName("Edited");
            view->GetDocument()->SetModifiedFlag(true);
        }
        const std::string edited = m_world.user.File("edited.qvd");
        ASSERT_EQ(view->GetDocument()->SaveToPath(edited), 1);
        m_messages.messages.clear();
        m_messages.replies = c.replies;
        // The request as the container makes it: its own, private, naming its process.
        const QString request = QString::fromStdString(COleServerObject::CloseRequestFile(item));
        const QString answer = QString::fromStdString(COleServerObject::CloseAnswerFile(item));
        {
            QFile file(request);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
            file.write(QByteArray::number(c.option) + ' ' + QByteArray::number(container.processId()) + '\n');
        }
        const QDeadlineTimer deadline(30000);
        const auto settled = [&] {
            return !QFile::exists(request) && QFile::exists(answer) && bool(window) == c.windowStays &&
                   frame->isVisible() == c.windowStays;
        };
        while (!settled() && !deadline.hasExpired()) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_FALSE(QFile::exists(request)) << "the request is taken";
        {
            // Answered with the window's fate: closed, or kept by the user's Cancel.
            QFile file(answer);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the request is answered";
            EXPECT_EQ(file.readAll(), c.windowStays ? "8004000C\n" : "00000000\n");
            EXPECT_EQ(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                << "the answer is the user's alone";
            file.remove();
        }
        EXPECT_EQ(bool(window), c.windowStays);
        ASSERT_EQ(m_messages.messages.size(), c.asked ? 1u : 0u);
        if (c.asked)
            EXPECT_EQ(m_messages.messages[0].text, "Save changes to Drawing in Report?");
        EXPECT_EQ(FileBytes(item), c.delivered ? FileBytes(edited) : stored);
        EXPECT_EQ(frame->isVisible(), c.windowStays) << "the program ends with its last window";
        if (window) {
            // The container is done with the drawing: the changes go to a copy or nowhere.
            m_messages.replies = {IDNO};
            window->close();
            for (int i = 0; i < 50 && window; ++i) {
                QApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
            EXPECT_FALSE(window);
            ASSERT_EQ(m_messages.messages.size(), 2u);
            EXPECT_EQ(m_messages.messages[1].text.rfind("The container of Drawing in Report has closed", 0), 0u)
                << m_messages.messages[1].text;
            EXPECT_EQ(FileBytes(item), stored);
        }
        m_program.reset();
    }
    container.kill();
    container.waitForFinished();
}

// How the program was started decides how a step fits the text: to the drawing's page,
// or, for a container or an automation client, to the server's print rectangle; an undo
// in a program started for embedding fits it to that rectangle.
TEST_F(CDesktopProgramTest, TheStepsFitTheTextAsTheProgramWasStarted)
{
    const std::string item = WriteDrawing("item.qvd", {"Layer"});
    struct Case
    {
        std::vector<std::string> arguments;
        bool server;
    };
    const Case cases[] = {
        {{"-Embedding", "-Item", item, "-Container", "Report"}, true},
        {{item}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        // One program at a time: each installs its application object while it lives.
        m_program.reset();
        m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
        m_program->SetTickSource([this] { return m_tick += CDesktopProgram::kSplashTimeDde; });
        ASSERT_TRUE(Start(c.arguments));
        EXPECT_EQ(m_program->Environment().IsServerMode(), c.server);
        CQvDrawView* view = m_program->GetActiveView();
        ASSERT_NE(view, nullptr);
        kDrawing* drawing = view->GetCurrentDrawing();
        kDrawingEditWnd* editor = view->GetEditorWnd();
        ASSERT_TRUE(drawing && editor);
        // A step on the rectangle, undone by the user's Undo.
        kLayer* layer = drawing->GetCurrentLayer();
        layer->Members().SelectById(layer->Members().GetMembers().front()->GetId());
        CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
        ASSERT_TRUE(router.Execute(35785));
        editor->GetSdc().SetTextZoom(1.0, TRUE);
        ASSERT_TRUE(router.Execute(57643));

        // The page is measured on the program's printer, or on the screen without one.
        CDC screen;
        screen.CreateRecordingDC(GdiDeviceInfo::Screen());
        CDC* printer = m_program->GetMainFrame()->GetPrinterDC();
        if (!printer)
            printer = &screen;
        SRect bounds;
        drawing->GetExtent(bounds, editor->GetSdc(), false);
        int width = 0, height = 0, margin = 0;
        TheApp().GetServerPrintRect(drawing->Environment().Settings(), width, height, margin);
        const float inch = 0.0003937007859349251f;
        const double server = ComputeFitZoom(drawing->GetScale(), bounds, drawing->Environment().Settings(), printer,
                                             width * inch, height * inch, margin * inch);
        kPrtSettingsDrawing page;
        drawing->GetPrintSettings(page);
        const double desktop =
            ComputePrintZoom(page, drawing->GetScale(), bounds, drawing->Environment().Settings(), printer);
        ASSERT_NE(server, desktop) << "the case tells the two apart";
        EXPECT_EQ(editor->GetSdc().m_dTextZoom, c.server ? server : desktop);
        m_program.reset();
        EXPECT_FALSE(kEnvironment::Module().IsServerMode()) << "the mode went with the program";
    }
    m_program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
    ASSERT_TRUE(Start({"-Automation"}));
    EXPECT_TRUE(m_program->Environment().IsServerMode());
}

// A program the user started edits a container's drawing beside the user's own: that
// window shows the embedded-editing menu, the others menu 801, and the program stays when
// the container's window closes.
TEST_F(CDesktopProgramTest, AProgramTheUserStartedEditsAContainersDrawingInAWindowOfItsOwn)
{
    ASSERT_TRUE(Start({WriteDrawing("own.qvd", {"Layer"})}));
    CMainFrame* frame = m_program->GetMainFrame();
    EXPECT_EQ(frame->GetShownMenu(), UINT(CMainFrame::IDR_DOCUMENT));
    CQvDrawView* own = m_program->GetActiveView();
    ASSERT_NE(own, nullptr);

    std::unique_ptr<CCorvaneDoc> item(LoadDocumentFile(ModuleEnvironment(), WriteDrawing("item.qvd", {"Layer"})));
    ASSERT_NE(item, nullptr);
    CQvDrawView* embedded = m_program->OpenEmbeddedDocument(std::move(item), "Report");
    ASSERT_NE(embedded, nullptr);
    int sent = 0;
    embedded->SetEmbeddingLink([&](const std::vector<BYTE>&) { return ++sent, true; });
    frame->UpdateMenuBar();
    EXPECT_EQ(frame->GetShownMenu(), UINT(CMainFrame::IDR_SRVR_EMBEDDED));
    m_program->BringViewForward(own);
    EXPECT_EQ(frame->GetShownMenu(), UINT(CMainFrame::IDR_DOCUMENT));
    m_program->BringViewForward(embedded);
    EXPECT_EQ(frame->GetShownMenu(), UINT(CMainFrame::IDR_SRVR_EMBEDDED));
    // Ctrl+S's Save updates the container there.
    ASSERT_TRUE(frame->GetRouter().Execute(57603));
    EXPECT_EQ(sent, 1);

    // The user's own drawing closed first, then the container's: the program stays.
    for (CQvDrawView* view : {own, embedded}) {
        QPointer<QWidget> window = view->GetFrame();
        window->close();
        for (int i = 0; i < 50 && window; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ASSERT_FALSE(window);
    }
    QApplication::processEvents();
    EXPECT_TRUE(m_program->GetViews().empty());
    EXPECT_TRUE(frame->isVisible()) << "the user's program stays";
}

TEST_F(CDesktopProgramTest, AnEmbeddedDrawingThatDoesNotReadOpensNothing)
{
    const std::string item = WriteBytes("damaged.qvd", std::string("\x06QVD", 4) + std::string(40, '\x7F'));
    EXPECT_FALSE(Start({"-Embedding", "-Item", item, "-Container", "Report"}));
    EXPECT_TRUE(m_program->GetViews().empty());
    ASSERT_EQ(m_messages.messages.size(), 1u);
    EXPECT_FALSE(m_messages.messages[0].text.empty());
}

TEST_F(CDesktopProgramTest, ShellOpensOnlyRegularFiles)
{
    ASSERT_TRUE(Start({}));
    kDesktopShell& shell = DesktopShell(kEnvironment::Module());
    ASSERT_EQ(&shell, static_cast<kDesktopShell*>(m_program.get()));
    // Neither reaches the desktop's handler: nothing is there to open.
    EXPECT_FALSE(shell.OpenWithShell(m_world.SharedPath("missing.rtf")));
    EXPECT_FALSE(shell.OpenWithShell(std::filesystem::temp_directory_path().string()));
    EXPECT_FALSE(shell.OpenWithShell(""));
}

// The recent files and the window's place are the user's: read from the user's own
// profile (the placement, where the user has none, from the shared one) and written there,
// the shared profile left as the installation wrote it.
TEST_F(CDesktopProgramTest, RecentFilesAndPlacementLiveInTheUsersProfile)
{
    const std::string first = WriteDrawing("first.qvd", {"Layer"});
    const std::string second = WriteDrawing("second.qvd", {"Layer"});
    m_world.ReloadProfile("[Visual]\nStartMaximized=0\nWindowPlacement=10 20 640 480\n");
    const std::string user = m_world.PerUserPath();
    std::filesystem::create_directories(std::filesystem::path(SettingsWorld::NativeOf(user)).parent_path());
    SettingsWorld::WriteFile(user, "[Recent File List]\nFile1=" + second + "\n");
    auto program = std::make_unique<CDesktopProgram>(kEnvironment::Module());
    ASSERT_TRUE(program->InitInstance({first}));
    EXPECT_EQ(program->GetMainFrame()->normalGeometry().size(), QSize(640, 480));
    EXPECT_EQ(program->GetRecentFileList().GetPaths(), (std::vector<std::string>{first, second}));
    // The file dialogs open where the newest file is.
    EXPECT_EQ(FileDialogFolder(), QFileInfo(QString::fromStdString(first)).absolutePath().toStdString());

    // The File menu shows both, numbered; the recent command opens the second one.
    CCommandRouter& router = program->GetMainFrame()->GetRouter();
    router.UpdateActions();
    EXPECT_EQ(router.Action(57616)->text().toStdString(), "&1 " + first);
    EXPECT_EQ(router.Action(57617)->text().toStdString(), "&2 " + second);
    EXPECT_TRUE(router.Action(57617)->isVisible());
    EXPECT_FALSE(router.Action(57618)->isVisible());
    ASSERT_TRUE(router.Execute(57617));
    ASSERT_EQ(program->GetViews().size(), 2u);
    EXPECT_EQ(program->GetActiveView()->GetPathName(), second);
    // Opening a file that is open already brings its window forward.
    program->OpenDocumentFile(first);
    EXPECT_EQ(program->GetViews().size(), 2u);
    EXPECT_EQ(program->GetActiveView()->GetPathName(), first);

    program->GetMainFrame()->setGeometry(30, 40, 700, 500);
    program->ExitInstance();
    const CProfileFile saved(user);
    EXPECT_EQ(saved.GetString("Recent File List", "File1", ""), second);
    EXPECT_EQ(saved.GetString("Recent File List", "File2", ""), first);
    EXPECT_FALSE(saved.HasKey("Recent File List", "File3"));
    EXPECT_EQ(saved.GetString("Visual", "WindowPlacement", ""), "30 40 700 500");
    const CProfileFile installed(m_world.SharedPath());
    EXPECT_TRUE(installed.GetKeyNames("Recent File List").empty());
    EXPECT_EQ(installed.GetString("Visual", "WindowPlacement", ""), "10 20 640 480");
}

// The folder the program runs in, for the life of the object; the one before put back.
class ScopedCurrentFolder
{
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : m_before(std::filesystem::current_path())
    {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() { std::filesystem::current_path(m_before); }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path m_before;
};

// A drawing is one file however its path was typed: relative to the program's folder, with
// "." and "..", or through a symbolic link (which leads to its target). Each way opens the
// one window and keeps one entry, the file's absolute path, which the recent command
// opens again from a program started in another folder.
TEST_F(CDesktopProgramTest, RecentFilesHoldEachFileOnceByItsWholePath)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_world.user.File("sub"));
    const std::string road = fs::canonical(WriteDrawing("sub/road.qvd", {"Layer"})).string();
    const std::string other = fs::canonical(WriteDrawing("other.qvd", {"Layer"})).string();
    fs::create_symlink("sub/road.qvd", m_world.user.File("latest.qvd"));
    {
        const ScopedCurrentFolder folder(m_world.user.Path());
        ASSERT_TRUE(Start({"sub/road.qvd"}));
        for (const char* typed : {"sub/road.qvd", "./sub/../sub/road.qvd", "latest.qvd", "sub//./road.qvd"}) {
            SCOPED_TRACE(typed);
            ASSERT_NE(m_program->OpenDocumentFile(typed), nullptr);
            EXPECT_EQ(m_program->GetViews().size(), 1u);
            EXPECT_EQ(m_program->GetActiveView()->GetPathName(), road);
            EXPECT_EQ(m_program->GetRecentFileList().GetPaths(), std::vector<std::string>{road});
        }
        ASSERT_NE(m_program->OpenDocumentFile("sub/../other.qvd"), nullptr);
        EXPECT_EQ(m_program->GetRecentFileList().GetPaths(), (std::vector<std::string>{other, road}));
        m_program->ExitInstance();
    }
    const ScopedCurrentFolder elsewhere(m_world.sys.Path());
    // The module's environment is the old program's until it has gone.
    m_program.reset();
    MakeProgramOver(kEnvironment::Module());
    ASSERT_TRUE(Start({}));
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdRecentFileFirst + 1));
    ASSERT_NE(m_program->GetActiveView(), nullptr);
    EXPECT_EQ(m_program->GetActiveView()->GetPathName(), road);
    EXPECT_TRUE(m_messages.messages.empty());
}

// A list an earlier version wrote is made whole as it is read: an entry relative to the
// folder the program starts in, with "." or "..", or through a link to the file or to its
// folder names the file by its canonical path; a file listed again keeps its newer place;
// an entry whose file has vanished is dropped (without the file its links cannot be
// followed). The menu names each file once, the list is written back so, and a program
// started in another folder opens the files from it.
TEST_F(CDesktopProgramTest, AStoredListIsMadeWholeAndMergedAsItIsRead)
{
    namespace fs = std::filesystem;
    fs::create_directories(m_world.user.File("sub"));
    const std::string road = fs::canonical(WriteDrawing("sub/road.qvd", {"Layer"})).string();
    const std::string other = fs::canonical(WriteDrawing("other.qvd", {"Layer"})).string();
    const std::string gone = WriteDrawing("gone.qvd", {"Layer"});
    fs::remove(gone);
    fs::create_symlink("sub/road.qvd", m_world.user.File("latest.qvd"));
    fs::create_symlink("sub", m_world.user.File("linked"));
    const std::string top = m_world.user.Path();
    const std::string user = m_world.PerUserPath();
    fs::create_directories(fs::path(SettingsWorld::NativeOf(user)).parent_path());
    const struct
    {
        const char* what;
        std::vector<std::string> stored;
        std::vector<std::string> read;
    } cases[] = {
        {"relative, .. and a link to the file", {"sub/road.qvd", top + "/sub/../sub/road.qvd", top + "/latest.qvd"}, {road}},
        {". and a link to the folder", {"./other.qvd", top + "/linked/road.qvd", "sub/./road.qvd", "latest.qvd"},
         {other, road}},
        {"a vanished file among them", {gone, "linked/../other.qvd", "gone.qvd", "sub/road.qvd"}, {other, road}},
        {"only vanished files", {gone, "./gone.qvd"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string list = "[Recent File List]\n";
        for (size_t i = 0; i < c.stored.size(); ++i)
            list += "File" + std::to_string(i + 1) + "=" + c.stored[i] + "\n";
        SettingsWorld::WriteFile(user, list);
        {
            const ScopedCurrentFolder folder(top);
            // The module's environment is the old program's until it has gone.
            m_program.reset();
            MakeProgramOver(kEnvironment::Module());
            ASSERT_TRUE(Start({}));
        }
        EXPECT_EQ(m_program->GetRecentFileList().GetPaths(), c.read);
        CCommandRouter& router = m_program->GetMainFrame()->GetRouter();
        router.UpdateActions();
        for (size_t i = 0; i < c.read.size(); ++i)
            EXPECT_EQ(router.Action(kCmdIdRecentFileFirst + UINT(i))->text().toStdString(),
                      "&" + std::to_string(i + 1) + " " + c.read[i]);
        if (!c.read.empty())
            EXPECT_FALSE(router.Action(kCmdIdRecentFileFirst + UINT(c.read.size()))->isVisible());
        m_program->ExitInstance();
        m_program.reset();
        const CProfileFile saved(user);
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(saved.GetString("Recent File List", "File" + std::to_string(i + 1), ""),
                      i < c.read.size() ? c.read[i] : "");
    }
    // Written back whole, the list opens its files from anywhere.
    SettingsWorld::WriteFile(user, "[Recent File List]\nFile1=sub/../sub/road.qvd\nFile2=./other.qvd\n");
    {
        const ScopedCurrentFolder folder(top);
        m_program.reset();
        MakeProgramOver(kEnvironment::Module());
        ASSERT_TRUE(Start({}));
        m_program->ExitInstance();
        m_program.reset();
    }
    const ScopedCurrentFolder elsewhere(m_world.sys.Path());
    m_program.reset();
    MakeProgramOver(kEnvironment::Module());
    ASSERT_TRUE(Start({}));
    for (const std::string& expected : {road, other}) {
        const UINT index = expected == road ? 0 : 1;
        ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdRecentFileFirst + index));
        ASSERT_NE(m_program->GetActiveView(), nullptr);
        EXPECT_EQ(m_program->GetActiveView()->GetPathName(), expected);
    }
    EXPECT_TRUE(m_messages.messages.empty());
}

// Save As of a new drawing proposes its name in the folder of the file last opened or
// saved; with none, the user's documents folder (the home folder when there is none).
TEST_F(CDesktopProgramTest, FileDialogsOpenInTheLastFolderUsed)
{
    RememberFileFolder({});
    const std::string home = FileDialogFolder();
    EXPECT_TRUE(QFileInfo(QString::fromStdString(home)).isDir());
    EXPECT_EQ(InFileDialogFolder("Drawing1.qvd"), home + "/Drawing1.qvd");
    EXPECT_EQ(InFileDialogFolder("/elsewhere/Drawing1.qvd"), "/elsewhere/Drawing1.qvd");

    ASSERT_TRUE(Start({}));
    const std::string saved = m_world.user.File("kept/scene.qvd");
    std::filesystem::create_directories(std::filesystem::path(saved).parent_path());
    m_ui.fileNames.push_back(saved);
    ASSERT_TRUE(m_program->GetMainFrame()->GetRouter().Execute(kCmdIdFileSaveAs));
    EXPECT_EQ(FileDialogFolder(), m_world.user.File("kept"));
    EXPECT_EQ(InFileDialogFolder("Drawing2.qvd"), m_world.user.File("kept/Drawing2.qvd"));
}

} // namespace
