// The control framework on a control of the test's own: the persisted stream byte for
// byte, the property-bag form, damaged data kept out whole, reset, the modified flag,
// colour translation and drawing into a container's device context.
#include "platform/com/CComModule.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/COleControl.h"
#include "platform/ui/SystemMetrics.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

namespace {

CComModule g_testModule(&g_testModule);

// A control with one property of each exchanged kind: BOOL, short, float and string. The initial
// member values equal the defaults named in the exchange, so a fresh dial saves the same stream as
// one that was reset.
class CDial : public COleControl
{
public:
    CDial() : COleControl(g_testModule, Table(), TypeAttributes{}, "Test.Dial", this) {}

    BOOL m_maximize = TRUE;
    std::int16_t m_left = 10;
    float m_margin = 0.2f;
    std::string m_name = "dial";

    // The order of these calls is the layout of the stream, which carries no names; moving one
    // would misread streams already saved. A property bag goes by the names instead.
    void DoPropExchange(CPropExchange& exchange) override
    {
        // The version comes first so that an unsuitable stream is refused before anything else is
        // read. The high word is the major version and the low word the minor: 0x20001 is 2 and 1.
        ExchangeVersion(exchange, 0x20001);
        // The base class exchanges its extent and BackColor here, 12 bytes between the version and
        // the dial's own values.
        COleControl::DoPropExchange(exchange);
        exchange.Bool("MaximizeEditorWindow", m_maximize, TRUE);
        exchange.Short("EditorWindowLeft", m_left, 10);
        exchange.Float("PrintRectangleMargin", m_margin, 0.2f);
        exchange.String("Name", m_name, "dial");
    }

    static const CDispatchMap<CDial>& Table()
    {
        // Built once on first use and shared by all dials, since it describes the class and not an
        // instance.
        static const CDispatchMap<CDial> table = [] {
            CDispatchMap<CDial> t;
            COleControl::AddStockBackColor(t);
            return t;
        }();
        return table;
    }
};

// Copies the value's bytes in the machine's own order, without padding between values. The
// expected stream is little-endian, so these tests rely on such a machine.
template <class T>
void Append(std::vector<std::uint8_t>& bytes, T value)
{
    std::uint8_t raw[sizeof(T)];
    std::memcpy(raw, &value, sizeof(T));
    bytes.insert(bytes.end(), raw, raw + sizeof(T));
}

// The stream of a fresh control, written by hand.
std::vector<std::uint8_t> DefaultStream()
{
    // The finished stream has 34 bytes: version at 0, extent at 4, BackColor at 12, the BOOL at
    // 16, the short at 20, the float at 22, the name's length at 26 and its four letters at 30.
    std::vector<std::uint8_t> bytes;
    Append<std::uint32_t>(bytes, 0x20001);     // version
    Append<std::int32_t>(bytes, 2540);         // extent, HIMETRIC
    Append<std::int32_t>(bytes, 2540);
    Append<std::uint32_t>(bytes, 0x80000005);  // BackColor: the window colour
    Append<std::int32_t>(bytes, 1);            // MaximizeEditorWindow
    Append<std::int16_t>(bytes, 10);           // EditorWindowLeft
    Append<float>(bytes, 0.2f);                // PrintRectangleMargin
    Append<std::uint32_t>(bytes, 4);           // Name
    bytes.insert(bytes.end(), {'d', 'i', 'a', 'l'});
    return bytes;
}

// Holds the reference a new dial starts with and gives it back at the end of the scope. It must
// not be copied, as both copies would release the same reference.
struct DialRef
{
    CDial* dial = new CDial;
    ~DialRef() { dial->Release(); }
};

TEST(COleControlTest, AFreshControlSavesTheDefaultsInThisOrder)
{
    DialRef ref;
    ASSERT_EQ(ref.dial->InitNew(), S_OK);
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(ref.dial->Save(&stream, true), S_OK);
    EXPECT_EQ(stream, DefaultStream());
}

TEST(COleControlTest, AStreamRoundTripsAndMarksTheControlUnmodified)
{
    DialRef ref;
    ref.dial->m_left = -7;
    ref.dial->m_margin = 1.25f;
    // One character in two UTF-8 bytes, so a length counted in characters would cut it short.
    ref.dial->m_name = "\xC3\xA9";
    ref.dial->SetBackColor(0x00FF00);
    EXPECT_TRUE(ref.dial->IsModified());
    std::vector<std::uint8_t> stream;
    // With false the save leaves the modified flag alone, so IsDirty still answers S_OK, meaning
    // changed; S_FALSE means unchanged.
    ref.dial->Save(&stream, false);
    EXPECT_EQ(ref.dial->IsDirty(), S_OK);

    DialRef other;
    ASSERT_EQ(other.dial->Load(stream), S_OK);
    EXPECT_EQ(other.dial->m_left, -7);
    EXPECT_FLOAT_EQ(other.dial->m_margin, 1.25f);
    EXPECT_EQ(other.dial->m_name, "\xC3\xA9");
    EXPECT_EQ(other.dial->GetBackColor(), 0x00FF00u);
    EXPECT_EQ(other.dial->IsDirty(), S_FALSE);
    std::vector<std::uint8_t> again;
    other.dial->Save(&again, true);
    // Saving the loaded control must give the same bytes, which also covers values not compared
    // one by one, such as the extent.
    EXPECT_EQ(again, stream);
}

TEST(COleControlTest, DamagedStreamsAreRefusedAndNothingOfThemIsKept)
{
    const std::vector<std::uint8_t> good = DefaultStream();
    std::vector<std::vector<std::uint8_t>> damaged;
    // The cuts fall at telling places: nothing at all, inside the version, right after it, one
    // byte short of BackColor's end, before the short, one byte short of the name's length, and
    // one letter short of the name.
    for (std::size_t cut : {0u, 3u, 4u, 15u, 20u, 29u, 33u})
        damaged.emplace_back(good.begin(), good.begin() + static_cast<long>(cut));
    // All values can be read here, but one byte is left over, and that too makes the stream
    // invalid.
    auto extra = good;
    extra.push_back(0);
    damaged.push_back(extra);
    auto newer = good;
    // Byte 2 is the low byte of the version's high word, so 0x20001 becomes 0x30001.
    newer[2] = 3; // major version 3
    damaged.push_back(newer);
    auto huge = good;
    // One byte over the limit, written over the length field that sits 8 bytes before the end: 4
    // for itself and 4 for the letters.
    std::uint32_t length = CPropExchange::kMaxStringBytes + 1;
    std::memcpy(&huge[huge.size() - 8], &length, 4);
    damaged.push_back(huge);
    for (const auto& stream : damaged) {
        DialRef ref;
        // Values unlike those in the stream, so that a load which kept the part read before the
        // damage would be noticed.
        ref.dial->m_left = 99;
        ref.dial->m_name = "kept";
        ref.dial->SetBackColor(0x123456);
        EXPECT_EQ(ref.dial->Load(stream), E_FAIL) << stream.size();
        EXPECT_EQ(ref.dial->m_left, 99);
        EXPECT_EQ(ref.dial->m_name, "kept");
        EXPECT_EQ(ref.dial->GetBackColor(), 0x123456u);
    }
}

TEST(COleControlTest, APropertyBagStoresByNameAndMissingNamesTakeDefaults)
{
    DialRef ref;
    ref.dial->m_left = 300;
    CPropertyBag bag;
    ASSERT_EQ(ref.dial->Save(&bag, true), S_OK);
    // Written as EditorWindowLeft and found in lower case: the bag ignores case in names.
    ASSERT_NE(bag.Read("editorwindowleft"), nullptr);
    EXPECT_EQ(bag.Read("EditorWindowLeft")->vt, VT_I2);
    EXPECT_EQ(bag.Read("EditorWindowLeft")->iVal, 300);
    EXPECT_EQ(bag.Read("PrintRectangleMargin")->vt, VT_R4);
    EXPECT_EQ(bag.Read("MaximizeEditorWindow")->vt, VT_BOOL);

    CPropertyBag page;
    // A text is accepted for a short property if it converts, here "42" to 42.
    VARIANT text = VariantFromString("42");
    page.Write("EditorWindowLeft", text);
    VariantClear(&text);
    DialRef other;
    // The page has no margin, so loading must replace this 5 by the default 0.2. A missing name is
    // not an error and does not keep the old value.
    other.dial->m_margin = 5.0f;
    ASSERT_EQ(other.dial->Load(page), S_OK);
    EXPECT_EQ(other.dial->m_left, 42);
    EXPECT_FLOAT_EQ(other.dial->m_margin, 0.2f);
}

TEST(COleControlTest, ResetPutsEveryPropertyBackAndColoursTranslate)
{
    DialRef ref;
    ref.dial->m_left = 1;
    ref.dial->m_maximize = FALSE;
    ref.dial->SetBackColor(0xFF);
    ref.dial->OnResetState();
    EXPECT_EQ(ref.dial->m_left, 10);
    EXPECT_EQ(ref.dial->m_maximize, TRUE);
    EXPECT_EQ(ref.dial->GetBackColor(), kDefaultBackColor);
    // A high byte of 0x80 marks a system colour whose index is in the low byte: 5 is the window
    // colour and 0x12, or 18, the button text. Without the mark the number is the colour itself.
    EXPECT_EQ(COleControl::TranslateColor(0x80000005), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(COleControl::TranslateColor(0x80000012), GetSysColor(COLOR_BTNTEXT));
    EXPECT_EQ(COleControl::TranslateColor(0x00123456), 0x123456u);
}

// BackColor takes what it can show, red-green-blue or a system colour by its index; any
// other number is refused and the colour stays.
TEST(COleControlTest, BackColorTakesOnlyColoursItCanShow)
{
    // The cases sit at the edges: index 0xFF is still taken and 0x100 is not, and a high byte
    // other than 0 or 0x80 is refused.
    const struct
    {
        std::uint32_t color;
        bool taken;
    } cases[] = {{0x00000000, true},  {0x00FFFFFF, true},  {0x80000005, true}, {0x800000FF, true},
                 {0x80000100, false}, {0x01000005, false}, {0xFFFFFFFB, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color);
        DialRef ref;
        VARIANT value = VariantFromI4(static_cast<std::int32_t>(c.color));
        // A property put has to name its one argument with this identifier, as automation
        // requires.
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params;
        params.rgvarg = &value;
        params.cArgs = 1;
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
        EXCEPINFO exception{};
        const HRESULT hr = CDial::Table().Invoke(ref.dial, DISPID_BACKCOLOR, DISPATCH_PROPERTYPUT, &params, nullptr,
                                                 &exception, nullptr, "Test.Dial");
        // The refusal travels in two layers: the call returns DISP_E_EXCEPTION, and the actual
        // code and text are in the exception record. The text shows the number signed, as it was
        // passed in a VT_I4.
        EXPECT_EQ(hr, c.taken ? S_OK : DISP_E_EXCEPTION);
        if (!c.taken) {
            EXPECT_EQ(exception.scode, E_INVALIDARG);
            EXPECT_EQ(Utf8FromBstr(exception.bstrDescription),
                      "BackColor: " + std::to_string(static_cast<std::int32_t>(c.color)) + " is not a colour");
        }
        // Frees the strings the call may have put in the record; on success it is still zeroed.
        ClearExcepInfo(&exception);
        EXPECT_EQ(ref.dial->GetBackColor(), c.taken ? c.color : kDefaultBackColor);
    }
}

TEST(COleControlTest, ItDrawsIntoAContainersDeviceContextWithinTheBounds)
{
    DialRef ref;
    ref.dial->SetBackColor(RGB(0, 0, 255));
    QImage image(40, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The inner block ends the device context before the pixels are read, so drawing is
        // finished by then.
        CDC dc;
        ASSERT_TRUE(dc.CreateImageDC(&image));
        // The bounds span 10 to 30 across and 5 to 25 down. Of the points checked, (15, 10) lies
        // inside, (5, 10) to the left and (35, 28) beyond the right and bottom edges.
        const RECT bounds{10, 5, 30, 25};
        ASSERT_EQ(static_cast<IOleControl*>(ref.dial)->Draw(&dc, bounds), S_OK);
    }
    EXPECT_EQ(image.pixelColor(15, 10), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(5, 10), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(35, 28), QColor(Qt::white));
}

} // namespace
