// The internet edition in process: one control class serving two interfaces from one
// table, each edition with its own identifiers, dispatch identifiers and help; the edition
// prints by name; and its persisted stream, the page's data, is read whole or not at all.
#include "ControlTestDrawings.h"
#include "DispatchByName.h"
#include "ExternalImageTools.h"
#include "TempDir.h"
#include "common/application/CQvDrawApp.h"
#include "control/CControlDoc.h"
#include "control/CQvdrawIXCtrl.h"
#include "platform/com/CAutomationException.h"
#include "platform/com/IConnectionPoint.h"
#include "platform/com/ITypeInfo.h"
#include "platform/gdi/PrinterBlocks.h"
#include "platform/olectl/CStockColorPage.h"
#include "platform/services/MessageSink.h"
#include "platform/services/Printers.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QPageSize>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <QPrinter>
#include <cstring>
#include <limits>
#include <optional>

namespace qvdrawix_test {

// One row of the table that a single loop checks against both editions: the name is looked up
// through the control's dispatch interface, and the identifier it gives is then looked up in the
// type information. A row with an empty identifier states that the edition must not know the name
// at all.
struct Member
{
    const char* name;
    std::optional<DISPID> standard; // none: not in the standard control
    std::optional<DISPID> internet; // none: not in the internet edition
    // One help context serves both columns, because a method keeps it even where its identifier
    // differs: StoreToString is 21 in one edition and 18 in the other, with 360 in both.
    std::uint32_t help;
};

// Properties 1 to 11, 13, 14 and BackColor alike; the methods renumbered or left out.
const Member kMembers[] = {
    {"PrintRectangleLeft", 1, 1, 10},     {"PrintRectangleRight", 2, 2, 10},
    {"PrintRectangleTop", 3, 3, 10},      {"PrintRectangleBottom", 4, 4, 10},
    {"PrintRectangleMargin", 5, 5, 50},   {"EditorWindowLeft", 6, 6, 60},
    {"EditorWindowRight", 7, 7, 60},      {"EditorWindowTop", 8, 8, 60},
    {"EditorWindowBottom", 9, 9, 60},     {"ShowDrawingTemplates", 10, 10, 100},
    {"MaximizeEditorWindow", 11, 11, 110}, {"IsDrawingEmpty", 13, 13, 120},
    {"QvdrawVersion", 14, 14, 140},       {"BackColor", -501, -501, 130},
    {"OpenDrawingEditor", 15, 15, 300},   {"EraseDrawing", 16, 16, 310},
    {"LoadFromByteArray", 17, {}, 320},   {"LoadFromString", 18, 17, 330},
    {"LoadFromFile", 19, {}, 340},        {"StoreToByteArray", 20, {}, 350},
    {"StoreToString", 21, 18, 360},       {"StoreToFile", 22, {}, 370},
    {"Execute", 23, 19, 380},             {"GetSceneDimension", 24, 20, 390},
    {"ImportFromFile", 25, {}, 400},      {"ExportToFile", 26, {}, 410},
    {"PrintEx", 27, 21, 420},             {"PrintDirect", 28, {}, 430},
    {"AboutBox", -552, -552, 440},
};

// What tells one edition from the other when seen from outside. The test loops over these rows and
// uses the same checks for both, so a difference between editions belongs here and not in a branch
// of the test.
struct EditionCase
{
    // Picks the control class to create and the identifier column of kMembers to compare with.
    bool internet;
    const char* dispatchIid;
    const char* dispatchName;
    const char* dispatchHelp;
    const char* eventIid;
    const char* typeName;
    // Expected first in the list of property pages; the two pages after it are the same for both
    // editions.
    const char* generalPage;
    // Must agree with kMembers: 29 rows in all, of which 7 have no internet identifier, leaving
    // 22. A member added to the control changes both the table and this count.
    std::uint32_t members;
};

// The order of the two rows does not matter, since each pass of the loop creates and releases its
// own control.
const EditionCase kEditions[] = {
    {false, "{7F35ABB2-2E25-4717-BD5D-07A8AA349BC0}", "_DQvdrawX", "Dispatch interface for QVD Standard Control 2.1",
     "{FA2F9685-5396-4D84-831D-88855442D1D1}", "QVD Standard Control 2.1", "{E7341457-6CAD-4BC0-A3C9-D8839DC00379}",
     29},
    {true, "{3A596A98-8610-4AF4-835C-6F33B47BC0C8}", "_DQvdrawIX", "Dispatch interface for QVD Internet Control 2.1",
     "{8AA4B98B-5590-4E54-82B2-1127DB562566}", "QVD Internet Control 2.1", "{7FF6526C-1F67-4E19-B4D1-3279A30F5143}",
     22},
};

// Asks for a single name and returns the raw result, so that a caller can test for an unknown name
// as well as for success. The identifier means something only when the result is S_OK.
HRESULT IdOfName(IDispatch* object, const std::string& name, DISPID& id)
{
    // Widens character by character, which is right only for plain ASCII names such as those in
    // kMembers.
    const std::u16string wide(name.begin(), name.end());
    const OLECHAR* names[] = {wide.c_str()};
    return object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
}

// Reads the drawing back through the same by-name call a script makes. A result that is not a
// string gives empty text, which a comparison with a real scene then reports.
std::string StoredText(IDispatch* object)
{
    VARIANT text = InvokeByName(object, "StoreToString", DISPATCH_METHOD);
    // The text is copied out before VariantClear, which frees the string the variant holds.
    std::string result = text.vt == VT_BSTR ? Utf8FromBstr(text.bstrVal) : std::string();
    VariantClear(&text);
    return result;
}

// Builds the argument for LoadFromString: a scene file is written to the folder, read back as
// bytes and encoded as text. Empty text means the file could not be written, so callers check for
// that before they use it.
std::string SceneText(const TempDir& dir)
{
    const std::string path = dir.File("scene.qvd");
    if (!WriteSceneFile(path))
        return {};
    const auto bytes = ReadFileBytes(path);
    return CControlDoc::EncodeText(bytes.data(), bytes.size());
}

TEST(CQvdrawIXCtrlTest, EachEditionServesItsOwnInterfaceFromTheOneTable)
{
    for (const EditionCase& edition : kEditions) {
        SCOPED_TRACE(edition.dispatchName);
        // The control is counted by reference and is let go with Release at the end of the pass,
        // not with delete. Both classes are handled through the base pointer, so the checks below
        // are the same code for each.
        CQvdrawXCtrl* control = edition.internet ? new CQvdrawIXCtrl : new CQvdrawXCtrl;
        IDispatch* object = control;
        ITypeInfo* info = nullptr;
        ASSERT_EQ(object->GetTypeInfo(0, 0, &info), S_OK);
        TypeAttributes type;
        ASSERT_EQ(info->GetTypeAttr(&type), S_OK);
        EXPECT_EQ(type.guid, GUID::FromText(edition.dispatchIid));
        EXPECT_EQ(type.name, edition.dispatchName);
        EXPECT_EQ(type.helpString, edition.dispatchHelp);
        EXPECT_EQ(type.helpFile, edition.internet ? "qvdrawixdev.chm" : "qvdrawxdev.chm");
        EXPECT_EQ(type.majorVersion, 2);
        EXPECT_EQ(type.minorVersion, 1);
        EXPECT_EQ(type.lcid, 0x409u);
        EXPECT_EQ(type.memberCount, edition.members);

        for (const Member& member : kMembers) {
            SCOPED_TRACE(member.name);
            // An empty optional here is an expectation of its own: the lookup must fail with the
            // unknown-name error, and the remaining checks, which need an identifier, are skipped.
            const std::optional<DISPID>& expected = edition.internet ? member.internet : member.standard;
            DISPID id = 0;
            const HRESULT hr = IdOfName(object, member.name, id);
            if (!expected) {
                EXPECT_EQ(hr, DISP_E_UNKNOWNNAME);
                continue;
            }
            ASSERT_EQ(hr, S_OK);
            EXPECT_EQ(id, *expected);
            MemberDescription description;
            // Goes back from identifier to description, so a row fails if the name lookup and the
            // type information disagree, even when the identifier itself is the expected one.
            ASSERT_EQ(info->GetMemberById(id, &description), S_OK);
            EXPECT_EQ(description.name, member.name);
            EXPECT_EQ(description.helpContext, member.help);
        }
        // GetTypeInfo handed over a counted reference; it is given back once the member loop no
        // longer needs it.
        info->Release();

        // The standard control's identifiers of the missing members reach nothing.
        if (edition.internet) {
            // Starts at 22 because the internet edition numbers its methods without gaps up to 21.
            // Identifiers 17 to 21 exist in both editions but can name different members: 17 is
            // LoadFromByteArray in the standard control and LoadFromString here.
            for (DISPID gone : {22, 23, 24, 25, 26, 27, 28}) {
                DISPPARAMS none{};
                VARIANT result;
                EXCEPINFO exception{};
                EXPECT_EQ(object->Invoke(gone, GUID_NULL, 0, DISPATCH_METHOD, &none, &result, &exception, nullptr),
                          DISP_E_MEMBERNOTFOUND)
                    << gone;
            }
        }

        // Its events, type name and pages: the general page its own, the print and colour
        // pages shared.
        IConnectionPoint* events = nullptr;
        EXPECT_EQ(control->FindConnectionPoint(GUID::FromText(edition.eventIid), &events), S_OK);
        // The expectation above does not end the test when it fails, so the pointer may still be
        // null here.
        if (events)
            events->Release();
        EXPECT_EQ(control->GetUserTypeName(), edition.typeName);
        // The whole vector is compared, so the order of the pages counts as well as their
        // presence.
        EXPECT_EQ(control->GetPropPageIDs(),
                  (std::vector<CLSID>{GUID::FromText(edition.generalPage),
                                      GUID::FromText("{02565E69-74CE-4C45-BB37-A8F38E87F3B3}"),
                                      GUID::FromText(CStockColorPage::kClsid)}));
        control->Release();
    }
}

// Clicks the button of the dialog once its loop runs, and runs it: the dialog as users
// meet it, driven by its own button.
int PressWhenShown(QDialog& dialog, QDialogButtonBox::StandardButton which, QString& question)
{
    // A timer of zero length fires only when an event loop runs, here the one that exec starts
    // below. It has to be queued first, since exec does not return until the dialog is closed.
    // With the dialog as its context, the call is dropped if the dialog goes away earlier.
    QTimer::singleShot(0, &dialog, [&dialog, which, &question] {
        auto* label = dialog.findChild<QLabel*>();
        // The text and the picture are taken before the click, because the click ends the dialog.
        question = label ? label->text() : QString();
        QDir().mkpath(CORVANE_SCREENSHOT_DIR);
        dialog.grab().save(QString(CORVANE_SCREENSHOT_DIR) + "/internet-edition-print-question.png");
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
            buttons->button(which)->click();
    });
    // Turns Qt's answer into the IDOK or IDCANCEL that the scripted handler returns to the code
    // that asked.
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// A page asks, the user answers: OK prints the pages named, Cancel prints nothing and the
// page's script meets the cancelled error. The standard control asks nothing.
TEST(CQvdrawIXCtrlTest, ThePageLoadsAndPrintsByNameOnAPdfPrinterOnceTheUserAgrees)
{
    TempDir dir;
    FakePrinters printers;
    const std::string scene = SceneText(dir);
    ASSERT_FALSE(scene.empty());
    // Both this count and the question below are set by the first pass, internet with OK, and
    // serve as the expected values of the later ones. The order of the two loops, true before
    // false, is therefore part of the test.
    int printed = 0;
    QString agreedQuestion;
    for (const bool internet : {true, false}) {
        for (const bool agree : {true, false}) {
            // Three passes remain: internet OK, internet Cancel, standard OK. With no question
            // asked there is nothing to cancel in the standard control.
            if (!internet && !agree)
                continue;
            SCOPED_TRACE(std::string(internet ? "internet" : "standard") + (agree ? " OK" : " Cancel"));
            CQvdrawXCtrl* control = internet ? new CQvdrawIXCtrl : new CQvdrawXCtrl;
            IDispatch* object = control;
            InvokeByName(object, "LoadFromString", DISPATCH_METHOD, {VariantFromString(scene)});
            // The text must come back unchanged, which shows that the scene really was loaded
            // before anything is printed.
            EXPECT_EQ(StoredText(object), scene);

            ScriptedBlockingUi ui;
            QString question;
            // The handler is queued for the standard control too, where it must stay unused; the
            // check for empty dialog titles below relies on that.
            ui.dialogs.push_back([&](QDialog& dialog) {
                return PressWhenShown(dialog, agree ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel, question);
            });
            // Each pass has a file of its own, page.pdf, page-no.pdf or control.pdf, so a file
            // left by one pass cannot be taken for the output of another.
            const std::string pdf = dir.File(std::string(internet ? "page" : "control") + (agree ? "" : "-no") + ".pdf");
            std::unique_ptr<QPrinter> printer = CreatePdfPrinter(pdf);
            printer->setPageSize(QPageSize(QPageSize::Letter));
            TheApp().TakePrinter(*printer);
            // Stays empty when PrintEx throws, which separates a cancelled job from one that
            // returned a page count.
            std::optional<VARIANT> pages;
            std::string error;
            try {
                pages = InvokeByName(object, "PrintEx", DISPATCH_METHOD,
                                     {VariantFromString(""), VariantFromString("TilePages=2"), VariantFromR4(1.0f),
                                      VariantFromR4(1.0f), VariantFromR4(7.5f), VariantFromR4(10.0f),
                                      VariantFromString("PrintJobName=page")});
            } catch (const CAutomationException& thrown) {
                // The low 16 bits of an HRESULT hold the error number without severity and
                // facility, so the text begins with 2070 for a cancelled job.
                error = std::to_string(thrown.GetCode() & 0xFFFF) + ": " + thrown.GetDescription();
            }
            // Reached on success and on error alike, because the exception is caught above. It
            // clears the application's printer handles before this pass's printer object is
            // destroyed.
            TheApp().SetPrinterHandles(nullptr, nullptr);
            control->Release();
            if (!internet) {
                EXPECT_TRUE(ui.dialogTitles.empty());
                ASSERT_TRUE(pages) << error;
                // The standard control must give the same number of pages for the same scene and
                // options as the internet edition did after OK.
                EXPECT_EQ(pages->iVal, printed);
                EXPECT_EQ(ExternalImageTools::PdfPageCount(pdf), printed);
                continue;
            }
            ASSERT_EQ(ui.dialogTitles, std::vector<std::string>{"Print"});
            EXPECT_TRUE(question.contains(QString::fromStdString(pdf))) << question.toStdString();
            if (agree) {
                ASSERT_TRUE(pages) << error;
                EXPECT_EQ(pages->vt, VT_I2);
                printed = pages->iVal;
                agreedQuestion = question;
                // The blank after "1 page" matters: without it the singular would also match "1
                // pages".
                EXPECT_TRUE(question.contains(printed == 1 ? QString("1 page ") : QString("%1 pages").arg(printed)))
                    << question.toStdString();
                EXPECT_EQ(ExternalImageTools::PdfPageCount(pdf), printed);
                const QSizeF size = ExternalImageTools::PdfPageSize(pdf);
                // Letter paper is 8.5 by 11 inches, and at 72 points to the inch that makes 612 by
                // 792.
                EXPECT_NEAR(size.width(), 612.0, 0.5);
                EXPECT_NEAR(size.height(), 792.0, 0.5);
            } else {
                EXPECT_FALSE(pages);
                // Apart from the file name the question must be word for word the one agreed to
                // earlier. The replacement works on a copy, so the kept text stays as it was.
                EXPECT_EQ(question, QString(agreedQuestion).replace("page.pdf", "page-no.pdf"));
                EXPECT_EQ(error, "2070: PrintEx: printing was cancelled by the user");
                // Passes when the file is absent or empty; only a file with content counts as
                // printed.
                EXPECT_FALSE(std::filesystem::exists(pdf) && std::filesystem::file_size(pdf) > 0);
            }
        }
    }
}

// A page names no file or folder on the user's machine: the template, tool-set and
// symbol-set commands take the settings' lists whatever the page hands them; the name
// lists are the page's.
TEST(CQvdrawIXCtrlTest, ExecuteTakesNoFileOrFolderFromThePage)
{
    TempDir dir;
    const std::string folder = dir.Path();
    auto* control = new CQvdrawIXCtrl;
    IDispatch* object = control;
    // A live reference into the control, so each later read shows the effect of the command just
    // run. It must not be used after Release.
    const kTemplateLists& lists = control->GetTemplateLists();
    // True only for a long integer result of 0, so a result of another type fails the check as
    // well.
    const auto execute = [object](const char* command, const std::string& text) {
        VARIANT result = InvokeByName(object, "Execute", DISPATCH_METHOD,
                                      {VariantFromString(command), VariantFromString(text)});
        const bool zero = result.vt == VT_I4 && result.lVal == 0;
        VariantClear(&result);
        return zero;
    };
    // What the settings give.
    for (const char* command : {"SelectTemplateFolders", "SelectEmptyTemplate", "SelectStreetTools", "SelectSymbolSets"})
        ASSERT_TRUE(execute(command, ""));
    // Declared with plain auto, these are values of their own, not references into the lists, and
    // can be compared after further commands have run.
    const auto folders = lists.GetTemplateFolders();
    const std::string empty = lists.GetDefaultTemplate();
    const auto sets = lists.GetStreetToolSets();
    const auto groups = lists.GetSymbolGroups();

    // The command still reports 0; that the page's folder was passed over shows only in the
    // unchanged list on the next line.
    EXPECT_TRUE(execute("SelectTemplateFolders", "+;Folder1=" + folder + ";Folder1Label=Page"));
    EXPECT_EQ(lists.GetTemplateFolders(), folders);
    EXPECT_TRUE(execute("SelectEmptyTemplate", folder + "/secret.qvd"));
    EXPECT_EQ(lists.GetDefaultTemplate(), empty);
    EXPECT_TRUE(execute("SelectStreetTools", "Set1=" + folder + "/tools.qvds"));
    EXPECT_EQ(lists.GetStreetToolSets(), sets);
    EXPECT_TRUE(execute("SelectSymbolSets", "Group1=" + folder + "/cars.qvds"));
    EXPECT_EQ(lists.GetSymbolGroups(), groups);

    // The contrast to the four commands above: here the text is used, and both names arrive in the
    // order given.
    EXPECT_TRUE(execute("NotifyNames", "Class=Street;Name1=Main St;Name2=Oak Ave"));
    std::vector<std::string> names;
    lists.GetNameList("Street", names);
    EXPECT_EQ(names, (std::vector<std::string>{"Main St", "Oak Ave"}));
    control->Release();
}

// The stream a page's object carries: every cut and every extra byte is refused, and what
// the control held before stays, to the byte.
TEST(CQvdrawIXCtrlTest, APersistedStreamIsReadWholeOrNotAtAll)
{
    auto* control = new CQvdrawIXCtrl;
    // Three values away from their defaults, so that a refused stream that had still changed or
    // reset something would show in the saved bytes.
    control->m_fPrintRectangleLeft = 2.5f;
    control->m_nEditorWindowBottom = 640;
    control->m_bShowDrawingTemplates = FALSE;
    std::vector<std::uint8_t> before;
    ASSERT_EQ(control->Save(&before, false), S_OK);

    // A page's stream: the defaults, but other values for the editor window and margin.
    auto* source = new CQvdrawIXCtrl;
    source->m_nEditorWindowLeft = 33;
    source->m_fPrintRectangleMargin = 0.5f;
    std::vector<std::uint8_t> good;
    ASSERT_EQ(source->Save(&good, false), S_OK);
    source->Release();
    // The sum is 52 bytes, so the loop below tries lengths 0 to 51, and the longer stream after it
    // has 53. A property added to the stream changes this figure.
    ASSERT_EQ(good.size(), 4u * 5 + 2 * 4 + 4 * 5 + 4);

    // Begins at 0, so an empty stream is refused too and does not count as a request for defaults.
    for (std::size_t cut = 0; cut < good.size(); ++cut) {
        const std::vector<std::uint8_t> part(good.begin(), good.begin() + std::ptrdiff_t(cut));
        // The cast selects the Load of this interface for the call.
        EXPECT_EQ(static_cast<IPersistStreamInit*>(control)->Load(part), E_FAIL) << cut;
        std::vector<std::uint8_t> after;
        control->Save(&after, false);
        // Saving again and comparing bytes covers every persisted value at once. The assertion
        // ends the test at the first cut that changes anything, since later cuts would only repeat
        // the failure.
        ASSERT_EQ(after, before) << "cut at " << cut;
    }
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    EXPECT_EQ(static_cast<IPersistStreamInit*>(control)->Load(longer), E_FAIL);
    std::vector<std::uint8_t> after;
    control->Save(&after, false);
    EXPECT_EQ(after, before);

    // The whole stream is taken.
    EXPECT_EQ(static_cast<IPersistStreamInit*>(control)->Load(good), S_OK);
    EXPECT_EQ(control->m_nEditorWindowLeft, 33);
    EXPECT_EQ(control->m_fPrintRectangleMargin, 0.5f);
    // Values the source never set replace the control's own: 2.5 gives way to 1.0 and, below, 640
    // to 580. A load is a full replacement, not a merge.
    EXPECT_EQ(control->m_fPrintRectangleLeft, 1.0f);
    EXPECT_EQ(control->m_nEditorWindowBottom, 580);
    EXPECT_EQ(control->m_bShowDrawingTemplates, TRUE);
    control->Release();
}

// A page's script hands the print rectangle numbers that are no length on paper: each
// edge property and PrintEx refuse them with the invalid-argument error, and the edges
// keep their values; a stream or bag that holds one (or a margin below nothing) leaves
// that property at its default.
TEST(CQvdrawIXCtrlTest, ThePrintRectangleTakesOnlyLengthsOnPaper)
{
    auto* control = new CQvdrawIXCtrl;
    IDispatch* object = control;
    const char* const edges[] = {"PrintRectangleLeft", "PrintRectangleTop", "PrintRectangleRight",
                                 "PrintRectangleBottom"};
    // Besides the values that are not finite or are huge, 1000.5 and -1001 lie just outside the
    // accepted range, which ends at 1000 on either side. NaN needs its own place here because
    // every ordered comparison with it is false, so a check written as "below or above the limit"
    // would let it through.
    const float refused[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(), 3e38f, -3e38f, 1000.5f, -1001.0f};
    for (const char* edge : edges) {
        const VARIANT before = InvokeByName(object, edge, DISPATCH_PROPERTYGET);
        for (const float value : refused) {
            try {
                InvokeByName(object, edge, DISPATCH_PROPERTYPUT, {VariantFromR4(value)});
                // Reached only if the call did not throw, which is itself the failure.
                ADD_FAILURE() << edge << " took " << value;
            } catch (const CAutomationException& error) {
                EXPECT_EQ(error.GetCode(), E_INVALIDARG) << edge << " " << value;
            }
            EXPECT_EQ(InvokeByName(object, edge, DISPATCH_PROPERTYGET).fltVal, before.fltVal) << edge << " " << value;
        }
        // Both limits are accepted, so the range includes its ends. The old value comes last and
        // leaves the edge as it was found.
        for (const float value : {1000.0f, -1000.0f, 0.0f, before.fltVal}) {
            InvokeByName(object, edge, DISPATCH_PROPERTYPUT, {VariantFromR4(value)});
            EXPECT_EQ(InvokeByName(object, edge, DISPATCH_PROPERTYGET).fltVal, value) << edge;
        }
    }

    // PrintEx refuses the rectangle before it looks for a printer.
    FakePrinters printers;
    for (int edge = 0; edge < 4; ++edge) {
        for (const float value : {3e38f, -3e38f, std::numeric_limits<float>::quiet_NaN()}) {
            // Set up afresh for each call, so exactly one of the four numbers is bad and the error
            // can come from that edge alone.
            float rect[4] = {1.0f, 1.0f, 7.5f, 10.0f};
            rect[edge] = value;
            try {
                InvokeByName(object, "PrintEx", DISPATCH_METHOD,
                             {VariantFromString(""), VariantFromString("TilePages=1"), VariantFromR4(rect[0]),
                              VariantFromR4(rect[1]), VariantFromR4(rect[2]), VariantFromR4(rect[3]),
                              VariantFromString("")});
                ADD_FAILURE() << "PrintEx took " << value << " for edge " << edge;
            } catch (const CAutomationException& error) {
                EXPECT_EQ(error.GetCode(), E_INVALIDARG) << edge << " " << value;
            }
        }
    }

    // A stream that carries an edge beyond paper, or a margin below nothing: each takes its
    // default.
    auto* source = new CQvdrawIXCtrl;
    // Writing the fields directly goes round the check in the property calls, which is how a
    // stream with such values can be made at all.
    source->m_fPrintRectangleLeft = 3e38f;
    source->m_fPrintRectangleBottom = std::numeric_limits<float>::quiet_NaN();
    source->m_fPrintRectangleRight = 8.0f;
    source->m_fPrintRectangleMargin = -5.0f;
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(source->Save(&stream, false), S_OK);
    source->Release();
    // Unlike a stream of the wrong length, one with bad values loads with success, and each value
    // is judged by itself: the right edge of 8.0 is kept while its neighbours fall back to 1.0 and
    // 10.0, and the margin of -5 to 0.2.
    EXPECT_EQ(static_cast<IPersistStreamInit*>(control)->Load(stream), S_OK);
    EXPECT_EQ(control->m_fPrintRectangleLeft, 1.0f);
    EXPECT_EQ(control->m_fPrintRectangleBottom, 10.0f);
    EXPECT_EQ(control->m_fPrintRectangleRight, 8.0f);
    EXPECT_EQ(control->m_fPrintRectangleMargin, 0.2f);
    control->Release();
}

} // namespace qvdrawix_test
