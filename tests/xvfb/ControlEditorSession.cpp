// The drawing control's editor as a host's user meets it, on a real X server with a window
// manager: the test container hosts the control loaded from its module, calls
// OpenDrawingEditor, and the editor opens at the EditorWindow properties while the
// container's window is disabled. A street is drawn with the Street tool by the server's
// pointer, File > Close Drawing ends the editor, and the drawing the control then stores
// as text holds the street. Then a fresh control with an empty drawing shows the template
// chooser over the maximised editor, whose Cancel closes the editor at once. Pictures of the screen are kept.
// Arguments: corvane-regsvr, libcorvanecom.so, libqvdrawx.so and the screenshot folder.
#include "XScript.h"
#include "XWidgets.h"
#include "common/application/kEnvironment.h"
#include "tools/corvane-testcontainer/CTestContainer.h"
#include "common/engine/EngineServices.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/kDrawing.h"
#include "common/model/kWrkBk.h"
#include "common/streets/kStrtLayer.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolBar>
#include <cstdio>
#include <cstdlib>
#include "tests/support/common/application/ModuleEnvironment.h"

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

namespace {

int Fail(const std::string& what)
{
    std::fprintf(stderr, "control_editor_session: %s\n", what.c_str());
    return 1;
}

// The editor's window once the server shows it.
QMainWindow* EditorFrame()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* frame = qobject_cast<QMainWindow*>(top);
        if (frame && frame->isVisible() && frame->windowTitle() == "Corvane Draw" && Exposed(frame))
            return frame;
    }
    return nullptr;
}

// The action of the command among the window's own (its keys), its toolbars' and its
// menus'.
QAction* CommandAction(QWidget* window, UINT id)
{
    QList<QWidget*> holders{window};
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (qobject_cast<QToolBar*>(child) || qobject_cast<QMenu*>(child))
            holders << child;
    }
    for (QWidget* holder : holders) {
        for (QAction* action : holder->actions()) {
            if (action->data().toUInt() == id && !action->menu())
                return action;
        }
    }
    return nullptr;
}

QAbstractScrollArea* EditWindow(QWidget* frame)
{
    for (auto* area : frame->findChildren<QAbstractScrollArea*>()) {
        if (area->property("dialogItemId").toUInt() == 1041)
            return area;
    }
    return nullptr;
}

// The drawing text form (two letters per byte, low four bits first) read into a document;
// the number of streets of its drawing's "Streets" layer, -1 when it does not read.
int StreetsInText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray text = file.readAll().trimmed();
    if (text.isEmpty() || text.size() % 2)
        return -1;
    QByteArray bytes(text.size() / 2, '\0');
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((text[2 * i] - 'A') | ((text[2 * i + 1] - 'A') << 4));
    CMemFile memory;
    memory.Write(bytes.constData(), static_cast<UINT>(bytes.size()));
    memory.SeekToBegin();
    CCorvaneDoc document{ModuleEnvironment()};
    std::string error;
    if (!document.LoadFromFile(memory, error))
        return -1;
    kWrkBk* workbook = document.GetWrkBk();
    kDrawing* drawing = workbook ? workbook->GetDrawingAt(0) : nullptr;
    kStrtLayer* streets = drawing ? dynamic_cast<kStrtLayer*>(drawing->FindLayer("Streets")) : nullptr;
    return streets ? static_cast<int>(streets->Streets().size()) : -1;
}

bool Register(const char* regsvr, const char* module)
{
    QProcess process;
    process.start(regsvr, {module});
    return process.waitForFinished(kWaitMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return Fail("usage: control_editor_session REGSVR COMLIB MODULE SCREENSHOTS");
    QTemporaryDir dir;
    if (!dir.isValid())
        return Fail("no temporary folder");
    QDir(dir.path()).mkpath("system");
    QDir(dir.path()).mkpath("config");
    setenv("CORVANE_REGISTRY", dir.filePath("registry.ini").toLocal8Bit().constData(), 1);
    setenv("CORVANE_SYSTEM_DIR", dir.filePath("system").toLocal8Bit().constData(), 1);
    setenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit().constData(), 1);
    setenv("XDG_DATA_HOME", dir.filePath("data").toLocal8Bit().constData(), 1);
    setenv("XDG_CACHE_HOME", dir.filePath("cache").toLocal8Bit().constData(), 1);
    for (const char* module : {argv[2], argv[3]}) {
        if (!Register(argv[1], module))
            return Fail(std::string("cannot register ") + module);
    }
    QApplication application(argc, argv);
    InstallEngineServices(kEnvironment::Module());
    const QString pictures = argv[4];
    WindowManager manager;
    if (!manager.Started())
        return Fail("the window manager did not start");

    CTestContainer container;
    container.move(0, 0);
    container.Execute("create QVDRAWX.QvdrawXCtrl.1");
    container.Execute("set ShowDrawingTemplates 0");
    container.Execute("set MaximizeEditorWindow 0");
    container.Execute("set EditorWindowLeft 60");
    container.Execute("set EditorWindowTop 50");
    container.Execute("set EditorWindowRight 960");
    container.Execute("set EditorWindowBottom 750");
    container.Execute("show");
    const QString stored = dir.filePath("stored.txt");

    XScript script;
    bool returned = false;
    QPointer<QMainWindow> frame;
    QPoint from, to;
    script.Add("the container shown", [&] { return Exposed(&container); });
    // The call runs its own loop until the editor closes: it is made from a timer of its
    // own, so that the script's steps go on inside that loop.
    script.Do("OpenDrawingEditor", [&] {
        QTimer::singleShot(0, [&] {
            container.Execute("call OpenDrawingEditor");
            returned = true;
        });
    });
    // The window manager maps the window, tells its frame's margins and takes the size that
    // leaves them out, one after another: the frame is where it is asked once it all has.
    const QRect asked(60, 50, 900, 700);
    const auto outerAt = [&] {
        const QRect outer = frame->frameGeometry();
        return std::abs(outer.x() - asked.x()) <= 2 && std::abs(outer.y() - asked.y()) <= 2 &&
               std::abs(outer.width() - asked.width()) <= 2 && std::abs(outer.height() - asked.height()) <= 2;
    };
    script.Add("the editor shown", [&] { return (frame = EditorFrame()) && EditWindow(frame) && Exposed(frame); }, [&] {
        if (frame->isMaximized())
            script.Fail("the editor is maximised");
        if (container.isEnabled())
            script.Fail("the container stays enabled while the editor is open");
    });
    script.Add("the editor's frame at the EditorWindow properties (60,50 900x700)", outerAt, [&] {
        const QRect outer = frame->frameGeometry();
        std::printf("editor at %d,%d %dx%d\n", outer.x(), outer.y(), outer.width(), outer.height());
        SaveScreen(pictures, "control-editor-open");
    });
    script.Add("the Street tool's button", [&] {
        QAction* street = CommandAction(frame, 32816);
        auto* bar = frame->findChild<QToolBar*>();
        return street && bar && street->isEnabled() && bar->widgetForAction(street);
    }, [&] {
        QAction* street = CommandAction(frame, 32816);
        ClickAt(Centre(frame->findChild<QToolBar*>()->widgetForAction(street)));
    });
    script.Add("the Street tool on", [&] { return CommandAction(frame, 32816)->isChecked(); }, [&] {
        QAbstractScrollArea* editor = EditWindow(frame);
        const QRect area = editor->viewport()->rect();
        from = editor->viewport()->mapToGlobal(QPoint(area.width() / 5, area.height() / 2));
        to = editor->viewport()->mapToGlobal(QPoint(area.width() * 4 / 5, area.height() / 2));
        MovePointer(from);
        XdoTool({"mousedown", "1"});
    });
    script.Add("the press seen", [] { return QGuiApplication::mouseButtons() & Qt::LeftButton; }, [&] {
        for (int i = 1; i <= 4; ++i)
            MovePointer(from + (to - from) * i / 4);
    });
    script.Do("the street's end", [] { XdoTool({"mouseup", "1"}); });
    script.Add("the street drawn (Undo offered)", [&] {
        QAction* undo = CommandAction(frame, 57643);
        return undo && undo->isEnabled() && !(QGuiApplication::mouseButtons() & Qt::LeftButton);
    }, [&] { SaveScreen(pictures, "control-editor-street"); });
    script.Do("File", [&] {
        QMenuBar* bar = frame->menuBar();
        ClickAt(bar->mapToGlobal(bar->actionGeometry(bar->actions().front()).center()));
    });
    script.Add("the File menu open", [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && Exposed(menu) && CommandAction(menu, 32775);
    }, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        SaveScreen(pictures, "control-editor-file-menu");
        ClickAt(menu->mapToGlobal(menu->actionGeometry(CommandAction(menu, 32775)).center()));
    });
    script.Add("the editor closed", [&] { return returned; }, [&] {
        if (!frame.isNull() && frame->isVisible())
            script.Fail("the editor is still shown");
        if (!container.isEnabled())
            script.Fail("the container is still disabled");
        container.Execute("call StoreToFile \"" + stored.toStdString() + "\"");
        const int streets = StreetsInText(stored);
        std::printf("streets stored: %d\n", streets);
        if (streets != 1)
            script.Fail("the stored drawing does not hold the one street drawn");
    });

    // An empty drawing asks for a template; Cancel closes the editor at once.
    bool chooserReturned = false;
    script.Do("a fresh control with the templates shown", [&] {
        container.Execute("create QVDRAWX.QvdrawXCtrl.1");
        container.Execute("set ShowDrawingTemplates 1");
        QTimer::singleShot(0, [&] {
            container.Execute("call OpenDrawingEditor");
            chooserReturned = true;
        });
    });
    script.Add("the template chooser", [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        return dialog && Exposed(dialog) && dialog->windowTitle() == "New Drawing";
    }, [&] {
        // MaximizeEditorWindow is TRUE by default.
        if (!EditorFrame() || !EditorFrame()->isMaximized())
            script.Fail("the editor is not maximised");
        SaveScreen(pictures, "control-editor-templates");
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            if (button->text().remove('&') == "Cancel") {
                ClickAt(Centre(button));
                return;
            }
        }
        script.Fail("the chooser has no Cancel button");
    });
    script.Add("the editor closed at once", [&] { return chooserReturned && !EditorFrame(); });

    script.OnFailure([&] {
        if (!frame.isNull()) {
            const QRect outer = frame->frameGeometry();
            std::fprintf(stderr, "the editor's frame is at %d,%d %dx%d\n", outer.x(), outer.y(), outer.width(),
                         outer.height());
        }
        SaveScreen(pictures, "control-editor-failed");
    });
    if (!script.Run())
        return Fail(script.Failure());
    return 0;
}
