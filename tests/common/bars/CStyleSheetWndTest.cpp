// The style sheet as the user meets it: Shape, Layer and Drawing Properties open it with
// the title and pages of the target's class; the pages change the preview copy only, OK
// carries the changes over as one step whose undo gives back the saved bytes, Cancel
// changes nothing.
#include "StreetBarTestSupport.h"

#include "common/figures/cfCrossWalk.h"
#include "common/figures/cfMedian.h"
#include "common/figures/olArc.h"
#include "common/measure/kTrigBase.h"
#include "common/measure/kTrigLegs.h"
#include "common/model/kFMPt.h"
#include "common/shapes/kLnDimLine.h"
#include "common/shapes/kLnParking.h"
#include "common/shapes/kLnShadow.h"
#include "common/shapes/kLnSymb.h"
#include "common/shapes/kLnTp.h"
#include "common/shapes/kRSymb.h"

#include "common/application/kSettings.h"
#include "common/bars/CAnnotationWnd.h"
#include "common/bars/CBorderStyleWnd.h"
#include "common/bars/CEditTextWnd.h"
#include "common/bars/CInteriorStyleWnd.h"
#include "common/bars/CStyleSheetWnd.h"
#include "common/bars/CTextStyleWnd.h"
#include "common/model/StylePage.h"
#include "common/context/Sdc.h"
#include "common/editor/CBarToolBar.h"
#include "common/editor/CColorCombo.h"
#include "common/editor/CLineStyleCombo.h"
#include "common/editor/CPatternCombo.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/figures/cfRndRect.h"
#include "common/figures/olLn.h"
#include "common/shapes/kBM.h"
#include "common/shapes/kCallout.h"
#include "common/shapes/kCfTxt.h"
#include "common/shapes/kCfWrap.h"
#include "common/shapes/kCmdBtn.h"
#include "common/shapes/kLnWrap.h"
#include "common/model/kStationLn.h"
#include "common/streets/kFrStrp.h"
#include "common/styles/ksText.h"
#include "platform/gdi/PackedDib.h"
#include "platform/ui/CDialogTemplate.h"
#include "Screenshot.h"
#include "common/application/CommandIds.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace {

// A picture of 16 x 16 green pixels.
kShape* MakePicture()
{
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    HGLOBAL dib = PackedDib::WriteGlobal(image, 24);
    auto* picture = new kBM(dib);
    GlobalFree(dib);
    return picture;
}


class CStyleSheetWndTest : public StreetBarWorld
{
protected:
    void SetUp() override
    {
        StreetBarWorld::SetUp();
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName("Sketch", m_context));
    }
    int AddRectangle() { return Add(new kCfWrap(SRect(0, 1000, 2000, 0))); }
    void SelectOnly(int id)
    {
        m_layer->ClearSelection(m_context);
        m_drawing->SelectByPath(Path(id), m_context);
    }
    // The next sheet shown, given to act with its window up; act's code closes it.
    void OnSheet(std::function<int(CStyleSheetWnd&)> act)
    {
        m_ui.dialogs.push_back([act](QDialog& dialog) {
            auto* sheet = dynamic_cast<CStyleSheetWnd*>(&dialog);
            if (!sheet)
                return int(IDCANCEL);
            sheet->show();
            QApplication::setActiveWindow(sheet);
            QApplication::processEvents();
            return act(*sheet);
        });
    }
    static std::vector<std::string> Tabs(const CStyleSheetWnd& sheet)
    {
        std::vector<std::string> tabs;
        for (int i = 0; i < sheet.Tabs()->count(); ++i)
            tabs.push_back(sheet.Tabs()->tabText(i).toStdString());
        return tabs;
    }
    // Shows the page of the caption.
    template <class Page>
    static Page* Show(CStyleSheetWnd& sheet, const std::string& caption)
    {
        for (int i = 0; i < sheet.Tabs()->count(); ++i) {
            if (sheet.Tabs()->tabText(i).toStdString() == caption) {
                sheet.Tabs()->setCurrentIndex(i);
                QApplication::processEvents();
                return dynamic_cast<Page*>(sheet.Page(i));
            }
        }
        return nullptr;
    }
    // The list's item of the value chosen by the keyboard, as a user steps to it.
    static void Choose(OwnerDrawCombo* list, quint32 value)
    {
        ASSERT_NE(list, nullptr);
        int target = -1;
        for (int i = 0; i < list->count() && target < 0; ++i) {
            if (list->GetItemData(i) == value)
                target = i;
        }
        ASSERT_GE(target, 0) << value;
        list->setFocus();
        for (int step = 0; step < list->count() + 1 && list->currentIndex() != target; ++step)
            QTest::keyClick(list, list->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
        ASSERT_EQ(list->currentIndex(), target);
    }
    static void Type(QWidget* page, UINT id, const char* text)
    {
        auto* field = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*page, id));
        ASSERT_NE(field, nullptr);
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static QString Text(QWidget* page, UINT id)
    {
        auto* field = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(*page, id));
        return field ? field->text() : QString("(none)");
    }
    // OK as the user presses it.
    static int PressOk(CStyleSheetWnd& sheet)
    {
        auto* box = sheet.findChild<QDialogButtonBox*>();
        QTest::mouseClick(box->button(QDialogButtonBox::Ok), Qt::LeftButton);
        return sheet.result();
    }
    int Inherited = 0;
};

// Each class's command opens the sheet under its title with its pages; Cancel leaves the
// drawing as it was and makes no step; a colour chosen on the line page and OK is one
// step whose undo gives back the bytes.
TEST_F(CStyleSheetWndTest, EachClassOpensItsTitleAndPagesOkIsOneStepCancelNothing)
{
    const int a = AddCrossing().first;
    // A street's label comes with its first name.
    kCmdRecord name(&m_context, "SETNAME");
    name.m_strArg2 = "Main St";
    m_drawing->ExecuteOnPath(name, StreetPath(a));
    m_drawing->History().Clear();
    const auto sketch = [this](kShape* shape) { return Path(Add(shape)); };
    const auto part = [](kIndexPath path) {
        EXPECT_FALSE(path.empty());
        return path;
    };
    const std::string streets = kLayer::kStreetsName;
    const struct
    {
        const char* name;
        std::function<kIndexPath()> select; // null: the command is the layer's or the drawing's
        std::string layer;
        UINT command;
        const char* title;
        std::vector<std::string> tabs;
        const char* step;
    } cases[] = {
        {"rectangle", [&] { return sketch(new kCfWrap(SRect(0, 1000, 2000, 0))); }, "Sketch", kCmdIdProperties,
         "Shape Properties", {"Border", "Interior", "Text"}, "Edit Shape"},
        {"text box", [&] {
             // An empty text loses its text style on OK: this one has a text.
             auto* box = new kCfTxt(SRect(0, 1000, 2000, 0));
             box->GetStyle().GetOrAddText(kFontRec(), 1, 1)->SetText("Car 1");
             return sketch(box);
         }, "Sketch", kCmdIdProperties,
         "Text Properties", {"Text", "Border", "Interior"}, "Edit Style"},
        {"button", [&] { return sketch(new kCmdBtn(SRect(0, 1000, 2000, 0))); }, "Sketch", kCmdIdProperties,
         "Shape Properties", {"Border", "Interior", "Text"}, "Edit Shape"},
        {"picture", [&] { return sketch(MakePicture()); }, "Sketch", kCmdIdProperties, "Bitmap Properties",
         {"Annotation"}, "Edit Style"},
        {"median", [&] { return sketch(new kCfWrap(new cfMedian(olLn(SPoint(0, 0), SPoint(3000, 0)), 400, 400, 0, 0, 0, 0), closedFigure::kPropertyBarId)); },
         "Sketch", kCmdIdProperties, "Shape Properties", {"Border", "Interior", "Text"}, "Edit Shape"},
        {"crosswalk", [&] { return sketch(new kCfWrap(new cfCrossWalk(olLn(SPoint(0, 0), SPoint(3000, 0)), 1000, 0, 0, 0, 0), closedFigure::kPropertyBarId)); },
         "Sketch", kCmdIdProperties, "Shape Properties", {"Border", "Interior", "Text"}, "Edit Shape"},
        {"line", [&] { return sketch(new kLnWrap(SPoint(0, 0), SPoint(2000, 0), 0, SPoint())); }, "Sketch",
         kCmdIdProperties, "Shape Properties", {"Line", "Text"}, "Edit Style"},
        {"shadow line", [&] {
             kLnWrap source(SPoint(0, 0), SPoint(2000, 0), 0, SPoint());
             return sketch(new kLnShadow(source, 100));
         }, "Sketch", kCmdIdProperties, "Shape Properties", {"Line", "Text"}, "Edit Style"},
        {"measuring tape", [&] { return sketch(new kLnTp(olArc(SPoint(0, 0), SPoint(2000, 0), olArc::kStraight, SPoint()), m_settings.Store())); },
         "Sketch", kCmdIdProperties, "Shape Properties", {"Line", "Text"}, "Edit Style"},
        {"dimension line", [&] { return sketch(new kLnDimLine(new olLn(SPoint(0, 500), SPoint(2000, 500)))); }, "Sketch",
         kCmdIdProperties, "Shape Properties", {"Line", "Text"}, "Edit Style"},
        {"symbols along a line", [&] {
             std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
             return sketch(new kLnSymb(parts, new olLn(SPoint(0, 0), SPoint(3000, 0))));
         }, "Sketch", kCmdIdProperties, "Shape Properties", {"Line", "Interior", "Text"}, "Edit Style"},
        {"parking stalls", [&] { return sketch(new kLnParking(SPoint(0, 0), SPoint(4000, 0), olArc::kStraight, SPoint(0, 0), 900, 1800)); },
         "Sketch", kCmdIdProperties, "Parking Stall Properties", {"Line"}, "Edit Style"},
        {"free stripe", [&] { return sketch(new kFrStrp(new olLn(SPoint(0, 0), SPoint(5000, 0)))); }, "Sketch",
         kCmdIdProperties, "Shape Properties", {"Stripe"}, "Edit Style"},
        {"callout", [&] { return sketch(new kCallout(SPoint(-600, -300), SPoint(300, 200), "Skid")); }, "Sketch",
         kCmdIdProperties, "Callout Properties", {"Line", "Interior"}, "Edit Style"},
        {"symbol", [&] {
             std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
             return sketch(new kRSymb(parts, 0));
         }, "Sketch", kCmdIdProperties, "Symbol Properties", {"Line", "Interior", "Text"}, "Edit Style"},
        {"station line", [&] { return sketch(new kStationLn); }, "Sketch", kCmdIdProperties,
         "Station Line Properties", {"Line"}, "Edit Style"},
        {"measurement point", [&] { return sketch(new kFMPt(SPoint(300, 30), kFMPt::kMarkPlus, kFMPt::kFrameCircle)); },
         "Sketch", kCmdIdProperties, "Shape Properties", {"Interior", "Line", "Text"}, "Edit Style"},
        {"triangulation base", [&] { return sketch(new kTrigBase(SPoint(0, 0), SPoint(1000, 0))); }, "Sketch",
         kCmdIdProperties, "Shape Properties", {"Line", "Text"}, "Edit Style"},
        {"triangulated point", [&] {
             auto* point = new kTrigLegs;
             kTrigBase baseline(SPoint(0, 0), SPoint(1000, 0));
             point->AttachTo(baseline, SPoint(500, 500));
             return sketch(point);
         }, "Sketch", kCmdIdProperties, "Triangulation Properties", {"Line"}, "Edit Style"},
        {"street", [&] { return StreetPath(a); }, streets, kCmdIdProperties, "Shape Properties", {"Stripes"},
         "Edit Style"},
        {"street's lane", [&] { return part(ComponentPath<kSCLane>(a)); }, streets, kCmdIdProperties,
         "Shape Properties", {"Stripes"}, "Edit Style"},
        {"street's shoulder", [&] { return part(ComponentPath<kSCShldr>(a)); }, streets, kCmdIdProperties,
         "Shape Properties", {"Stripes"}, "Edit Style"},
        {"street's stripe", [&] { return part(ComponentPath<kSCStrp>(a)); }, streets, kCmdIdProperties,
         "Shape Properties", {"Stripes"}, "Edit Style"},
        {"street's name", [&] { return part(ComponentPath<kSCName>(a)); }, streets, kCmdIdProperties,
         "Shape Properties", {"Stripes"}, "Edit Style"},
        {"intersection area", [&] { return part(ComponentPath<kSCInt>(a)); }, streets, kCmdIdProperties,
         "Shape Properties", {"Stripes"}, "Edit Style"},
        {"curb return", [&] {
             const std::vector<kCrbRet*> curbs = CurbReturns();
             EXPECT_FALSE(curbs.empty());
             return curbs.empty() ? kIndexPath() : CurbReturnPath(*curbs.front());
         }, streets, kCmdIdProperties, "Shape Properties", {"Line"}, "Edit Style"},
        {"layer", nullptr, "Sketch", kCmdIdLayerProperties, "Layer Properties", {"Line", "Interior", "Text"}, "Edit Style"},
        {"streets layer", nullptr, streets, kCmdIdLayerProperties, "Layer Properties", {"Line", "Interior", "Text"},
         "Edit Style"},
        {"drawing", nullptr, "Sketch", kCmdIdDrawingProperties, "Drawing Properties", {"Interior", "Line", "Text"},
         "Edit Style"},
    };
    // Blue, or red where the line is blue already.
    COLORREF chosenLine = kTestBlue;
    const auto LineColour = [&](CBorderStyleWnd& page) {
        const int shown = page.LineColors()->currentIndex();
        chosenLine = shown >= 0 && page.LineColors()->GetItemData(shown) == kTestBlue ? kTestRed : kTestBlue;
        return chosenLine;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName(c.layer, m_context));
        m_drawing->ClearSelection(m_context);
        kIndexPath selected;
        if (c.select) {
            selected = c.select();
            if (selected.size() > 2) // a street's part: the street first
                m_drawing->SelectByPath({selected[0], selected[1]}, m_context);
            m_drawing->SelectByPath(selected, m_context);
        }
        const std::vector<BYTE> before = Bytes();
        const int steps = Steps();
        std::string title;
        std::vector<std::string> tabs;
        bool restoreEnabled = false;
        OnSheet([&](CStyleSheetWnd& sheet) {
            title = sheet.windowTitle().toStdString();
            tabs = Tabs(sheet);
            if (QWidget* restore = CDialogTemplate::GetDlgItem(*sheet.Page(0), CStylePageWnd::kRestoreDefaultsId))
                restoreEnabled = restore->isEnabled();
            SaveScreenshot(sheet, std::string("CStyleSheetWnd_") + c.name);
            // Every page sets itself up and paints its preview.
            for (int i = 1; i < sheet.Tabs()->count(); ++i) {
                sheet.Tabs()->setCurrentIndex(i);
                QApplication::processEvents();
                EXPECT_EQ(sheet.Tabs()->currentIndex(), i) << Tabs(sheet)[i];
                EXPECT_FALSE(sheet.grab().isNull());
            }
            return int(IDCANCEL);
        });
        Command(c.command);
        EXPECT_TRUE(m_ui.dialogs.empty());
        m_ui.dialogs.clear();
        EXPECT_EQ(title, c.title);
        EXPECT_EQ(tabs, c.tabs);
        // Restore Defaults is for what lies below the drawing.
        if (c.command == kCmdIdDrawingProperties) {
            EXPECT_FALSE(restoreEnabled);
        } else if (c.command == kCmdIdLayerProperties) {
            EXPECT_TRUE(restoreEnabled);
        }
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(Steps(), steps);

        // A change on the first page and OK: one step that undo takes back to the bytes.
        ExpectOneStep(
            [&] {
                OnSheet([&](CStyleSheetWnd& sheet) {
                    if (auto* line = dynamic_cast<CBorderStyleWnd*>(sheet.Page(0))) {
                        Choose(line->LineColors(), LineColour(*line));
                    } else if (auto* interior = dynamic_cast<CInteriorStyleWnd*>(sheet.Page(0))) {
                        Choose(interior->FillColors(), kTestRed);
                    } else if (auto* text = dynamic_cast<CTextStyleWnd*>(sheet.Page(0))) {
                        Choose(text->TextColors(), kTestRed);
                    } else if (auto* edit = sheet.Page(0)->findChild<QPlainTextEdit*>()) {
                        edit->setFocus();
                        QTest::keyClicks(edit, "Vehicle=1");
                    }
                    return PressOk(sheet);
                });
                Command(c.command);
                EXPECT_TRUE(m_ui.dialogs.empty());
                m_ui.dialogs.clear();
            },
            c.step);
        if (!selected.empty()) {
            // The redone step shows on the target as it was chosen.
            Command(kCmdIdRedo);
            int inherited = 0;
            kShape* target = m_drawing->FindByPath(selected, 0, static_cast<int>(selected.size()));
            ASSERT_NE(target, nullptr);
            if (tabs.front() == "Annotation") {
                EXPECT_EQ(target->GetAttribute("Vehicle"), "1");
            } else if (tabs.front() == "Interior") {
                EXPECT_EQ(m_drawing->GetPathFillColor(selected, inherited), kTestRed);
            } else if (tabs.front() == "Text") {
                EXPECT_NE(m_drawing->GetPathTextStyle(selected)->Text(), "(unchanged)");
            } else if (selected.size() == 2) { // a street's part shows the street's line style
                EXPECT_EQ(m_drawing->GetPathLineColor(selected, inherited), chosenLine);
            }
            Undo();
        }
    }
    // A drawing with a layer "Symbol" shows the annotation page after the listed ones;
    // a symbol on it is a plain shape, and the layer has its own title.
    m_drawing->AddLayerByName(kLayer::kSymbolName);
    ASSERT_TRUE(m_drawing->SetCurrentLayerByName("Sketch", m_context));
    SelectOnly(AddRectangle());
    std::vector<std::string> tabs;
    OnSheet([&](CStyleSheetWnd& sheet) {
        tabs = Tabs(sheet);
        return int(IDCANCEL);
    });
    Command(kCmdIdProperties);
    EXPECT_EQ(tabs, (std::vector<std::string>{"Border", "Interior", "Text", "Annotation"}));
    ASSERT_TRUE(m_drawing->SetCurrentLayerByName(kLayer::kSymbolName, m_context));
    kLayer* symbols = m_drawing->FindLayer(kLayer::kSymbolName);
    ASSERT_NE(symbols, nullptr);
    std::vector<kShape*> parts = {new kCfWrap(SRect(0, 200, 400, 0))};
    const int symbol = symbols->AddShape(new kRSymb(parts, 0), false);
    m_drawing->ClearSelection(m_context);
    m_drawing->SelectByPath({DWORD(symbols->GetId()), DWORD(symbol)}, m_context);
    for (UINT command : {kCmdIdProperties, kCmdIdLayerProperties}) {
        std::string title;
        OnSheet([&](CStyleSheetWnd& sheet) {
            title = sheet.windowTitle().toStdString();
            return int(IDCANCEL);
        });
        Command(command);
        // The menu's Layer Properties keeps its title on the symbol layer (F6 there says
        // "Symbol Properties").
        EXPECT_EQ(title, command == kCmdIdProperties ? "Shape Properties" : "Layer Properties");
    }
}

// The interior page: a colour fills solid where no pattern is set, "Transparent" takes
// the fill away and leaves the pattern shown; OK is one "Edit Shape" step whose undo
// gives back the bytes.
TEST_F(CStyleSheetWndTest, InteriorChoicesReachTheShapeOnOkAsOneStep)
{
    const int id = AddRectangle();
    SelectOnly(id);
    ExpectOneStep(
        [&] {
            OnSheet([&](CStyleSheetWnd& sheet) {
                auto* page = Show<CInteriorStyleWnd>(sheet, "Interior");
                EXPECT_NE(page, nullptr);
                if (!page)
                    return int(IDCANCEL);
                Choose(page->FillColors(), kTestRed);
                Choose(page->Patterns(), 104);
                Choose(page->PatternColors(), kTestBlue);
                // The preview copy has it, the real shape not yet.
                EXPECT_NE(m_drawing->GetPathFillColor(Path(id), Inherited), kTestRed);
                SaveScreenshot(sheet, "CInteriorStyleWnd_chosen");
                return PressOk(sheet);
            });
            Command(kCmdIdProperties);
        },
        "Edit Shape");
    Command(kCmdIdRedo);
    EXPECT_EQ(m_drawing->GetPathFillColor(Path(id), Inherited), kTestRed);
    EXPECT_EQ(m_drawing->GetPathFillPattern(Path(id), Inherited), 104);
    EXPECT_EQ(m_drawing->GetPathPatternColor(Path(id), Inherited), kTestBlue);

    // Transparent: no fill; the pattern list shows the pattern in effect, which no fill
    // has as 0 ("None").
    OnSheet([&](CStyleSheetWnd& sheet) {
        auto* page = Show<CInteriorStyleWnd>(sheet, "Interior");
        Choose(page->FillColors(), kNoColor);
        EXPECT_EQ(page->Patterns()->currentText().toStdString(), "None");
        // No "Transparent" among the pattern colours.
        for (int i = 0; i < page->PatternColors()->count(); ++i)
            EXPECT_NE(page->PatternColors()->GetItemData(i), kNoColor);
        return PressOk(sheet);
    });
    Command(kCmdIdProperties);
    EXPECT_TRUE(Shape(id)->GetStyle().IsHollow());
}

// The line page: the width typed as a length, stepped by its spinner in a drawing in
// feet, refused with string 86 when it does not read; the colour and style lists; the
// corner radius of a rectangle cut to half its shorter side.
TEST_F(CStyleSheetWndTest, LineWidthColourStyleAndCornersAsTyped)
{
    const int id = AddRectangle();
    SelectOnly(id);
    OnSheet([&](CStyleSheetWnd& sheet) {
        auto* page = dynamic_cast<CBorderStyleWnd*>(sheet.Page(0));
        EXPECT_NE(page, nullptr);
        if (!page)
            return int(IDCANCEL);
        EXPECT_EQ(sheet.Tabs()->tabText(0).toStdString(), "Border");
        // Feet: the width has its spinner, and a rectangle its corner field.
        EXPECT_NE(page->WidthSpinner(), nullptr);
        EXPECT_NE(page->CornerSpinner(), nullptr);
        EXPECT_TRUE(CDialogTemplate::GetDlgItem(*page, CBorderStyleWnd::kCornerId)->isVisible());
        EXPECT_EQ(Text(page, CBorderStyleWnd::kCornerId).toStdString(), "0 in");
        Choose(page->LineColors(), kTestBlue);
        Choose(page->LineStyles(), 2);
        Type(page, CBorderStyleWnd::kWidthId, "4 in");
        EXPECT_TRUE(page->ApplyWidth(kScale::kStepUp));
        EXPECT_EQ(Text(page, CBorderStyleWnd::kWidthId).toStdString(), "5\"");
        // Not a length (a number too large for one): string 86, the field keeps the text.
        Type(page, CBorderStyleWnd::kWidthId, "1e999 ft");
        EXPECT_FALSE(page->ApplyWidth(kScale::kStepNone));
        EXPECT_EQ(m_messages.messages.empty() ? "" : m_messages.messages.back().text, "Please enter the width using this form:\n4 in\nor\n7 cm");
        EXPECT_EQ(Text(page, CBorderStyleWnd::kWidthId).toStdString(), "1e999 ft");
        Type(page, CBorderStyleWnd::kWidthId, "6 in");
        // Half the shorter side (1000 units) is the most a corner can take.
        Type(page, CBorderStyleWnd::kCornerId, "100 ft");
        EXPECT_TRUE(page->ApplyCorners(kScale::kStepNone));
        SaveScreenshot(sheet, "CBorderStyleWnd_typed");
        return PressOk(sheet);
    });
    ExpectOneStep([&] { Command(kCmdIdProperties); }, "Edit Shape");
    Command(kCmdIdRedo);
    EXPECT_EQ(m_drawing->GetPathLineColor(Path(id), Inherited), kTestBlue);
    EXPECT_EQ(m_drawing->GetPathLinePattern(Path(id), Inherited), 2);
    EXPECT_EQ(m_drawing->GetPathLineWidth(Path(id), Inherited), 50); // half a foot at 100 units a foot
    auto* shape = dynamic_cast<kCfWrap*>(Shape(id));
    const auto* rounded = dynamic_cast<const cfRndRect*>(shape->GetFigure());
    ASSERT_NE(rounded, nullptr);
    EXPECT_EQ(rounded->GetRadius(), 500);
}

// The text page: a size in points and a length; bold, italic and the alignments from the
// tool bar; Edit Text opens the editor on the preview copy; Restore Defaults keeps the
// text but drops the rest; the sheet's Cancel throws it all away.
TEST_F(CStyleSheetWndTest, TextPageSizesFontAndTheEditorWorkOnTheCopy)
{
    const int id = AddRectangle();
    SelectOnly(id);
    m_settings.Store().WriteInt("Visual", "SimpleTextEdit", 1);
    m_ui.standingDialogs["Edit Text"] = [](QDialog& dialog) {
        auto* editor = dynamic_cast<CEditTextWnd*>(&dialog);
        if (!editor)
            return int(IDCANCEL);
        editor->show();
        QTest::keyClicks(editor->Field(), "Car 1  ");
        editor->accept();
        return dialog.result();
    };
    OnSheet([&](CStyleSheetWnd& sheet) {
        auto* page = Show<CTextStyleWnd>(sheet, "Text");
        EXPECT_NE(page, nullptr);
        if (!page)
            return int(IDCANCEL);
        ksText* text = page->TextStyle();
        EXPECT_NE(text, nullptr);
        Type(page, CTextStyleWnd::kSizeId, "8 pts");
        EXPECT_TRUE(page->ApplySize(kScale::kStepNone));
        EXPECT_EQ(Text(page, CTextStyleWnd::kSizeId).toStdString(), "8 Pts");
        kFontRec font;
        text->GetFont(font);
        EXPECT_EQ(font.lfHeight, -160);
        Type(page, CTextStyleWnd::kSizeId, "4 pt");
        EXPECT_TRUE(page->ApplySize(kScale::kStepDown));
        EXPECT_EQ(Text(page, CTextStyleWnd::kSizeId).toStdString(), "4 Pts");
        // A length scales with the drawing.
        Type(page, CTextStyleWnd::kSizeId, "18 in");
        EXPECT_TRUE(page->ApplySize(kScale::kStepNone));
        text->GetFont(font);
        EXPECT_EQ(font.lfHeight, 150);
        Type(page, CTextStyleWnd::kSizeId, "1e999 ft");
        EXPECT_FALSE(page->ApplySize(kScale::kStepNone));

        CBarToolBar* bar = page->ToolBar();
        EXPECT_NE(bar, nullptr);
        QTest::mouseClick(bar->widgetForAction(bar->Button(kCmdIdBold)), Qt::LeftButton);
        QTest::mouseClick(bar->widgetForAction(bar->Button(kCmdIdTextAlignRight)), Qt::LeftButton);
        QTest::mouseClick(bar->widgetForAction(bar->Button(kCmdIdTextAlignBottom)), Qt::LeftButton);
        text->GetFont(font);
        EXPECT_EQ(font.lfWeight, 700);
        EXPECT_TRUE(bar->Button(kCmdIdBold)->isChecked());
        EXPECT_TRUE(bar->Button(kCmdIdTextAlignRight)->isChecked());
        EXPECT_FALSE(bar->Button(kCmdIdTextAlignLeft)->isChecked());
        BYTE align = 0;
        EXPECT_TRUE(text->GetHAlign(align));
        EXPECT_EQ(align, 2);
        Choose(page->TextColors(), kTestRed);

        QTest::mouseClick(CDialogTemplate::GetDlgItem(*page, CTextStyleWnd::kEditTextId), Qt::LeftButton);
        EXPECT_EQ(page->TextStyle()->Text(), "Car 1");
        SaveScreenshot(sheet, "CTextStyleWnd_edited");

        QTest::mouseClick(CDialogTemplate::GetDlgItem(*page, CStylePageWnd::kRestoreDefaultsId), Qt::LeftButton);
        EXPECT_EQ(page->TextStyle()->Text(), "Car 1");
        COLORREF colour = 0;
        EXPECT_FALSE(page->TextStyle()->GetTextColor(colour));
        kFontRec restored;
        page->Page().m_pDrawing->GetPathTextStyle(page->Page().m_path)->GetFont(restored);
        EXPECT_NE(restored.lfWeight, 700);
        EXPECT_FALSE(bar->Button(kCmdIdBold)->isChecked());
        return int(IDCANCEL);
    });
    const std::vector<BYTE> before = Bytes();
    Command(kCmdIdProperties);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(Shape(id)->GetStyle().FindText(), nullptr);
    m_ui.standingDialogs.clear();
}

// The annotation page writes the attribute lines at every keystroke; OK carries them.
TEST_F(CStyleSheetWndTest, AnnotationLinesAsTyped)
{
    const int id = Add(MakePicture());
    SelectOnly(id);
    OnSheet([&](CStyleSheetWnd& sheet) {
        auto* edit = sheet.Page(0)->findChild<QPlainTextEdit*>();
        EXPECT_NE(edit, nullptr);
        if (!edit)
            return int(IDCANCEL);
        edit->setFocus();
        QTest::keyClicks(edit, "Vehicle=1");
        QTest::keyClick(edit, Qt::Key_Return);
        QTest::keyClicks(edit, "Speed=35");
        SaveScreenshot(sheet, "CAnnotationWnd_typed");
        return PressOk(sheet);
    });
    ExpectOneStep([&] { Command(kCmdIdProperties); }, "Edit Style");
    Command(kCmdIdRedo);
    EXPECT_EQ(Shape(id)->GetAttribute("Speed"), "35");
    EXPECT_EQ(Shape(id)->GetAttribute("Vehicle"), "1");
}

} // namespace
