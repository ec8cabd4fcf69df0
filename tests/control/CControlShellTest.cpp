// The control's shell as a user of the control's editor meets it: File > Export and
// Drawing > Erase & Start Over offered, their dialogs over the editor window, the export
// written, the drawing replaced by the chosen template with the Layers list following,
// and the printer context asked of the editor frame.
#include "ControlEditorFrameFixture.h"
#include "ControlTestDrawings.h"
#include "TempDir.h"
#include "common/application/kSettings.h"
#include "common/editor/CButtonListBox.h"
#include "common/editor/CNewDrawingDlg.h"
#include "common/model/CDrawingDocTemplate.h"
#include "common/model/kDesktopShell.h"
#include "common/model/kWrkBk.h"
#include "control/CControlShell.h"
#include "desktop/CExportFileWnd.h"
#include "desktop/CImageExportWnd.h"
#include "desktop/CLayerBar.h"
#include "platform/gdi/CDC.h"

#include <QImageReader>
#include <filesystem>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

constexpr UINT kCmdExport = 37001;
constexpr UINT kCmdStartOver = 40003;

class CControlShellTest : public ControlEditorFrameTest
{
protected:
    void SetUp() override
    {
        m_previousShell = SetDesktopShell(&m_shell);
        ControlEditorFrameTest::SetUp();
        TheSettings().WriteString("Export", "DefaultFolder", m_dir.Path());
        TheSettings().WriteString("Export", "DefaultFormat", "png");
    }
    void TearDown() override
    {
        ControlEditorFrameTest::TearDown();
        SetDesktopShell(m_previousShell);
    }
    // Erase & Start Over asks for a template only while the drawing has no symbols layer;
    // a shape on a sketch layer gives Export something to write.
    void PrepareDrawing(kDrawing& drawing) override
    {
        drawing.DeleteLayer("Symbols");
        drawing.AddLayerByName("Sketch")->AddShape(new kCfWrap(SRect(-3000, 1500, -1500, 500)), false);
    }

    QStringList LayerList() const
    {
        QStringList names;
        CButtonListBox* list = m_frame->GetPaneHost()->GetLayersBar()->GetList();
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }
    // Runs the command from the editor's menu with the dialog it opens handed to the script.
    void RunWithDialog(UINT command, std::function<int(QDialog&)> script)
    {
        m_ui.dialogs.push_back(std::move(script));
        m_frame->GetRouter().UpdateActions();
        ASSERT_TRUE(State(command).IsEnabled()) << command;
        ASSERT_TRUE(m_frame->GetRouter().Execute(command)) << command;
        QApplication::processEvents();
    }

    TempDir m_dir;
    CControlShell m_shell;
    kDesktopShell* m_previousShell = nullptr;
};

// Without the shell both commands are greyed; with it each opens its dialog over the
// editor window, and cancelling leaves the drawing as it was.
TEST_F(CControlShellTest, ExportAndStartOverOpenTheirDialogsOverTheEditor)
{
    SetDesktopShell(nullptr);
    m_frame->GetRouter().UpdateActions();
    EXPECT_FALSE(State(kCmdExport).IsEnabled());
    EXPECT_FALSE(State(kCmdStartOver).IsEnabled());
    SetDesktopShell(&m_shell);

    struct Case
    {
        UINT command;
        const char* dialog;
        bool (*isExpected)(QDialog&);
    };
    const Case cases[] = {
        {kCmdExport, "export", [](QDialog& d) { return dynamic_cast<CExportFileWnd*>(&d) != nullptr; }},
        {kCmdStartOver, "new drawing", [](QDialog& d) { return dynamic_cast<CNewDrawingDlg*>(&d) != nullptr; }},
    };
    const std::string before = DocumentBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        QWidget* parent = nullptr;
        bool expected = false;
        bool optionsOpened = false;
        RunWithDialog(c.command, [&](QDialog& dialog) {
            parent = dialog.parentWidget();
            expected = c.isExpected(dialog);
            // The export's options dialog opens from its button and cancels too.
            if (auto* window = dynamic_cast<CExportFileWnd*>(&dialog)) {
                window->show();
                m_ui.dialogs.push_back([&](QDialog& options) {
                    optionsOpened = dynamic_cast<CImageExportWnd*>(&options) != nullptr;
                    return IDCANCEL;
                });
                QTest::mouseClick(window->OptionsButton(), Qt::LeftButton);
            }
            return IDCANCEL;
        });
        EXPECT_TRUE(expected);
        EXPECT_EQ(parent, m_frame.get());
        EXPECT_EQ(optionsOpened, c.command == kCmdExport);
        EXPECT_TRUE(m_ui.dialogs.empty());
        m_ui.dialogs.clear();
        EXPECT_EQ(DocumentBytes(), before);
    }
    EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path()));
}

TEST_F(CControlShellTest, ExportThroughTheDialogWritesTheFile)
{
    const std::string target = m_dir.File("plan.png");
    RunWithDialog(kCmdExport, [](QDialog& dialog) {
        auto* window = dynamic_cast<CExportFileWnd*>(&dialog);
        if (!window)
            return IDCANCEL;
        window->show();
        window->NameBox()->setFocus();
        window->NameBox()->clear();
        QTest::keyClicks(window->NameBox(), "plan.png");
        window->accept();
        return window->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    QImageReader picture(QString::fromStdString(target));
    ASSERT_TRUE(picture.canRead()) << target;
    EXPECT_FALSE(picture.read().isNull());
}

// The chosen template takes the drawing's place, and the message the shell sends the
// editor (0x4C9) refills its Layers list with the new drawing's layers.
TEST_F(CControlShellTest, StartOverWithATemplateReplacesTheDrawingAndTheLayersFollow)
{
    const std::string templatePath = m_dir.File("plan.qvd");
    {
        auto workbook = std::make_unique<kWrkBk>();
        auto* drawing = new kDrawing("Drawing", kScale(kPaperInch, kWorldFoot, 10.0, 100));
        drawing->AddLayerByName("Roadway")->AddShape(new kCfWrap(SRect(0, 600, 2500, -900)), false);
        drawing->AddLayerByName("Notes");
        workbook->AddDrawing(drawing);
        CCorvaneDoc document(workbook.release());
        ASSERT_EQ(document.SaveToPath(templatePath), 1);
    }
    // With no template group to pick from, OK takes the default template.
    m_lists.LoadDefaultTemplate(templatePath);
    ASSERT_TRUE(LayerList().contains("Sketch"));
    const std::string before = DocumentBytes();

    RunWithDialog(kCmdStartOver, [&](QDialog& dialog) {
        auto* chooser = dynamic_cast<CNewDrawingDlg*>(&dialog);
        if (!chooser)
            return IDCANCEL;
        chooser->accept();
        return chooser->result() == QDialog::Accepted ? IDOK : IDCANCEL;
    });
    EXPECT_NE(DocumentBytes(), before);
    EXPECT_NE(m_drawing->FindLayer("Roadway"), nullptr);
    EXPECT_EQ(m_drawing->FindLayer("Sketch"), nullptr);
    const QStringList layers = LayerList();
    EXPECT_TRUE(layers.contains("Roadway")) << layers.join(", ").toStdString();
    EXPECT_TRUE(layers.contains("Notes")) << layers.join(", ").toStdString();
    EXPECT_FALSE(layers.contains("Sketch")) << layers.join(", ").toStdString();
}

// The printer context is the editor frame's own (0x46A); with the editor gone there is
// none. The shell opens no document by the template.
TEST_F(CControlShellTest, PrinterContextIsTheEditorFramesAndNoDocumentOpens)
{
    CControlEditorFrame::SetPrinterDCFactory([] { return std::make_unique<CDC>(); });
    SendWndMessage(m_frame.get(), kMsgDiscardPrinterDC, 0, 0);
    CDC* framePrinter = reinterpret_cast<CDC*>(SendWndMessage(m_frame.get(), kMsgGetPrinterDC, 0, 0));
    ASSERT_NE(framePrinter, nullptr);
    EXPECT_EQ(DesktopShell().GetFramePrinterDC(Editor().GetWnd()), framePrinter);
    EXPECT_EQ(DesktopShell().GetFramePrinterDC(nullptr), framePrinter);

    ASSERT_TRUE(WriteSceneFile(m_dir.File("scene.qvd")));
    CDrawingDocTemplate docTemplate;
    EXPECT_EQ(DesktopShell().OpenDocumentFile(docTemplate, m_dir.File("scene.qvd"), true), nullptr);

    m_frame.reset();
    EXPECT_EQ(CControlShell::GetEditorFrame(), nullptr);
    EXPECT_EQ(DesktopShell().GetFramePrinterDC(nullptr), nullptr);
    CControlEditorFrame::SetPrinterDCFactory(nullptr);
}

} // namespace
