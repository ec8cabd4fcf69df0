// The style chain's records in the drawing file: golden bytes built by hand, round trips,
// transient links left out, and damaged records.
#include "StyleTestSupport.h"

#include "common/styles/ksCmd.h"
#include "common/styles/ksDragTracker.h"
#include "common/styles/ksDrawTracker.h"
#include "common/styles/ksDrwMod.h"
#include "common/styles/ksFill.h"
#include "common/styles/ksHandleCache.h"
#include "common/styles/ksLn.h"
#include "tests/common/geometry/GeometryTestSupport.h"

#include <gtest/gtest.h>

namespace {

// The archive stores a WORD low byte first, so Word(0xFFFF) is FF FF and Word(0x8001) is 01 80.
Bytes Word(WORD w)
{
    return LeBytes(w);
}

Bytes Dword(DWORD d)
{
    return LeBytes(d);
}

// A reference to a new object of a class met for the first time (schema 1).
Bytes NewClass(const std::string& name)
{
    // The tag 0xFFFF announces a class by name, followed by the schema, the name's length and its
    // letters. For "ksLn" that is FF FF 01 00 04 00 and then four letters. The archive numbers
    // classes and objects in the order it meets them, so later tags can refer back by index.
    return Concat({Word(0xFFFF), Word(1), Word(static_cast<WORD>(name.size())), Text(name)});
}

// The part that ends a link's own data: a leading 1, the flags telling which properties were set,
// and the hollow byte. In the records below a reference to the next link follows it, or Word(0)
// when there is none.
Bytes Link(BYTE flags, BYTE hollow)
{
    return Bytes{1, flags, hollow};
}

// head (width 25 set) -> line -> draw tracker -> fill -> drag tracker -> mode -> handle
// cache -> command texts.
void BuildChain(kStyleHead& head)
{
    // The head keeps the width itself, which is why it appears in the head's record and not in the
    // line's. The colour and the dash go to a separate ksLn link.
    head.SetLineWidth(25);
    auto* ln = new ksLn;
    ln->SetLineColor(0x0000FF);
    ln->SetLineDash(30, 10);
    head.Append(ln);
    // The two trackers and the handle cache stand between persistent links on purpose, so writing
    // has to step over them and still join the line to the fill, the fill to the mode and the mode
    // to the command.
    head.Append(new ksDrawTracker);
    auto* fill = new ksFill;
    fill->SetFill(0xFF0000, 3);
    fill->SetPatternColor(0x808080);
    head.Append(fill);
    head.Append(new ksDragTracker(nullptr, SRect(), SRect(), 1, SPoint()));
    auto* mode = new ksDrwMod;
    mode->SetROP2(7);
    mode->SetBkMode(1);
    mode->SetBkColor(0x00FF00);
    head.Append(mode);
    head.Append(new ksHandleCache);
    auto* cmd = new ksCmd;
    cmd->m_strPrompt = "Click";
    cmd->m_strSecond = "x";
    head.Append(cmd);
}

// The expected bytes of BuildChain's head, written out by hand so that a change to the format
// shows up even when reading and writing change together. Any change to BuildChain's values or
// order needs the same change here.
const Bytes& GoldenChain()
{
    // In the line's record the first word after the colour is the dash style. SetLineDash(30, 10)
    // makes it 5, the custom style, and the words 30 and 10 follow as dash and gap. Command texts
    // carry a one-byte length, as in 5 and "Click".
    static const Bytes golden = Concat({
        Bytes{1}, Word(25), Link(0x01, 0),                                   // head
        NewClass("ksLn"), Bytes{1}, Dword(0x0000FF), Word(5), Word(30), Word(10), Link(0x07, 0),
        NewClass("ksFill"), Bytes{1}, Dword(0xFF0000), Word(3), Dword(0x808080), Link(0x07, 0),
        NewClass("ksDrwMod"), Bytes{1}, Bytes{7, 1}, Dword(0x00FF00), Link(0x07, 0),
        NewClass("ksCmd"), Bytes{1}, Bytes{5}, Text("Click"), Bytes{1}, Text("x"), Link(0, 0),
        Word(0), // end of the chain
    });
    return golden;
}

Bytes Store(kStyleHead& head)
{
    return StoreBytes([&](CArchive& ar) { head.Serialize(ar); });
}

TEST(StyleRecords, TheChainIsWrittenWithoutItsTransientLinks)
{
    kStyleHead head;
    BuildChain(head);
    EXPECT_EQ(Store(head), GoldenChain());
}

// Loading starts from a head that already has a line link. The result must hold a single ksLn, so
// reading replaces the old chain and does not append to it. Writing the result again proves that
// nothing was lost or reordered on the way in.
TEST(StyleRecords, ReadingGivesThePersistentLinksInOrderAndWritesTheSameBytes)
{
    kStyleHead head;
    head.SetLineColor(0x111111); // replaced by what is read
    EXPECT_EQ(LoadBytes(GoldenChain(), [&](CArchive& ar) { head.Serialize(ar); }), 0u);
    EXPECT_EQ(Kinds(head), Names({"ksLn", "ksFill", "ksDrwMod", "ksCmd"}));
    WORD w = 0, dash = 0, gap = 0;
    ASSERT_TRUE(head.GetLineWidth(w));
    EXPECT_EQ(w, 25);
    ASSERT_TRUE(head.GetLineDash(dash, gap));
    EXPECT_EQ(dash, 30);
    EXPECT_EQ(gap, 10);
    // The cast relies on the order checked by Kinds above: line, fill, then mode as the third link
    // after the head.
    const auto* mode = static_cast<const ksDrwMod*>(head.GetNext()->GetNext()->GetNext());
    EXPECT_EQ(mode->m_crBk, 0x00FF00u);
    EXPECT_EQ(head.FindCmd()->m_strSecond, "x");
    EXPECT_EQ(Store(head), GoldenChain());
}

// A link whose setters were never called is written with flags 0, yet its fields still hold their
// defaults. The flags therefore decide whether a property counts as set, not its value: a new
// ksDrwMod writes 13 (R2_COPYPEN), 2 (OPAQUE) and white, all unset.
TEST(StyleRecords, UnsetPropertiesStayUnsetAndDefaultsTravelRaw)
{
    struct Case {
        const char* name;
        kBaseStyle* (*make)();
        Bytes record;
    };
    const Case cases[] = {
        {"line", [] { return static_cast<kBaseStyle*>(new ksLn); },
         Concat({NewClass("ksLn"), Bytes{1}, Dword(0), Word(0), Word(0), Word(0), Link(0, 0), Word(0)})},
        {"fill", [] { return static_cast<kBaseStyle*>(new ksFill); },
         Concat({NewClass("ksFill"), Bytes{1}, Dword(0), Word(1), Dword(0), Link(0, 0), Word(0)})},
        {"mode", [] { return static_cast<kBaseStyle*>(new ksDrwMod); },
         Concat({NewClass("ksDrwMod"), Bytes{1}, Bytes{13, 2}, Dword(0xFFFFFF), Link(0, 0), Word(0)})},
        {"command", [] { return static_cast<kBaseStyle*>(new ksCmd); },
         Concat({NewClass("ksCmd"), Bytes{1}, Bytes{0}, Bytes{0}, Link(0, 0), Word(0)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<kBaseStyle> link(c.make());
        const Bytes written = StoreBytes([&](CArchive& ar) { ar.WriteObject(link.get()); });
        EXPECT_EQ(written, c.record);
        std::unique_ptr<CObject> read;
        // ReadOwnedObject hands the new object to the caller, so the unique_ptr must take it here.
        LoadBytes(written, [&](CArchive& ar) { read.reset(ar.ReadOwnedObject(RUNTIME_CLASS(kBaseStyle))); });
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(static_cast<kBaseStyle*>(read.get())->GetFlags(), 0);
        EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(read.get()); }), c.record);
    }
}

// A kBaseStyle link has no data of its own, so its record is the class reference followed directly
// by the flags and hollow byte. Its flag 0x02 must survive the round trip, and the head's hollow
// byte 1 must come back as IsHollow().
TEST(StyleRecords, APlainLinkIsReadAndWrittenAsOne)
{
    const Bytes record = Concat({Bytes{1}, Word(0), Link(0, 1), NewClass("kBaseStyle"), Link(0x02, 0),
                                 NewClass("ksLn"), Bytes{1}, Dword(0xFF), Word(0), Word(0), Word(0),
                                 Link(0x01, 0), Word(0)});
    kStyleHead head;
    LoadBytes(record, [&](CArchive& ar) { head.Serialize(ar); });
    EXPECT_EQ(Kinds(head), Names({"kBaseStyle", "ksLn"}));
    EXPECT_TRUE(head.IsHollow());
    COLORREF c = 0;
    ASSERT_TRUE(head.GetLineColor(c)); // the query passes the plain link
    EXPECT_EQ(c, 0xFFu);
    EXPECT_EQ(Store(head), record);
}

// Each proper prefix is tried, from no bytes to one byte short. Even the longest one must fail,
// because the chain is complete only once the closing Word(0) has been read in full.
TEST(StyleRecords, EveryTruncationFailsCleanly)
{
    const Bytes& golden = GoldenChain();
    for (size_t n = 0; n < golden.size(); ++n) {
        SCOPED_TRACE(n);
        const Bytes cut(golden.begin(), golden.begin() + static_cast<std::ptrdiff_t>(n));
        kStyleHead head;
        EXPECT_EQ(ArchiveCauseOf([&] { LoadBytes(cut, [&](CArchive& ar) { head.Serialize(ar); }); }),
                  CArchiveException::endOfFile);
    }
}

TEST(StyleRecords, ALinkMustBeANewStyleObject)
{
    const Bytes headStart = Concat({Bytes{1}, Word(0), Link(0, 0)});
    struct Case {
        const char* name;
        Bytes rest;
        int cause;
    };
    // After headStart the archive's numbering begins with the first class read: in "a link met
    // before" the class ksLn gets index 1 and the line object 2, so Word(2) points back at that
    // line. Word(9) names an index that was never handed out.
    const Case cases[] = {
        {"a class that is no style", Concat({NewClass("kPrtSettingsDrawing")}), CArchiveException::badClass},
        {"a transient kind", Concat({NewClass("ksDrawTracker")}), CArchiveException::badClass},
        {"an unknown class", Concat({NewClass("ksBogus")}), CArchiveException::badClass},
        {"the wrong schema", Concat({Word(0xFFFF), Word(2), Word(4), Text("ksLn")}), CArchiveException::badSchema},
        // The line's next link names the line itself: no link may get two owners.
        {"a link met before", Concat({NewClass("ksLn"), Bytes{1}, Dword(0), Word(0), Word(0), Word(0),
                                      Link(0, 0), Word(2)}),
         CArchiveException::badIndex},
        {"an index out of range", Word(9), CArchiveException::badIndex},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kStyleHead head;
        EXPECT_EQ(ArchiveCauseOf([&] {
                      LoadBytes(Concat({headStart, c.rest}), [&](CArchive& ar) { head.Serialize(ar); });
                  }),
                  c.cause);
    }
}

// Each link is read inside the record of the one before it, so a long chain means deep nesting.
// The limit must turn that into an archive error before the stack runs out.
TEST(StyleRecords, AChainNestedBeyondTheArchiveLimitFails)
{
    Bytes deep = Concat({Bytes{1}, Word(0), Link(0, 0), NewClass("ksCmd")});
    const Bytes cmd = Concat({Bytes{1}, Bytes{0}, Bytes{0}, Bytes{1, 0, 0}});
    // Tag 0x8001 is the class bit 0x8000 plus index 1, the ksCmd class met first. With the first
    // command this makes 2001 nested links. The closing Word(0) keeps the data complete, so the
    // failure comes from the depth and not from a truncated record.
    for (int i = 0; i < 2000; ++i)
        deep = Concat({deep, cmd, Word(0x8001)}); // another object of the class met first
    deep = Concat({deep, cmd, Word(0)});
    kStyleHead head;
    EXPECT_EQ(ArchiveCauseOf([&] { LoadBytes(deep, [&](CArchive& ar) { head.Serialize(ar); }); }),
              CArchiveException::badIndex);
}

// The block holds the same bytes as the drawing record, so transient links are missing after a
// restore too. The caller owns the block and frees it after the last restore. A null block is
// refused and leaves the chain as it was.
TEST(StyleRecords, StyleStateRoundTripsThroughAMementoBlock)
{
    kStyleHead head;
    BuildChain(head);
    HGLOBAL block = head.SaveStyleState();
    ASSERT_NE(block, nullptr);
    kStyleHead restored;
    restored.SetLineColor(0x123456);
    ASSERT_TRUE(restored.RestoreStyleState(block));
    EXPECT_EQ(Kinds(restored), Names({"ksLn", "ksFill", "ksDrwMod", "ksCmd"}));
    EXPECT_EQ(Store(restored), GoldenChain());
    // Reading never consumes the block.
    kStyleHead again;
    ASSERT_TRUE(again.RestoreStyleState(block));
    EXPECT_EQ(Store(again), GoldenChain());
    GlobalFree(block);

    EXPECT_FALSE(again.RestoreStyleState(nullptr));
    EXPECT_EQ(Store(again), GoldenChain());
}

TEST(StyleRecords, ADamagedMementoLeavesTheHeadAsItWas)
{
    const Bytes& golden = GoldenChain();
    // Dropping three bytes removes the closing Word(0) and the command's hollow byte. The links
    // before that point are intact, so the damage shows late, and the head must still keep its old
    // line and take over none of the new links.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, golden.size() - 3);
    ASSERT_NE(block, nullptr);
    std::memcpy(GlobalLock(block), golden.data(), golden.size() - 3);
    GlobalUnlock(block);
    kStyleHead head;
    head.SetLineColor(0x0000FF);
    EXPECT_FALSE(head.RestoreStyleState(block));
    EXPECT_EQ(Kinds(head), Names({"ksLn"}));
    COLORREF c = 0;
    ASSERT_TRUE(head.GetLineColor(c));
    EXPECT_EQ(c, 0x0000FFu);
    GlobalFree(block);
}

} // namespace
