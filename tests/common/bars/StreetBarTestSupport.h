#pragma once
// The bar world with a streets layer: two streets crossing at the origin (A along the x
// axis, B along the y axis), each of two 10 ft lanes with 4 ft shoulders at 100 logical
// units a foot, cut against each other as the streets layer does, so that curb returns
// and intersection areas stand at the crossing; B's first area shows its stripes, as a
// user set it (areas hide them when made), so that an area made anew shows in the bytes.
// A component is selected as the editor selects it: the street, then the component by
// its id.
#include "PropertyBarTestSupport.h"

#include "common/application/kTemplateLists.h"
#include "common/model/kStreetsLayer.h"
#include "common/streets/kCrbRet.h"
#include "common/streets/kSCDiv.h"
#include "common/streets/kSCInt.h"
#include "common/streets/kSCLane.h"
#include "common/streets/kSCName.h"
#include "common/streets/kSCShldr.h"
#include "common/streets/kSCStrp.h"
#include "common/streets/kStCompList.h"
#include "common/streets/kStrt.h"
#include "common/editor/kSpinnerWnd.h"
#include "common/application/kEnvironment.h"
#include "common/application/kSettings.h"
#include "common/bars/StreetWidthPresets.h"
#include "common/editor/OwnerDrawCombo.h"
#include "platform/ui/CDialogTemplate.h"

#include <QDialog>
#include <QLineEdit>

#include <QLabel>
#include "tests/support/common/application/ModuleEnvironment.h"

inline std::string ToStd(const QString& text)
{
    return text.toStdString();
}

class StreetBarWorld : public PropertyBarWorld
{
protected:
    void SetUp() override
    {
        PropertyBarWorld::SetUp();
        m_streets = m_drawing->AddLayerByName(kLayer::kStreetsName);
        ASSERT_NE(kStreetsLayer::Of(m_streets), nullptr);
        ASSERT_TRUE(m_drawing->SetCurrentLayerByName(kLayer::kStreetsName, m_context));
        m_context.SetTemplateLists(&m_lists);
        m_settings.Store().WriteInt("WorldSettings", "UnitType", 0);
    }

    // The streets made in the drawing, and the step each has had.
    std::pair<int, int> AddStreets(kDrawing& drawing, kLayer& layer, kIntContext& context, bool crossing)
    {
        const kScale& scale = drawing.GetScale();
        kSettings& settings = drawing.Environment().Settings();
        const int a =
            layer.AddShape(new kStrt(SPoint(-6000, 0), SPoint(6000, 0), scale, settings, 2, 1000, 1, 400), false);
        const int b =
            crossing
                ? layer.AddShape(new kStrt(SPoint(0, 6000), SPoint(0, -6000), scale, settings, 2, 1000, 1, 400), false)
                : 0;
        kStreetsLayer::Of(&layer)->RecalcIntersections(scale, settings);
        // One step on each street, as drawn streets have had: on B, its first area shows
        // its stripes.
        for (int street : {a, b}) {
            if (!street)
                continue;
            kCmdRecord record(&context, "SUPPRESSSTRIPES");
            record.m_nValue1 = 9999;
            kShape* shape = nullptr;
            if (street == b && layer.Members().FindById(b, shape)) {
                const std::vector<kSCInt*> areas = static_cast<kStrt*>(shape)->Components().IntersectionAreas();
                if (!areas.empty())
                    record.m_nValue1 = areas.front()->GetId();
            }
            drawing.ExecuteOnPath(record, {DWORD(layer.GetId()), DWORD(street)});
        }
        drawing.History().Clear();
        return {a, b};
    }
    // The bytes of a twin of the world's drawing (the crossing made the same way) after
    // the verb sent through the engine, the component at the selected path selected as
    // in the world.
    std::vector<BYTE> EngineTwinBytes(const kIndexPath& selected, const kIndexPath& path, const std::string& verb,
                                      int value1 = 0, int value2 = 0)
    {
        // In a workbook of its own, as the world's drawing stands in its document's.
        kWrkBk workbook;
        auto* owned = new kDrawing("Drawing", m_drawing->GetScale(), ModuleEnvironment());
        workbook.AddDrawing(owned);
        kDrawing& twin = *owned;
        twin.AddLayerByName("Sketch");
        kLayer* streets = twin.AddLayerByName(kLayer::kStreetsName);
        kIntContext context{ModuleEnvironment()};
        context.SetDrawing(&twin);
        twin.SetCurrentLayerByName(kLayer::kStreetsName, context);
        AddStreets(twin, *streets, context, m_streets->Members().GetMembers().size() > 1);
        twin.SelectByPath(selected, context);
        kCmdRecord record(&context, verb);
        record.m_nValue1 = value1;
        record.m_nValue2 = value2;
        twin.ExecuteOnPath(record, path);
        CMemFile file;
        CArchive ar(&file, CArchive::store);
        twin.Serialize(ar);
        ar.Close();
        return file.Bytes();
    }
    // The two streets, cut against each other; A's id first. Without the crossing, A
    // alone (B's id 0).
    std::pair<int, int> AddCrossing(bool crossing = true) { return AddStreets(*m_drawing, *m_streets, m_context, crossing); }
    kIndexPath StreetPath(int street) const { return {DWORD(m_streets->GetId()), DWORD(street)}; }
    kStrt& Street(int street) { return *static_cast<kStrt*>(m_drawing->FindByPath(StreetPath(street), 0, 2)); }
    // The path of the street's first component of the class.
    template <class T>
    kIndexPath ComponentPath(int street)
    {
        for (const auto& member : Street(street).Components().GetMembers()) {
            if (dynamic_cast<T*>(member.get())) {
                kIndexPath path = StreetPath(street);
                path.push_back(DWORD(member->GetId()));
                return path;
            }
        }
        return {};
    }
    template <class T>
    T* At(const kIndexPath& path)
    {
        return dynamic_cast<T*>(m_drawing->FindByPath(path, 0, static_cast<int>(path.size())));
    }
    std::vector<kCrbRet*> CurbReturns()
    {
        std::vector<kShape*> shapes;
        kStreetsLayer::Of(m_streets)->GetCurbReturns(shapes);
        std::vector<kCrbRet*> out;
        for (kShape* shape : shapes)
            out.push_back(dynamic_cast<kCrbRet*>(shape));
        return out;
    }
    kIndexPath CurbReturnPath(const kCrbRet& curbReturn) const
    {
        return {DWORD(m_streets->GetId()), DWORD(curbReturn.GetId())};
    }
    template <class Bar>
    Bar* SelectPath(const kIndexPath& path)
    {
        m_drawing->SelectByPath(path, m_context);
        return Idle<Bar>();
    }
    // The text of the bar's label of the id.
    static std::string Label(QWidget& bar, UINT id)
    {
        auto* label = qobject_cast<QLabel*>(CDialogTemplate::GetDlgItem(bar, id));
        return label ? label->text().toStdString() : std::string("(no label)");
    }
    // A click on the upper or lower half of the bar's spinner.
    static void Spin(QWidget& bar, bool up)
    {
        kSpinnerWnd* spinner = nullptr;
        for (QObject* child : bar.children()) {
            if (auto* found = dynamic_cast<kSpinnerWnd*>(child))
                spinner = found;
        }
        ASSERT_NE(spinner, nullptr);
        QTest::mouseClick(spinner, Qt::LeftButton, {}, QPoint(spinner->width() / 2, up ? 2 : spinner->height() - 3));
    }
    // The next menu shown is answered with the command.
    void Choose(UINT id) { m_ui.menuChoices.push_back(id); }
    // The next width dialog gets the text and OK.
    void TypeWidth(const std::string& text, std::string* shown = nullptr)
    {
        m_ui.dialogs.push_back([text, shown](QDialog& dialog) {
            auto* field = qobject_cast<QLineEdit*>(CDialogTemplate::GetDlgItem(dialog, 1092));
            if (shown)
                *shown = field->text().toStdString();
            field->setText(QString::fromStdString(text));
            dialog.accept();
            return dialog.result() == QDialog::Accepted ? IDOK : IDCANCEL;
        });
    }
    // The items of a shown menu with their check marks ("*" before a checked one).
    static std::string Items(const CMenu& menu)
    {
        std::string out;
        for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
            if (!out.empty())
                out += ", ";
            out += (menu.IsMenuItemChecked(i) ? "*" : "") + menu.GetMenuString(i);
        }
        return out;
    }
    // The bytes with nothing selected; the component at the path is selected again
    // afterwards. (Undoing a street's step leaves none of its components selected.)
    std::vector<BYTE> BytesUnselected(const kIndexPath& path)
    {
        m_drawing->ClearSelection(m_context);
        std::vector<BYTE> bytes = Bytes();
        m_drawing->SelectByPath(path, m_context);
        return bytes;
    }
    // The edit of a component's bar is one step of the name, and its undo gives back the
    // bytes but for the component's selection.
    void ExpectOneComponentStep(const kIndexPath& path, const std::function<void()>& edit, const std::string& name)
    {
        const std::vector<BYTE> before = BytesUnselected(path);
        const int steps = Steps();
        edit();
        ASSERT_EQ(Steps(), steps + 1) << name;
        EXPECT_EQ(UndoText(), "Undo " + name);
        EXPECT_NE(BytesUnselected(path), before) << name;
        Undo();
        const std::vector<BYTE> after = BytesUnselected(path);
        EXPECT_EQ(after, before) << name;
    }

    // The bytes after the verb sent to the path through the engine, the step then undone.
    std::vector<BYTE> EngineBytes(const kIndexPath& path, const std::string& verb, int value1 = 0, int value2 = 0)
    {
        kCmdRecord record(&m_context, verb);
        record.m_nValue1 = value1;
        record.m_nValue2 = value2;
        m_drawing->ExecuteOnPath(record, path);
        std::vector<BYTE> bytes = Bytes();
        Undo();
        return bytes;
    }

    kLayer* m_streets = nullptr;
    kTemplateLists m_lists{kEnvironment::Module().Settings()};
};
