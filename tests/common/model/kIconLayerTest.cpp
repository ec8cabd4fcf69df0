// The icon layer of the template library: icons selected and dragged out as the file or
// the palette command they stand for, pattern icons chosen by a double click, and the
// icons brought up to date with their template files by modification time.
#include "tests/support/common/application/TestEnvironment.h"
#include "CmdTestSupport.h"
#include "FakeSymbolServices.h"
#include "TempDir.h"

#include "common/application/FileServices.h"
#include "common/application/kSettings.h"
#include "common/context/kMouseEvent.h"
#include "common/model/CCorvaneDoc.h"
#include "common/model/DocumentFiles.h"
#include "common/model/kCmdGroup.h"
#include "common/model/kIconLayer.h"
#include "common/model/kPaletteCmdBlock.h"
#include "common/model/kToolShapeServices.h"
#include "common/model/kWrkBk.h"
#include "common/styles/ksText.h"
#include "platform/base/CArchive.h"
#include "platform/base/CMemFile.h"
#include "platform/services/ClipboardFormats.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include "tests/support/common/application/ModuleEnvironment.h"

namespace {

// Pictures of template drawings are quads of the bitmap's side; each picture made is
// counted.
class IconPictures : public kToolShapeServices
{
public:
    // Registering in the constructor means that a fixture only has to hold one of these as a
    // member for template pictures to come from it.
    IconPictures() { m_environment.Provide<kToolShapeServices>(this); }
    kShape* MakePicture(HGLOBAL dib, Sdc&) override
    {
        ++pictures;
        // The bitmap is only checked for being there; the quad returned is 75 units a side
        // whatever it shows.
        EXPECT_NE(dib, nullptr);
        return new CmdTestQuad(SRect(0, 75, 75, 0));
    }
    int pictures = 0;

private:
    TestEnvironment m_environment;
};

// Copies the block's full size, so a comparison also notices bytes too many. The block must not be
// null, which the tests assert first, and it stays with its owner.
std::vector<BYTE> BlockOf(HGLOBAL block)
{
    std::vector<BYTE> bytes(GlobalSize(block));
    const void* data = GlobalLock(block);
    std::memcpy(bytes.data(), data, bytes.size());
    GlobalUnlock(block);
    return bytes;
}

// Three icons of 40 x 40 at x 0, 100 and 200 on an icon layer, in the world's window.
class kIconLayerTest : public CmdWorld
{
public:
    // The layer is given the icons, and m_icons keeps plain pointers to them so that tests can set
    // attributes by index. Gaps of 60 units between the icons leave no doubt about which one a
    // point hits.
    void SetUp() override
    {
        CmdWorld::SetUp();
        for (int x : {0, 100, 200}) {
            auto* icon = new CmdTestQuad(SRect(x, 40, x + 40, 0));
            m_icons.push_back(icon);
            m_layer.AddShape(icon, false);
        }
    }
    // The event goes straight to the layer, which is not part of the world's drawing. That drawing
    // only serves to make the command group, and the group must stay empty.
    void Mouse(int code, UINT flags, const SPoint& point)
    {
        kMouseEvent event(&Context(), code, flags, point, point);
        kCmdGroup group(Drawing());
        m_layer.OnMouseEvent(event, group);
        EXPECT_EQ(group.GetCommandCount(), 0);
    }
    std::vector<DWORD> Selection() const { return m_layer.Members().Selected(); }
    HGLOBAL Pending(UINT& format) { return Context().GetPendingDrag(format); }

    kIconLayer m_layer{"IconsLayer1"};
    std::vector<CmdTestQuad*> m_icons;
};

TEST_F(kIconLayerTest, ClicksSelectTheTopmostIconAndNothingElseReactsToTheMouse)
{
    Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, SPoint(120, 20));
    // (120, 20) lies within the second icon, which spans 100 to 140 across and 0 to 40 upwards.
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(m_icons[1]->GetId())}));
    // A press where there is no icon clears the selection made before it.
    Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, SPoint(500, 500));
    EXPECT_TRUE(Selection().empty());
    // The point is on the first icon each time, so it is the kind of event that is ignored and not
    // the place. A move without the left button must not start a drag either.
    for (int code : {kMouseEvent::kRightUp, kMouseEvent::kLeftUp, kMouseEvent::kMove}) {
        Mouse(code, 0, SPoint(20, 20));
        EXPECT_TRUE(Selection().empty());
        EXPECT_EQ(Context().GetPopupMenu(), nullptr);
    }
    UINT format = 0;
    EXPECT_EQ(Pending(format), nullptr);
}

TEST_F(kIconLayerTest, DraggingACommandIconDragsItsPaletteBlock)
{
    m_icons[2]->SetAttributeText("Cmd=ADDSHAPE\r\nSubCmd=Car\r\nDragCursor=DRAGCAR\r\nS1=one\r\nS2=two");
    // A move with the left button held is enough: with no press before it, the icon is selected
    // and its drag starts.
    Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(220, 20));
    EXPECT_EQ(Selection(), (std::vector<DWORD>{static_cast<DWORD>(m_icons[2]->GetId())}));
    UINT format = 0;
    HGLOBAL block = Pending(format);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(format, RegisterClipboardFormat("QVD_Cmd + docVer"));
    // Only the five texts are filled in; whatever else the block holds must match a fresh one,
    // since all its bytes are compared.
    kPaletteCmdBlock expected;
    expected.m_strCmd = "ADDSHAPE";
    expected.m_strSubCmd = "Car";
    expected.m_strDragCursor = "DRAGCAR";
    expected.m_strS1 = "one";
    expected.m_strS2 = "two";
    const kPaletteCmdBlock::Bytes bytes = expected.ToBytes();
    EXPECT_EQ(BlockOf(block), std::vector<BYTE>(bytes.begin(), bytes.end()));
}

TEST_F(kIconLayerTest, DraggingAFileIconDragsTheWholeFileOrNothing)
{
    TempDir dir;
    const std::string path = dir.File("a.qvd");
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the drag reads it.
    std::ofstream(path, std::ios::binary) << "drawing bytes";
    m_icons[0]->SetAttribute("File", path);
    m_icons[0]->SetAttribute("Cmd", "ignored while there is a file");
    Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(20, 20));
    UINT format = 0;
    HGLOBAL block = Pending(format);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(format, RegisterClipboardFormat("QVD_Doc6"));
    const std::string text = "drawing bytes";
    // The block is exactly the 13 bytes of the file, with no terminator. They are not a real
    // drawing, so the drag must pass them on without loading them.
    EXPECT_EQ(BlockOf(block), std::vector<BYTE>(text.begin(), text.end()));

    // Removes the first block, so that the null expected below can only come from the second drag.
    Context().ClearDrag();
    m_icons[0]->SetAttribute("File", dir.File("missing.qvd"));
    Mouse(kMouseEvent::kMove, kMouseEvent::kLeftButtonFlag, SPoint(20, 20));
    // The icon still has its Cmd entry, yet a missing file does not make the layer fall back to
    // it.
    EXPECT_EQ(Pending(format), nullptr);
}

TEST_F(kIconLayerTest, DoubleClickOnAPatternIconChoosesTheStripeCommand)
{
    struct Case {
        const char* cmd;
        const char* subCmd;
        const char* prompt;
    };
    // Each known SubCmd has a command number of its own, in no regular order. An unknown SubCmd or
    // another Cmd leaves the prompt empty.
    const Case cases[] = {
        {"SetPattern", "Dash", "CMDID: 40031"},        {"SetPattern", "SingleSolid", "CMDID: 40029"},
        {"SetPattern", "DoubleSolid", "CMDID: 40032"}, {"SetPattern", "DashSolid", "CMDID: 40034"},
        {"SetPattern", "Invisible", "CMDID: 40030"},   {"SetPattern", "DoubleDash", "CMDID: 40038"},
        {"SetPattern", "Dotted", ""},                  {"ADDSHAPE", "Dash", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.cmd) + " " + c.subCmd);
        m_icons[1]->SetAttribute("Cmd", c.cmd);
        m_icons[1]->SetAttribute("SubCmd", c.subCmd);
        Context().m_strPrompt.clear();
        // The press comes first because the double click looks at the selected icon.
        Mouse(kMouseEvent::kLeftDown, kMouseEvent::kLeftButtonFlag, SPoint(120, 20));
        Mouse(kMouseEvent::kDoubleClick, 0, SPoint(120, 20));
        EXPECT_EQ(Context().m_strPrompt, c.prompt);
    }
    // Away from the selected icon nothing is chosen.
    Context().m_strPrompt.clear();
    m_icons[1]->SetAttribute("SubCmd", "Dash");
    // The last press of the loop left the second icon selected, while this point lies on the
    // third.
    Mouse(kMouseEvent::kDoubleClick, 0, SPoint(220, 20));
    EXPECT_EQ(Context().m_strPrompt, "");
}

TEST_F(kIconLayerTest, RecordIsVersionOneAndTheLayerRecord)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        m_layer.Serialize(ar);
        ar.Close();
    }
    // A plain layer with the same name and the same quads, added in the same order, so that both
    // records can be compared byte for byte.
    kLayer plain("IconsLayer1");
    for (int x : {0, 100, 200})
        plain.AddShape(new CmdTestQuad(SRect(x, 40, x + 40, 0)), false);
    CMemFile plainFile;
    {
        CArchive ar(&plainFile, CArchive::store);
        plain.Serialize(ar);
        ar.Close();
    }
    // The braces make one byte of value 1, the version; in parentheses the 1 would be a length and
    // the byte a 0.
    std::vector<BYTE> expected{1};
    const std::vector<BYTE> plainBytes = plainFile.Bytes();
    expected.insert(expected.end(), plainBytes.begin(), plainBytes.end());
    EXPECT_EQ(file.Bytes(), expected);

    std::unique_ptr<kShape> copy(m_layer.Clone());
    // The copy must be an icon layer again and not a plain layer holding the same shapes.
    EXPECT_TRUE(copy->IsKindOf(RUNTIME_CLASS(kIconLayer)));
    EXPECT_EQ(copy->AsLayer()->Members().GetCount(), 3u);
}

// --- bringing the icons up to date ------------------------------------------------------------

class kIconLayerSyncTest : public CmdWorld
{
public:
    // A template file: one drawing with the label.
    std::string Template(const std::string& name, const std::string& label)
    {
        // The document lives only within this method. It owns the drawing from AddDrawing on, and
        // the template remains as the saved file whose path is returned.
        CCorvaneDoc document{ModuleEnvironment()};
        auto* drawing = new kDrawing("Drawing", kUsScale, ModuleEnvironment());
        drawing->AddLayerByName("Layer")->AddShape(new CmdTestQuad(SRect(0, 40, 40, 0)), false);
        // An empty label leaves the attribute out altogether instead of storing an empty one.
        if (!label.empty())
            drawing->SetAttribute("IconLabel", label);
        document.GetWrkBk()->AddDrawing(drawing);
        const std::string path = m_dir.File(name);
        EXPECT_EQ(document.SaveToPath(path), 1);
        return path;
    }
    // Sets the access and the modification time to the same given second, so a test can make a
    // file look touched without waiting for the clock.
    static void SetFileTime(const std::string& path, time_t time)
    {
        const utimbuf times{time, time};
        ASSERT_EQ(utime(path.c_str(), &times), 0);
    }
    int Sync(const std::vector<std::string>& files) { return m_layer.SyncWithFiles(files, SSize(60, 14), m_style, Drawing().Environment()); }
    // Lists the paths from the front of the layer to the back, so the tests check the order of the
    // icons as well as their presence.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> files;
        for (const auto& icon : m_layer.Members().GetMembers())
            files.push_back(icon->GetAttribute("File"));
        return files;
    }

    // The layer is declared last and so destroyed first, while the services and the folder are
    // still there.
    TempDir m_dir;
    FakeSymbolServices m_symbols;
    IconPictures m_pictures;
    ksText m_style;
    kIconLayer m_layer{"IconsLayer1"};
};

TEST_F(kIconLayerSyncTest, AnIconForAFileCarriesItsPathTimeAndLabel)
{
    const std::string path = Template("a.qvd", "Four-way stop");
    SetFileTime(path, 1700000000);
    // The icon is returned to the caller and not added to the layer, so the test has to own it.
    std::unique_ptr<kShape> icon(m_layer.MakeIconForFile(ModuleEnvironment(), path, SSize(60, 14), m_style));
    ASSERT_NE(icon, nullptr);
    std::string stamp;
    // The expected stamp is made from the same file after its time was set, so the test does not
    // depend on the time zone it runs in.
    ASSERT_TRUE(GetFileTimeStamp(path, stamp));
    EXPECT_EQ(stamp.size(), 15u);
    // The whole text is compared, which fixes the order of the entries: path, stamp, label.
    EXPECT_EQ(icon->GetAttributeText(), "File=" + path + "\r\nTimeStamp=" + stamp + "\r\nLabel=Four-way stop");
    // The picture is the label's size apart: the label box sits under it.
    ASSERT_EQ(m_symbols.labels.size(), 1u);
    EXPECT_EQ(m_symbols.labels[0].width, 60);
    EXPECT_EQ(m_symbols.labels[0].height, 14);

    // A file that is not there gives no icon rather than an empty one.
    EXPECT_EQ(m_layer.MakeIconForFile(ModuleEnvironment(), m_dir.File("none.qvd"), SSize(60, 14), m_style), nullptr);
}

TEST_F(kIconLayerSyncTest, FilesAreFollowedByTheirModificationTimes)
{
    const std::string a = Template("a.qvd", "");
    const std::string b = Template("b.qvd", "");
    SetFileTime(a, 1700000000);
    SetFileTime(b, 1700000000);
    // The result says whether anything changed and is no count: two new icons still give 1.
    EXPECT_EQ(Sync({a, b}), 1);
    // Each new file's icon goes in front of the others.
    EXPECT_EQ(Files(), (std::vector<std::string>{b, a}));
    // The icon of a.qvd is at the back, as b.qvd went in front of it. Its id is kept to tell later
    // whether the icon was replaced or renewed.
    const int idOfA = m_layer.Members().GetMembers().back()->GetId();

    // Unchanged list and times: nothing happens.
    EXPECT_EQ(Sync({a, b}), 0);
    EXPECT_EQ(Files(), (std::vector<std::string>{b, a}));
    // Nothing was rebuilt behind the 0 either.
    EXPECT_TRUE(m_symbols.assigned.empty());

    // A touched file's icon alone is rebuilt, in place.
    SetFileTime(a, 1700003600);
    EXPECT_EQ(Sync({a, b}), 1);
    // Only the path of the touched file shows up, so the icon of b.qvd was left alone.
    EXPECT_EQ(m_symbols.assigned, (std::vector<std::string>{a}));
    // The renewed icon keeps both its place at the back and its id.
    EXPECT_EQ(m_layer.Members().GetMembers().back()->GetId(), idOfA);
    // The new stamp has to be stored with the icon, or every later call would rebuild it again.
    EXPECT_EQ(Sync({a, b}), 0);

    // A new file in front, a deleted one gone, a file no longer listed gone.
    const std::string c = Template("c.qvd", "");
    // The file goes from the disk but stays in the list passed below, so its icon has to vanish
    // because the file is missing.
    std::remove(b.c_str());
    EXPECT_EQ(Sync({a, b, c}), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{c, a}));
    // Here a.qvd is still on disk, and its icon goes only because the list no longer names it.
    EXPECT_EQ(Sync({c}), 1);
    EXPECT_EQ(Files(), (std::vector<std::string>{c}));
}

TEST_F(kIconLayerSyncTest, IconsWithoutFileOrStampGoAndAFileThatDoesNotLoadStillCountsAsAChange)
{
    // This icon has a command but neither a file nor a stamp, so no entry of the list can stand
    // for it.
    auto* command = new CmdTestQuad(SRect(0, 1, 1, 0));
    command->SetAttribute("Cmd", "ADDSHAPE");
    m_layer.AddShape(command, false);
    std::ofstream(m_dir.File("broken.qvd"), std::ios::binary) << "not a drawing";
    EXPECT_EQ(Sync({m_dir.File("broken.qvd")}), 1);
    // The command icon is gone and the broken file has put none in its place.
    EXPECT_TRUE(m_layer.Members().IsEmpty());
}

TEST_F(kIconLayerSyncTest, TheIconLibraryReaderFindsTheIconLayer)
{
    const std::string a = Template("a.qvd", "Main Street");
    CCorvaneDoc library{ModuleEnvironment()};
    auto* drawing = new kDrawing("IconDrawing", kScale(1, 1, 1.0, 1), ModuleEnvironment());
    auto* icons = new kIconLayer("IconsLayer1");
    // The layer joins the drawing before it is filled; the pointer stays good because the drawing
    // holds this very object.
    drawing->AddLayer(icons);
    // The icons have to be made before the library is saved, as the reader below sees only what is
    // in the file.
    ASSERT_EQ(icons->SyncWithFiles({a}, SSize(60, 14), m_style, Drawing().Environment()), 1);
    library.GetWrkBk()->AddDrawing(drawing);
    ASSERT_EQ(library.SaveToPath(m_dir.File("icons.qvi")), 1);

    std::vector<std::string> texts;
    ASSERT_TRUE(ReadIconLibraryTexts(m_dir.File("icons.qvi"), texts));
    ASSERT_EQ(texts.size(), 1u);
    // Looks for the path at the very start of the text and stops before the stamp, whose value
    // does not matter here.
    EXPECT_EQ(texts[0].rfind("File=" + a + "\r\nTimeStamp=", 0), 0u);
    EXPECT_NE(texts[0].find("\r\nLabel=Main Street"), std::string::npos);
}

} // namespace
