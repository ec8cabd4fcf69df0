// Attribute texts: reading, setting and removing one attribute, the shape accessors, and
// the stored record.
#include "common/styles/kStyleHead.h"
#include "common/styles/ksAnnot.h"
#include "common/styles/ksText.h"
#include "platform/base/CException.h"
#include "tests/platform/base/ArchiveTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks how ksAnnot keeps attributes as Name=Value entries in one text, parted by semicolons or
// line breaks. The first tests work on a single link through GetAttribute and SetAttribute; the
// next go through the static accessors, which find, create or remove the link in a kStyleHead
// chain; the last compare the serialized bytes. Much of the tables turns on one difference: a
// look-up compares names with case, while an update matches them in any case.
const std::string CRLF = "\r\n";

std::unique_ptr<ksAnnot> Annot(const std::string& text)
{
    auto annot = std::make_unique<ksAnnot>();
    annot->SetText(text);
    return annot;
}

// An entry starts at the beginning of the text or after a separator, so a name that turns up
// inside a value or inside a longer name is not found. The name ends at the first equals sign:
// Cmd=a=b yields a=b.
TEST(AttributeText, LookUpTakesWholeNamesWithCase)
{
    const struct {
        const char* name;
        std::string text;
        const char* key;
        const char* value;
    } cases[] = {
        {"first entry", "Class=Car;Label=A", "Class", "Car"},
        {"after a line break", "Class=Car" + CRLF + "Label=A", "Label", "A"},
        {"value ends at a line feed", "Label=A\nRing=1", "Label", "A"},
        {"value ends at a carriage return", "Label=A\rRing=1", "Label", "A"},
        {"empty value", "Label=;Ring=1", "Label", ""},
        {"first of two", "Ring=1;Ring=2", "Ring", "1"},
        {"a value may hold =", "Cmd=a=b", "Cmd", "a=b"},
        {"case counts", "class=Bus", "Class", ""},
        {"missing", "Class=Car", "Label", ""},
        {"a value spelling another entry", "Label=x File=y", "File", ""},
        {"an entry named around another", "x File=y", "File", ""},
        {"a longer name ending in it", "SourceFile=a;File=b", "File", "b"},
        {"a longer name starting with it", "Files=a", "File", ""},
        {"no entries at all", "", "Class", ""},
    };
    // A missing entry and an entry with an empty value both read as an empty string, so a caller
    // cannot tell them apart by the result.
    for (const auto& c : cases)
        EXPECT_EQ(Annot(c.text)->GetAttribute(c.key), c.value) << c.name;
}

// An empty value means removal. Otherwise each matching entry is rewritten in place under the name
// as passed, and a new entry is appended after a line break if there is none. The value is cut at
// its first separator: setting Label to x;File=y stores Label=x, so a value cannot smuggle in a
// second entry.
TEST(AttributeText, SettingAndRemovingEntries)
{
    const struct {
        const char* name;
        std::string before;
        const char* key;
        std::string value;
        std::string after;
    } cases[] = {
        {"first entry", "", "Class", "Car", "Class=Car"},
        {"a new entry goes on a line of its own", "Class=Car", "Label", "A", "Class=Car" + CRLF + "Label=A"},
        {"replacing keeps the place", "A=1;B=2;C=3", "B", "9", "A=1;B=9;C=3"},
        {"matched in any case, written as passed", "Class=Car", "class", "Bus", "class=Bus"},
        {"removing takes the separators along", "A=1;B=2;C=3", "B", "", "A=1;C=3"},
        {"removing the last entry", "A=1" + CRLF + "B=2", "B", "", "A=1"},
        {"removing the first entry", "A=1" + CRLF + "B=2", "A", "", "B=2"},
        {"removing a missing entry only tidies", ";A=1;;B=2;", "C", "", "A=1;B=2"},
        {"an empty value adds nothing", "A=1", "B", "", "A=1"},
        {"removing the only entry", "A=1", "A", "", ""},
        {"every copy of the entry", "A=1;B=2;A=1", "A", "5", "A=5;B=2;A=5"},
        {"every copy in any case goes", "A=1;a=2" + CRLF + "B=3", "A", "", "B=3"},
        {"separators after a removal", "A=1;" + CRLF + "B=2;" + CRLF + "C=3", "B", "", "A=1" + CRLF + "C=3"},
        {"a value spelling the entry is left alone", "Label=x File=y;File=a", "File", "b", "Label=x File=y;File=b"},
        {"a value spelling the entry survives a removal", "Label=x File=y", "File", "", "Label=x File=y"},
        {"a longer name is another attribute", "SourceFile=a", "File", "b", "SourceFile=a" + CRLF + "File=b"},
        {"a value cannot start entries of its own", "A=1", "Label", "x;File=y", "A=1" + CRLF + "Label=x"},
        {"nor on another line", "", "Label", "x" + CRLF + "File=y", "Label=x"},
        {"a merged list's leading + as the look-up reads it", "+Class=Car;A=1", "Class", "", "A=1"},
    };
    for (const auto& c : cases) {
        const auto annot = Annot(c.before);
        annot->SetAttribute(c.key, c.value);
        EXPECT_EQ(annot->GetText(), c.after) << c.name;
    }
}

TEST(AttributeText, WhatIsSetIsWhatIsRead)
{
    // Whatever the text held, an update in one case is what a look-up in that case sees.
    const std::string texts[] = {"", "File=a", "file=a;File=b", "Label=File=c", "x File=y;FILE=z", "+File=a"};
    // In "x File=y;FILE=z" the first entry is named "x File" and is left alone, while FILE is
    // rewritten as File=new. In "Label=File=c" the name only occurs within a value, so a new entry
    // is added. Removal has to clear each spelling, or one of the look-ups below would still find
    // a leftover.
    for (const std::string& text : texts) {
        const auto annot = Annot(text);
        annot->SetAttribute("File", "new");
        EXPECT_EQ(annot->GetAttribute("File"), "new") << text;
        annot->SetAttribute("File", "");
        EXPECT_EQ(annot->GetAttribute("File"), "") << text;
        EXPECT_EQ(annot->GetAttribute("file"), "") << text;
        EXPECT_EQ(annot->GetAttribute("FILE"), "") << text;
    }
}

TEST(AttributeText, ReadAfterSettingInAnotherCase)
{
    const auto annot = Annot("Class=Car");
    // The update matches Class but writes the name as class, so readers that use the old spelling
    // no longer find the entry.
    annot->SetAttribute("class", "Bus");
    EXPECT_EQ(annot->GetAttribute("Class"), "");
    EXPECT_EQ(annot->GetAttribute("class"), "Bus");
}

// ---- shape accessors ------------------------------------------------------------------

TEST(ShapeAttributes, WithoutAnAttributeLink)
{
    kStyleHead head;
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "");
    EXPECT_EQ(ksAnnot::GetAttribute(head, "Class"), "");
    // Removing an attribute from a chain that has no attribute link must not create an empty one.
    ksAnnot::SetAttribute(head, "Class", "");
    EXPECT_EQ(head.FindAnnot(), nullptr);

    ksAnnot::SetAttribute(head, "Class", "Car");
    ASSERT_NE(head.FindAnnot(), nullptr);
    EXPECT_EQ(head.GetNext(), head.FindAnnot()); // right behind the head
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "Class=Car");
}

TEST(ShapeAttributes, TrueInAnyCaseIsStoredUpperCase)
{
    kStyleHead head;
    // The same head is used for each spelling, so the exact comparison also shows that the entry
    // is replaced and not repeated. The whole value has to match, which is why truer below keeps
    // its case.
    for (const char* value : {"True", "true", "tRUE"}) {
        ksAnnot::SetAttribute(head, "Visible", value);
        EXPECT_EQ(ksAnnot::GetAttributeText(head), "Visible=TRUE") << value;
    }
    ksAnnot::SetAttribute(head, "Visible", "truer");
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "Visible=truer");
}

TEST(ShapeAttributes, TildesAreLineBreaksInMultiLineValuesOnly)
{
    kStyleHead head;
    ksAnnot::SetAttribute(head, "SymbolText", "Line 1~Line 2");
    ksAnnot::SetAttribute(head, "ToolMsg", "a~b~");
    ksAnnot::SetAttribute(head, "Label", "Line 1~Line 2");
    EXPECT_EQ(ksAnnot::GetAttribute(head, "SymbolText"), "Line 1" + CRLF + "Line 2");
    EXPECT_EQ(ksAnnot::GetAttribute(head, "ToolMsg"), "a" + CRLF + "b" + CRLF);
    EXPECT_EQ(ksAnnot::GetAttribute(head, "Label"), "Line 1~Line 2");

    kStyleHead lower;
    ksAnnot::SetAttributeText(lower, "symboltext=x~y");
    EXPECT_EQ(ksAnnot::GetAttribute(lower, "symboltext"), "x~y"); // the names compare with case
}

TEST(ShapeAttributes, WholeTextReplacedOrRemoved)
{
    kStyleHead head;
    head.SetLineColor(0x0000FF);
    ksAnnot::SetAttributeText(head, "Class=Car;Label=A");
    EXPECT_EQ(ksAnnot::GetAttribute(head, "Label"), "A");
    // The attribute link goes in directly behind the head, ahead of the line colour link that was
    // there first.
    EXPECT_EQ(head.GetNext(), head.FindAnnot());

    ksAnnot::SetAttributeText(head, "Ring=1");
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "Ring=1");

    // An empty text takes the link out of the chain instead of leaving an empty one behind.
    ksAnnot::SetAttributeText(head, "");
    EXPECT_EQ(head.FindAnnot(), nullptr);
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "");
    COLORREF color = 0;
    EXPECT_TRUE(head.GetLineColor(color)); // the rest of the chain stays
}

TEST(ShapeAttributes, OnlyTheFirstAttributeLinkCounts)
{
    kStyleHead head;
    ksAnnot::SetAttributeText(head, "Class=Second");
    auto* first = new ksAnnot;
    first->SetText("Class=First");
    // InsertBehind puts this link ahead of the existing one and the chain takes it over, so the
    // test does not delete it.
    head.InsertBehind(first);
    EXPECT_EQ(ksAnnot::GetAttribute(head, "Class"), "First");
    // This empties the first link but leaves it in place, where it still hides the second: the
    // text reads as empty, not as Class=Second.
    ksAnnot::SetAttribute(head, "Class", "");
    EXPECT_EQ(ksAnnot::GetAttributeText(head), "");
    // Setting the whole text to empty removes just the first link, and the second comes into view.
    ksAnnot::SetAttributeText(head, "");
    EXPECT_EQ(ksAnnot::GetAttribute(head, "Class"), "Second");
}

TEST(ShapeAttributes, CopyGivesTheTargetTheWholeText)
{
    kStyleHead source;
    ksAnnot::SetAttributeText(source, "Class=Car;Label=A");
    kStyleHead target;
    ksAnnot::SetAttributeText(target, "Ring=1");
    source.CopyTo(target);
    // The copy replaces the target's text rather than merging into it, so Ring=1 is gone.
    EXPECT_EQ(ksAnnot::GetAttributeText(target), "Class=Car;Label=A");
}

// ---- record ---------------------------------------------------------------------------

TEST(AttributeRecord, GoldenBytesAndRoundTrip)
{
    const auto written = Annot("Class=Car");
    const Bytes bytes = StoreBytes([&](CArchive& ar) { written->Serialize(ar); });
    // The 9 in front of the text is the length of "Class=Car".
    const Bytes expected = Concat({{1, 9}, Text("Class=Car"), {1, 0, 0, 0, 0}});
    EXPECT_EQ(bytes, expected);

    // Starting from another text shows that reading replaces the old content.
    const auto read = Annot("Ring=1");
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read->Serialize(ar); }), 0u);
    EXPECT_EQ(read->GetText(), "Class=Car");
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { read->Serialize(ar); }), bytes);
}

TEST(AttributeRecord, BehindAReferenceWithTheRestOfTheChain)
{
    // An attribute link followed by a text link, written as the object a chain refers to.
    auto annot = std::make_unique<ksAnnot>();
    annot->SetText("A=1");
    auto* text = new ksText;
    text->SetText("Hi");
    annot->InsertBehind(text);
    const Bytes bytes = StoreBytes([&](CArchive& ar) { ar.WriteObject(annot.get()); });

    // The lengths 7 and 6 belong to the class names and 3 to "A=1". Where a lone record ends in
    // two more zero bytes, the link behind follows here as an object of its own. The list stops
    // after the name ksText, so that link's own data is not compared.
    const Bytes expected = Concat({
        {0xFF, 0xFF, 1, 0, 7, 0}, Text("ksAnnot"), {1, 3}, Text("A=1"), {1, 0, 0},
        {0xFF, 0xFF, 1, 0, 6, 0}, Text("ksText"),
    });
    // Has to be an assertion that stops the test, since the next line steps expected.size() bytes
    // into the buffer.
    ASSERT_GT(bytes.size(), expected.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + std::ptrdiff_t(expected.size())), expected);

    std::unique_ptr<CObject> read;
    // Asking for the base class kBaseStyle lets the archive return whichever link kind was stored;
    // the cast below then checks that it is a ksAnnot.
    EXPECT_EQ(LoadBytes(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(RUNTIME_CLASS(kBaseStyle))); }), 0u);
    auto* readAnnot = dynamic_cast<ksAnnot*>(read.get());
    ASSERT_NE(readAnnot, nullptr);
    EXPECT_EQ(readAnnot->GetText(), "A=1");
    ASSERT_NE(readAnnot->FindText(), nullptr);
    EXPECT_EQ(readAnnot->FindText()->Text(), "Hi");
    EXPECT_EQ(StoreBytes([&](CArchive& ar) { ar.WriteObject(readAnnot); }), bytes);
}

TEST(AttributeRecord, ShortRecordsFail)
{
    const Bytes whole = Concat({{1, 3}, Text("A=1"), {1, 0, 0, 0, 0}});
    // The record is 2 + 3 + 5 = 10 bytes, and each length from 0 to 9 has to throw, so a cut at no
    // point passes for a complete record. The full length is left out because it would load.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        ksAnnot read;
        const Bytes part(whole.begin(), whole.begin() + std::ptrdiff_t(length));
        EXPECT_THROW(LoadBytes(part, [&](CArchive& ar) { read.Serialize(ar); }), CArchiveException) << length;
    }
}

} // namespace
