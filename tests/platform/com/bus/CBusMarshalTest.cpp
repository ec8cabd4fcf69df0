// VARIANTs in the link's byte form: every type the link carries comes back as it went,
// and bytes that are damaged or cut short are refused whole.
#include "platform/com/CBusMarshal.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

VARIANT Bytes(std::int32_t lower, const std::vector<std::uint8_t>& bytes)
{
    VARIANT value;
    value.vt = VT_ARRAY | VT_UI1;
    value.parray = SafeArrayCreateVector(VT_UI1, lower, static_cast<std::uint32_t>(bytes.size()));
    // An empty vector may return a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (!bytes.empty())
        std::memcpy(value.parray->pvData, bytes.data(), bytes.size());
    return value;
}

// Sets the tag only. For types that carry a value the caller fills in the matching member before
// the variant is read.
VARIANT Typed(VARTYPE vt)
{
    VARIANT value;
    value.vt = vt;
    return value;
}

// Each call allocates its texts and arrays anew, and the caller releases them with ClearVariants.
// The array starting at 3 shows that the lower bound travels too, and the empty one that a count
// of zero does.
std::vector<VARIANT> Samples()
{
    std::vector<VARIANT> values{Typed(VT_EMPTY), Typed(VT_NULL), VariantFromI2(-12345), VariantFromI4(-2000000000),
                                VariantFromR4(1.5f), VariantFromR8(-1e300), VariantFromBool(true),
                                VariantFromString("a\xe2\x86\x92z"), Bytes(3, {0, 255, 7}), Bytes(0, {})};
    VARIANT error = Typed(VT_ERROR);
    error.scode = DISP_E_PARAMNOTFOUND;
    values.push_back(error);
    VARIANT byte = Typed(VT_UI1);
    byte.bVal = 200;
    values.push_back(byte);
    VARIANT text8 = Typed(VT_STR8);
    // Three letters and the terminating zero, which the strcmp in Same needs.
    text8.pszVal = static_cast<char*>(std::malloc(4));
    std::memcpy(text8.pszVal, "abc", 4);
    values.push_back(text8);
    // A text of an odd byte length keeps its last byte.
    VARIANT odd = Typed(VT_BSTR);
    odd.bstrVal = SysAllocStringByteLen("xyz", 3);
    values.push_back(odd);
    return values;
}

// Compares the tag first, so the value members are read only when both sides hold the same type. A
// type without a case counts as different, so a new sample fails until it is given one here.
bool Same(const VARIANT& a, const VARIANT& b)
{
    if (a.vt != b.vt)
        return false;
    switch (a.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return true;
    case VT_I2:
    case VT_BOOL:
        // A boolean occupies the same 16 bits as a short, so one comparison serves both; VT_ERROR
        // shares the long in the same way.
        return a.iVal == b.iVal;
    case VT_I4:
    case VT_ERROR:
        return a.lVal == b.lVal;
    case VT_R4:
        return a.fltVal == b.fltVal;
    case VT_R8:
        return a.dblVal == b.dblVal;
    case VT_UI1:
        return a.bVal == b.bVal;
    case VT_STR8:
        return std::strcmp(a.pszVal, b.pszVal) == 0;
    case VT_BSTR:
        // Equal lengths are required before memcmp, which could otherwise run past the shorter
        // text. Bytes are counted, not characters: for the three-byte "xyz" a character count of 1
        // would leave the "z" unchecked.
        return SysStringByteLen(a.bstrVal) == SysStringByteLen(b.bstrVal) &&
               std::memcmp(a.bstrVal, b.bstrVal, SysStringByteLen(a.bstrVal)) == 0;
    case VT_ARRAY | VT_UI1:
        return a.parray->rgsabound[0].lLbound == b.parray->rgsabound[0].lLbound &&
               a.parray->rgsabound[0].cElements == b.parray->rgsabound[0].cElements &&
               std::memcmp(a.parray->pvData, b.parray->pvData, a.parray->rgsabound[0].cElements) == 0;
    default:
        return false;
    }
}

TEST(CBusMarshalTest, EveryCarriedTypeComesBackAsItWent)
{
    std::vector<VARIANT> sent = Samples();
    // A reference travels as the value it refers to.
    VARIANT referred = VariantFromI4(77);
    VARIANT reference = Typed(VT_BYREF | VT_VARIANT);
    reference.pvarVal = &referred;
    std::vector<VARIANT> withReference = sent;
    // Added last, so that indexes below sent.size() match in both lists and received.back() is the
    // value referred to, 77.
    withReference.push_back(reference);

    QByteArray bytes;
    ASSERT_EQ(CBusMarshal::WriteVariants(withReference.data(), static_cast<std::uint32_t>(withReference.size()), {},
                                         bytes),
              S_OK);
    std::vector<VARIANT> received;
    ASSERT_EQ(CBusMarshal::ReadVariants(bytes, received), S_OK);
    // Has to hold before the loop, which indexes received by the positions of sent.
    ASSERT_EQ(received.size(), withReference.size());
    for (size_t i = 0; i < sent.size(); ++i)
        EXPECT_TRUE(Same(sent[i], received[i])) << "value " << i << " of type " << sent[i].vt;
    EXPECT_TRUE(Same(referred, received.back()));
    CBusMarshal::ClearVariants(received);
    CBusMarshal::ClearVariants(sent);
}

TEST(CBusMarshalTest, DamagedOrShortBytesAreRefusedWhole)
{
    std::vector<VARIANT> sent = Samples();
    QByteArray bytes;
    ASSERT_EQ(CBusMarshal::WriteVariants(sent.data(), static_cast<std::uint32_t>(sent.size()), {}, bytes), S_OK);
    CBusMarshal::ClearVariants(sent);
    std::vector<VARIANT> received;
    // Every cut, and a byte too many.
    for (int size = 0; size < bytes.size(); ++size) {
        // Size 0 is included, so even an empty input is an error and not an empty list. A cut late
        // in the bytes follows many complete values, and none of those may be handed out either.
        EXPECT_EQ(CBusMarshal::ReadVariants(bytes.left(size), received), RPC_E_SERVERFAULT) << size;
        EXPECT_TRUE(received.empty());
    }
    // The values must use up the bytes exactly; a single zero left over is enough for refusal.
    EXPECT_EQ(CBusMarshal::ReadVariants(bytes + QByteArray(1, '\0'), received), RPC_E_SERVERFAULT);
    // An unknown type and a count beyond any call.
    const struct
    {
        // The bytes start with a four-byte count, then a two-byte type for each value. The first
        // entry announces one value of type 0x63, the second 2147483647 values with nothing behind
        // them, and the third a text (type 8) of 2147483632 bytes with two present.
        const char* name;
        QByteArray bytes;
    } damaged[] = {
        {"unknown type", QByteArray::fromHex("00000001" "0063")},
        {"count too large", QByteArray::fromHex("7fffffff")},
        {"text longer than the bytes", QByteArray::fromHex("00000001" "0008" "7ffffff0" "4142")},
    };
    for (const auto& c : damaged) {
        EXPECT_EQ(CBusMarshal::ReadVariants(c.bytes, received), RPC_E_SERVERFAULT) << c.name;
        EXPECT_TRUE(received.empty()) << c.name;
    }
    // What the link cannot carry is refused before it leaves.
    VARIANT date = Typed(7);
    // The buffer still holds the samples written above, so finding it empty shows that a refused
    // write discards earlier content too.
    EXPECT_EQ(CBusMarshal::WriteVariants(&date, 1, {}, bytes), DISP_E_BADVARTYPE);
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
