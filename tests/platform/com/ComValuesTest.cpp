// The layer's values: strings with their byte lengths, identifiers as text, byte arrays
// with bounds and locks, and the conversions VariantChangeType makes between the types
// the interfaces use.
#include "platform/com/BSTR.h"
#include "platform/com/GUID.h"
#include "platform/com/SAFEARRAY.h"
#include "platform/com/VARIANT.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

TEST(BSTRTest, ByteLengthsAreTwiceTheCharactersAndSitInFront)
{
    struct Case
    {
        const char* utf8;
        std::uint32_t bytes;
    };
    // The third text is five UTF-8 bytes but three UTF-16 units, so 6 bytes. The last is a single
    // character outside the basic plane: it takes a surrogate pair, so it counts 4 bytes and a
    // SysStringLen of 2.
    const Case cases[] = {{"", 0}, {"A", 2}, {"ABCD", 8}, {"\xC3\xA9t\xC3\xA9", 6}, {"\xF0\x9F\x9A\x97", 4}};
    for (const Case& c : cases) {
        BSTR text = BstrFromUtf8(c.utf8);
        ASSERT_NE(text, nullptr) << c.utf8;
        EXPECT_EQ(SysStringByteLen(text), c.bytes) << c.utf8;
        EXPECT_EQ(SysStringLen(text), c.bytes / 2) << c.utf8;
        // The length in the four bytes before the first character counts bytes, not characters:
        // "ABCD" stores 8. Copying it out with memcpy avoids reading character storage through an
        // integer pointer.
        std::uint32_t prefix = 0;
        std::memcpy(&prefix, reinterpret_cast<const char*>(text) - 4, 4);
        EXPECT_EQ(prefix, c.bytes);
        // The terminating zero comes after the counted characters and is not part of the length,
        // so index bytes / 2 is still inside the allocation.
        EXPECT_EQ(text[c.bytes / 2], u'\0');
        EXPECT_EQ(Utf8FromBstr(text), c.utf8);
        SysFreeString(text);
    }
}

TEST(BSTRTest, OddByteLengthsNullsAndEmbeddedZeros)
{
    // Three bytes hold one whole UTF-16 unit and half of another: the byte length stays 3 while
    // the character length rounds down to 1.
    BSTR odd = SysAllocStringByteLen("abc", 3);
    EXPECT_EQ(SysStringByteLen(odd), 3u);
    EXPECT_EQ(SysStringLen(odd), 1u);
    SysFreeString(odd);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringByteLen(nullptr), 0u);
    EXPECT_EQ(Utf8FromBstr(nullptr), "");
    SysFreeString(nullptr);

    // The length has to be passed in, here and in the expected std::string, because a scan for the
    // terminator would stop after 'a'. Three units make 6 bytes.
    const OLECHAR withZero[] = {u'a', u'\0', u'b'};
    BSTR text = SysAllocStringLen(withZero, 3);
    EXPECT_EQ(SysStringByteLen(text), 6u);
    EXPECT_EQ(Utf8FromBstr(text), std::string("a\0b", 3));
    SysFreeString(text);

    BSTR plain = SysAllocString(u"Corvane");
    EXPECT_EQ(SysStringByteLen(plain), 14u);
    SysFreeString(plain);
}

TEST(GUIDTest, TextRoundTripsInBothCases)
{
    // ToString is compared with these texts exactly, so they are written the way it prints them:
    // upper case, with braces. The lower-case form is compared as a parsed value only.
    const char* texts[] = {"{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}", "{00000000-0000-0000-0000-000000000000}",
                           "{0002E005-0000-0000-C000-000000000046}", "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"};
    for (const char* text : texts) {
        const auto guid = GUID::Parse(text);
        ASSERT_TRUE(guid) << text;
        EXPECT_EQ(guid->ToString(), text);
        std::string lower = text;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto again = GUID::Parse(lower);
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *guid);
    }
    const auto guid = GUID::Parse("{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52}");
    // The first three groups are read as whole numbers. The last two fill Data4 byte by byte in
    // text order, so 8F from "8F6F" comes first and the closing 52 is byte 7.
    EXPECT_EQ(guid->Data1, 0xFD1FBD2Du);
    EXPECT_EQ(guid->Data2, 0xC7A7);
    EXPECT_EQ(guid->Data3, 0x4213);
    EXPECT_EQ(guid->Data4[0], 0x8F);
    EXPECT_EQ(guid->Data4[7], 0x52);
}

TEST(GUIDTest, MalformedTextsAreRefused)
{
    // Each text breaks one rule: nothing at all, no braces, one digit short, one digit over, a
    // hyphen one place late with the total length unchanged, a letter that is not hexadecimal,
    // round brackets, and a space in place of a hyphen.
    const char* texts[] = {"",
                           "FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52",
                           "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D5}",
                           "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D520}",
                           "{FD1FBD2DC-7A7-4213-8F6F-A994DB5D0D52}",
                           "{FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D5G}",
                           "(FD1FBD2D-C7A7-4213-8F6F-A994DB5D0D52)",
                           "{FD1FBD2D C7A7-4213-8F6F-A994DB5D0D52}"};
    for (const char* text : texts)
        EXPECT_FALSE(GUID::Parse(text)) << text;
    // A text in the form of a program name is not looked up here; without the braced form the
    // answer is the class string error.
    CLSID clsid;
    EXPECT_EQ(CLSIDFromString("QVD2CO.QVD", &clsid), CO_E_CLASSSTRING);
}

TEST(SAFEARRAYTest, BoundsElementsAndLocks)
{
    // The arguments are the lower bound and the element count, so the valid indexes run from 5 to
    // 5 + 3 - 1 = 7.
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 5, 3);
    ASSERT_NE(array, nullptr);
    std::int32_t low = 0, high = 0;
    EXPECT_EQ(SafeArrayGetDim(array), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(array), 1u);
    EXPECT_EQ(SafeArrayGetLBound(array, 1, &low), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(low, 5);
    EXPECT_EQ(high, 7);
    // Dimensions are numbered from 1, so 2 is already past the end of a vector.
    EXPECT_EQ(SafeArrayGetLBound(array, 2, &low), DISP_E_BADINDEX);

    // Both ends and their outer neighbours. The value written follows the loop counter, not the
    // index: index 5 receives 0xA1 and index 7 receives 0xA2, which the reads below depend on.
    const std::int32_t indexes[] = {4, 5, 7, 8};
    const HRESULT expected[] = {DISP_E_BADINDEX, S_OK, S_OK, DISP_E_BADINDEX};
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t byte = static_cast<std::uint8_t>(0xA0 + i);
        EXPECT_EQ(SafeArrayPutElement(array, &indexes[i], &byte), expected[i]) << indexes[i];
    }
    std::uint8_t byte = 0;
    EXPECT_EQ(SafeArrayGetElement(array, &indexes[2], &byte), S_OK);
    EXPECT_EQ(byte, 0xA2);

    // Accessed data locks the array: it cannot be destroyed or resized until unlocked.
    void* data = nullptr;
    EXPECT_EQ(SafeArrayAccessData(array, &data), S_OK);
    // The raw pointer starts at the first element whatever the lower bound is, so data[0] is the
    // element with index 5.
    EXPECT_EQ(static_cast<std::uint8_t*>(data)[0], 0xA1);
    EXPECT_EQ(SafeArrayDestroy(array), DISP_E_ARRAYISLOCKED);
    // Ten elements from index 0, which gives the upper bound 0 + 10 - 1 = 9 once the resize is let
    // through.
    SAFEARRAYBOUND bound{10, 0};
    EXPECT_EQ(SafeArrayRedim(array, &bound), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnaccessData(array), S_OK);
    // SafeArrayUnaccessData has released the only lock, so one more unlock has nothing to undo and
    // is an error. The array stays usable, as the resize after it shows.
    EXPECT_EQ(SafeArrayUnlock(array), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayRedim(array, &bound), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(array, 1, &high), S_OK);
    EXPECT_EQ(high, 9);
    EXPECT_EQ(SafeArrayDestroy(array), S_OK);
}

TEST(SAFEARRAYTest, EmptyArraysAndBoundsThatDoNotFit)
{
    SAFEARRAY* empty = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(empty, nullptr);
    std::int32_t high = 0;
    SafeArrayGetUBound(empty, 1, &high);
    // The upper bound is lower + count - 1, so an empty array from 0 reports -1. A loop from lower
    // to upper bound then runs zero times.
    EXPECT_EQ(high, -1);
    SafeArrayDestroy(empty);
    // Two elements from 2147483647 would need the upper bound 2147483648, which a 32-bit signed
    // index cannot hold.
    EXPECT_EQ(SafeArrayCreateVector(VT_UI1, std::numeric_limits<std::int32_t>::max(), 2), nullptr);
    // Element types other than bytes, such as VT_I4 here, get no array.
    EXPECT_EQ(SafeArrayCreateVector(VT_I4, 0, 2), nullptr);
}

// The text belongs to the returned VARIANT, so whoever receives it has to clear it or convert it
// in place.
VARIANT Str(const char* text) { return VariantFromString(text); }

// Empty converts to 0 and to an empty text in the table below, whereas Null() is refused there for
// each target but VT_NULL.
VARIANT Empty() { return VARIANT(); }

VARIANT Null()
{
    VARIANT v;
    v.vt = VT_NULL;
    return v;
}

VARIANT Byte(std::uint8_t value)
{
    VARIANT v;
    v.vt = VT_UI1;
    v.bVal = value;
    return v;
}

// Puts the type tag and the value into one string, so that a single comparison catches a right
// value under a wrong type. A type without a case shows as its number.
std::string Describe(const VARIANT& v)
{
    switch (v.vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I2: return "I2:" + std::to_string(v.iVal);
    case VT_I4: return "I4:" + std::to_string(v.lVal);
    case VT_UI1: return "UI1:" + std::to_string(v.bVal);
    case VT_R4: {
        char text[64];
        // Nine significant digits tell any two floats apart, and 17 do so for doubles. That is why
        // 0.2 narrowed to a float is expected as 0.200000003.
        std::snprintf(text, sizeof text, "R4:%.9g", double(v.fltVal));
        return text;
    }
    case VT_R8: {
        char text[64];
        std::snprintf(text, sizeof text, "R8:%.17g", v.dblVal);
        return text;
    }
    // Printed as the stored number, so that true has to be exactly -1 and not merely non-zero.
    case VT_BOOL: return "BOOL:" + std::to_string(v.boolVal);
    case VT_BSTR: return "BSTR:" + Utf8FromBstr(v.bstrVal);
    case VT_STR8: return std::string("STR8:") + (v.pszVal ? v.pszVal : "");
    default: return "vt " + std::to_string(v.vt);
    }
}

TEST(VARIANTTest, ChangeTypeGivesTheResultsAndErrorsOfEachPair)
{
    struct Case
    {
        VARIANT source;
        VARTYPE type;
        HRESULT hr;
        const char* result;
    };
    // Limits come in pairs: 2147483647.0 fits a long and 2147483648.0 does not. Texts are parsed
    // as numbers first, so "1e3" gives 1000 and "1.5" rounds to the short 2. "1e400" is a number
    // too large, hence overflow, while "inf" is not accepted as a number, hence a type mismatch.
    // Negative zero prints without its sign.
    const Case cases[] = {
        // To short: rounding half to even, overflow past the range, texts parsed.
        {VariantFromI4(32767), VT_I2, S_OK, "I2:32767"},
        {VariantFromI4(32768), VT_I2, DISP_E_OVERFLOW, ""},
        {VariantFromI4(-32769), VT_I2, DISP_E_OVERFLOW, ""},
        {VariantFromR8(2.5), VT_I2, S_OK, "I2:2"},
        {VariantFromR8(3.5), VT_I2, S_OK, "I2:4"},
        {VariantFromR8(-2.5), VT_I2, S_OK, "I2:-2"},
        {VariantFromR4(1.49f), VT_I2, S_OK, "I2:1"},
        {VariantFromR8(40000.0), VT_I2, DISP_E_OVERFLOW, ""},
        {VariantFromR8(std::nan("")), VT_I2, DISP_E_OVERFLOW, ""},
        {VariantFromBool(true), VT_I2, S_OK, "I2:-1"},
        {Str("12"), VT_I2, S_OK, "I2:12"},
        {Str(" -7 "), VT_I2, S_OK, "I2:-7"},
        {Str("1.5"), VT_I2, S_OK, "I2:2"},
        {Str("99999"), VT_I2, DISP_E_OVERFLOW, ""},
        {Str("abc"), VT_I2, DISP_E_TYPEMISMATCH, ""},
        {Str(""), VT_I2, DISP_E_TYPEMISMATCH, ""},
        {Str("inf"), VT_I2, DISP_E_TYPEMISMATCH, ""},
        {Empty(), VT_I2, S_OK, "I2:0"},
        {Null(), VT_I2, DISP_E_TYPEMISMATCH, ""},
        // To long.
        {VariantFromI2(-5), VT_I4, S_OK, "I4:-5"},
        {VariantFromR8(2147483647.0), VT_I4, S_OK, "I4:2147483647"},
        {VariantFromR8(2147483648.0), VT_I4, DISP_E_OVERFLOW, ""},
        {VariantFromR8(-2147483648.0), VT_I4, S_OK, "I4:-2147483648"},
        {Str("123456"), VT_I4, S_OK, "I4:123456"},
        {Str("1e3"), VT_I4, S_OK, "I4:1000"},
        {Byte(200), VT_I4, S_OK, "I4:200"},
        // To float and double.
        {VariantFromI2(3), VT_R4, S_OK, "R4:3"},
        {VariantFromR8(0.2), VT_R4, S_OK, "R4:0.200000003"},
        {VariantFromR8(1e39), VT_R4, DISP_E_OVERFLOW, ""},
        {VariantFromR8(-1e39), VT_R4, DISP_E_OVERFLOW, ""},
        {Str("7.5"), VT_R4, S_OK, "R4:7.5"},
        {Str("1e400"), VT_R8, DISP_E_OVERFLOW, ""},
        {VariantFromR4(0.5f), VT_R8, S_OK, "R8:0.5"},
        {VariantFromBool(false), VT_R8, S_OK, "R8:0"},
        {Str("x1"), VT_R8, DISP_E_TYPEMISMATCH, ""},
        // To boolean: any non-zero number is true (-1); "True"/"False" in any case.
        {VariantFromI4(2), VT_BOOL, S_OK, "BOOL:-1"},
        {VariantFromR8(0.0), VT_BOOL, S_OK, "BOOL:0"},
        {Str("true"), VT_BOOL, S_OK, "BOOL:-1"},
        {Str("FALSE"), VT_BOOL, S_OK, "BOOL:0"},
        {Str("0"), VT_BOOL, S_OK, "BOOL:0"},
        {Str("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, ""},
        // To strings, wide and 8-bit.
        {VariantFromI2(-12), VT_BSTR, S_OK, "BSTR:-12"},
        {VariantFromI4(1860), VT_BSTR, S_OK, "BSTR:1860"},
        {VariantFromR4(0.2f), VT_BSTR, S_OK, "BSTR:0.2"},
        {VariantFromR8(7.5), VT_BSTR, S_OK, "BSTR:7.5"},
        {VariantFromR8(-0.0), VT_BSTR, S_OK, "BSTR:0"},
        {VariantFromR4(-0.0f), VT_BSTR, S_OK, "BSTR:0"},
        {VariantFromBool(true), VT_BSTR, S_OK, "BSTR:-1"},
        {Empty(), VT_BSTR, S_OK, "BSTR:"},
        {Null(), VT_BSTR, DISP_E_TYPEMISMATCH, ""},
        {Str("\xC3\xA9t\xC3\xA9"), VT_STR8, S_OK, "STR8:\xC3\xA9t\xC3\xA9"},
        {VariantFromI4(5), VT_STR8, S_OK, "STR8:5"},
        // To empty and null.
        {VariantFromI4(5), VT_EMPTY, S_OK, "EMPTY"},
        {Null(), VT_NULL, S_OK, "NULL"},
        {VariantFromI4(5), VT_NULL, DISP_E_TYPEMISMATCH, ""},
        // Byte arrays convert to nothing else.
        {Str("abc"), VT_ARRAY | VT_UI1, DISP_E_TYPEMISMATCH, ""},
    };
    for (const Case& c : cases) {
        VARIANT source = c.source;
        // A value that no row produces, so an untouched destination can be recognised after a
        // failure.
        VARIANT result = VariantFromI4(4242);
        const HRESULT hr = VariantChangeType(&result, &source, 0, c.type);
        EXPECT_EQ(hr, c.hr) << Describe(source) << " to " << c.type;
        // Branches on the expected code, not the returned one, so a row that wrongly succeeds
        // still has its destination checked.
        if (SUCCEEDED(c.hr))
            EXPECT_EQ(Describe(result), c.result) << Describe(source) << " to " << c.type;
        else
            EXPECT_EQ(Describe(result), "I4:4242") << "left untouched on failure";
        VariantClear(&result);
        VariantClear(&source);
    }
}

TEST(VARIANTTest, BooleanTextsByFlagAndConversionInPlace)
{
    VARIANT value = VariantFromBool(true);
    VARIANT text;
    // The flag alone selects the word: with flags 0 the same value becomes "-1" in the table
    // above.
    EXPECT_EQ(VariantChangeType(&text, &value, VARIANT_ALPHABOOL, VT_BSTR), S_OK);
    EXPECT_EQ(Utf8FromBstr(text.bstrVal), "True");
    VariantClear(&text);

    VARIANT inPlace = Str("42");
    // Source and destination are one variant, so the text must be read before the number replaces
    // it.
    EXPECT_EQ(VariantChangeType(&inPlace, &inPlace, 0, VT_I4), S_OK);
    EXPECT_EQ(Describe(inPlace), "I4:42");
}

TEST(VARIANTTest, OneLevelOfReferenceIsFollowedAndArraysAreCopiedDeep)
{
    VARIANT inner = VariantFromI4(9);
    VARIANT reference;
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner;
    VARIANT result;
    EXPECT_EQ(VariantChangeType(&result, &reference, 0, VT_I2), S_OK);
    EXPECT_EQ(Describe(result), "I2:9");

    VARIANT twice;
    twice.vt = VT_BYREF | VT_VARIANT;
    twice.pvarVal = &reference;
    // One step from twice arrives at reference, which is itself a reference and not a value, so
    // the conversion stops there with a mismatch.
    EXPECT_EQ(VariantChangeType(&result, &twice, 0, VT_I2), DISP_E_TYPEMISMATCH);
    VARIANT byrefShort;
    std::int16_t s = 1;
    byrefShort.vt = VT_BYREF | VT_I2;
    // The address goes into the pointer member with a cast, since only the type tag says what it
    // points to. References to anything but a VARIANT are refused as a bad type.
    byrefShort.pvarVal = reinterpret_cast<VARIANT*>(&s);
    EXPECT_EQ(VariantChangeType(&result, &byrefShort, 0, VT_I4), DISP_E_BADVARTYPE);

    VARIANT bytes;
    bytes.vt = VT_ARRAY | VT_UI1;
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 4);
    VARIANT copy;
    EXPECT_EQ(VariantCopy(&copy, &bytes), S_OK);
    // Must stop the test on failure: with one shared array, the two clears below would free it
    // twice.
    ASSERT_NE(copy.parray, bytes.parray);
    std::int32_t high = 0;
    SafeArrayGetUBound(copy.parray, 1, &high);
    EXPECT_EQ(high, 3);
    // A locked array cannot be cleared away.
    void* data = nullptr;
    SafeArrayAccessData(bytes.parray, &data);
    // The refused clear has to leave the array in place, because the next line still unlocks it
    // through bytes.parray.
    EXPECT_EQ(VariantClear(&bytes), DISP_E_ARRAYISLOCKED);
    SafeArrayUnaccessData(bytes.parray);
    EXPECT_EQ(VariantClear(&bytes), S_OK);
    EXPECT_EQ(bytes.vt, VT_EMPTY);
    VariantClear(&copy);
}

} // namespace
