// Invoke through a dispatch table as a script or page calls it: names found without
// regard to case, arguments in the platform's reversed order coerced to their declared
// types, and each kind of wrong call answered with its code.
#include "platform/com/CDispatchTable.h"
#include "platform/com/CTypeInfo.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

// Drives CDispatchMap directly, with plain structs as targets and no COM object in between.
// GaugeTable binds one shared map to Gauge; Call turns a declared-order argument list into a
// parameter block, invokes the map and leaves the outcome in an Invocation, which frees it. Other
// cases build the parameter block by hand where its shape is the point, or make a map from an
// InterfaceDescription joined by name with handlers. State sits in the target struct, not in the
// map, so a fresh target shows whether a refused call reached its handler. The last test reads
// GaugeTable's members back through CTypeInfo.
struct Gauge
{
    // Starts at 1.0 so that a refused put can be told from one that wrote a value.
    float level = 1.0f;
    // Raised by Scale's handler alone. Zero after a failed Scale call shows the arguments were
    // refused before the handler ran.
    std::int16_t calls = 0;
};

// Built once, on first use, and returned by reference. The tests below call its members by their
// literal ids 1 to 5, so renumbering a member here breaks them.
const CDispatchMap<Gauge>& GaugeTable()
{
    static const CDispatchMap<Gauge> table = [] {
        CDispatchMap<Gauge> t;
        // The setter reads fltVal without looking at vt. That holds because the map converts the
        // value to the declared VT_R4 first. The trailing 10 is the help context.
        t.Property("Level", 1, VT_R4, [](Gauge& g) { return VariantFromR4(g.level); },
                   [](Gauge& g, const VARIANT& v) { g.level = v.fltVal; }, "The level", 10);
        t.ReadOnlyProperty("Calls", 2, VT_I2, [](Gauge& g) { return VariantFromI2(g.calls); }, "Calls so far", 20);
        t.Method("Scale", 3, VT_R4, {VT_R4, VT_I2},
                 [](Gauge& g, DispatchCall& call) {
                     // Counted in the handler, after both arguments have been converted, so a type
                     // mismatch or an overflow leaves it at zero.
                     ++g.calls;
                     // The result is handed over as a double on purpose: the map converts it to
                     // the declared VT_R4, which ArgumentsAreCoercedInDeclarationOrder checks.
                     call.SetResult(VariantFromR8(double(call.R4(0)) * call.I2(1)));
                 },
                 "Multiplies", 30, {"Factor", "Times"});
        // Lets the caller choose the code and the text of the failure. The fixed 99 has to come
        // out as dwHelpContext in the exception.
        t.Method("Raise", 4, VT_EMPTY, {VT_I4, VT_BSTR},
                 [](Gauge&, DispatchCall& call) { ThrowError(call.I4(0), call.Text(1), 99); }, "Fails", 40);
        // VT_VARIANT on both sides means no conversion in either direction, so even an array comes
        // back with its own type.
        t.Method("Echo", 5, VT_VARIANT, {VT_VARIANT},
                 [](Gauge&, DispatchCall& call) {
                     VARIANT copy;
                     // The argument still belongs to the caller, and Call clears it right after
                     // Invoke. The result needs a copy of its own, or an echoed array would be
                     // freed while the result still pointed to it.
                     VariantCopy(&copy, &call.Arg(0));
                     call.SetResult(copy);
                 });
        return t;
    }();
    return table;
}

// Owns what a call hands back. Call fills one in place by reference, so the result and the
// exception's strings are released once, when the test's variable goes out of scope.
struct Invocation
{
    HRESULT hr = S_OK;
    VARIANT result;
    EXCEPINFO exception;
    // A marker that is no possible argument index here. If it is still 12345 after the call, the
    // map reported no argument.
    std::uint32_t argError = 12345;

    ~Invocation()
    {
        VariantClear(&result);
        ClearExcepInfo(&exception);
    }
};

// Arguments in declaration order; handed over reversed, as the platform does.
void Call(Gauge& gauge, DISPID id, WORD16 flags, std::vector<VARIANT> args, Invocation& out, bool put = false)
{
    // These are shallow copies, so strings and arrays are shared with the caller's values. The
    // clearing at the end of this function therefore uses up what was passed in: a VARIANT given
    // to Call must not be cleared or used again.
    std::vector<VARIANT> reversed(args.rbegin(), args.rend());
    // A property put passes its new value under this reserved name. With put left false the block
    // has no named argument, and the map answers DISP_E_PARAMNOTFOUND.
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params;
    params.rgvarg = reversed.empty() ? nullptr : reversed.data();
    params.cArgs = static_cast<std::uint32_t>(reversed.size());
    if (put) {
        params.rgdispidNamedArgs = &named;
        params.cNamedArgs = 1;
    }
    out.hr = GaugeTable().Invoke(&gauge, id, flags, &params, &out.result, &out.exception, &out.argError, "Test.Gauge");
    // Runs whether the call succeeded or failed, since Invoke leaves the arguments with its
    // caller.
    for (VARIANT& v : reversed)
        VariantClear(&v);
}

TEST(CDispatchTableTest, NamesAreFoundWithoutCaseAndUnknownNamesSaySo)
{
    // The first name is the member and the rest are its argument names, answered with their
    // declared positions. Scale declares Factor, Times, so asking for times and then FACTOR gives
    // 1 and then 0.
    const OLECHAR* names[] = {u"sCALE", u"times", u"FACTOR"};
    DISPID ids[3] = {};
    EXPECT_EQ(GaugeTable().GetIDsOfNames(names, 3, ids), S_OK);
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 0);

    const OLECHAR* unknown[] = {u"LoadFromFile"};
    EXPECT_EQ(GaugeTable().GetIDsOfNames(unknown, 1, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], DISPID_UNKNOWN);
    const OLECHAR* badArgument[] = {u"Scale", u"Nope"};
    EXPECT_EQ(GaugeTable().GetIDsOfNames(badArgument, 2, ids), DISP_E_UNKNOWNNAME);
    // A failed lookup still fills in each id: the member keeps its 3 and only the unknown argument
    // is marked DISPID_UNKNOWN.
    EXPECT_EQ(ids[0], 3);
    EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST(CDispatchTableTest, ArgumentsAreCoercedInDeclarationOrder)
{
    Gauge gauge;
    Invocation call;
    // Both flags together is how script engines call when the syntax does not tell a method from a
    // property read. The text becomes the float 2.5 and 3.0 the short 3, so the product is 7.5;
    // swapped arguments would have failed on converting 2.5 to a short or given another product.
    Call(gauge, 3, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {VariantFromString("2.5"), VariantFromR8(3.0)}, call);
    ASSERT_EQ(call.hr, S_OK);
    EXPECT_EQ(call.result.vt, VT_R4) << "the result takes the declared type";
    EXPECT_FLOAT_EQ(call.result.fltVal, 7.5f);
    EXPECT_EQ(gauge.calls, 1);
}

TEST(CDispatchTableTest, WrongCallsGetTheirCodes)
{
    struct Case
    {
        const char* what;
        DISPID id;
        WORD16 flags;
        std::vector<VARIANT> args;
        bool put;
        HRESULT hr;
        // Index into the reversed array, not the declared position. With two arguments to Scale,
        // Factor is at 1 and Times at 0.
        std::uint32_t argError;
    };
    const std::uint32_t untouched = 12345;
    // The text "abc" is the Factor, hence index 1. 70000 is the Times and exceeds the 32767 a
    // short can hold, hence index 0. Errors about the call as a whole, such as a wrong count or an
    // unknown member, leave argError untouched.
    const Case cases[] = {
        {"unknown dispid", 77, DISPATCH_METHOD, {}, false, DISP_E_MEMBERNOTFOUND, untouched},
        {"text for a float", 3, DISPATCH_METHOD, {VariantFromString("abc"), VariantFromI2(1)}, false,
         DISP_E_TYPEMISMATCH, 1},
        {"second argument overflows", 3, DISPATCH_METHOD, {VariantFromI2(1), VariantFromI4(70000)}, false,
         DISP_E_OVERFLOW, 0},
        {"missing argument", 3, DISPATCH_METHOD, {VariantFromI2(1)}, false, DISP_E_PARAMNOTFOUND, 0},
        {"too many arguments", 3, DISPATCH_METHOD, {VariantFromI2(1), VariantFromI2(1), VariantFromI2(1)}, false,
         DISP_E_BADPARAMCOUNT, untouched},
        {"property put on a method", 3, DISPATCH_PROPERTYPUT, {VariantFromI2(1)}, true, DISP_E_MEMBERNOTFOUND,
         untouched},
        {"put without the put name", 1, DISPATCH_PROPERTYPUT, {VariantFromI2(1)}, false, DISP_E_PARAMNOTFOUND,
         untouched},
        {"put of a text that is no number", 1, DISPATCH_PROPERTYPUT, {VariantFromString("high")}, true,
         DISP_E_TYPEMISMATCH, 0},
        {"get with an argument", 1, DISPATCH_PROPERTYGET, {VariantFromI2(1)}, false, DISP_E_BADPARAMCOUNT, untouched},
        {"no kind of call", 1, 0, {}, false, DISP_E_MEMBERNOTFOUND, untouched},
    };
    for (const Case& c : cases) {
        Gauge gauge;
        Invocation call;
        // Call clears the arguments it is given, and the case's vector shares their strings, so
        // each case can run only once.
        Call(gauge, c.id, c.flags, c.args, call, c.put);
        EXPECT_EQ(call.hr, c.hr) << c.what;
        EXPECT_EQ(call.argError, c.argError) << c.what;
        EXPECT_EQ(gauge.calls, 0) << c.what;
        EXPECT_FLOAT_EQ(gauge.level, 1.0f) << c.what;
    }
}

TEST(CDispatchTableTest, MissingMarkersByReferenceAndNamedArguments)
{
    Gauge gauge;
    VARIANT missing;
    // The Automation convention for an argument left out: an error variant holding
    // DISP_E_PARAMNOTFOUND. The map treats it like a missing argument instead of trying to convert
    // it.
    missing.vt = VT_ERROR;
    missing.scode = DISP_E_PARAMNOTFOUND;
    Invocation call;
    Call(gauge, 3, DISPATCH_METHOD, {VariantFromI2(1), missing}, call);
    EXPECT_EQ(call.hr, DISP_E_PARAMNOTFOUND);
    EXPECT_EQ(call.argError, 0u);

    VARIANT inner = VariantFromI2(4);
    VARIANT reference;
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner;
    Invocation byRef;
    // Already in reversed order: the reference is Times and 2.0 is Factor. The map follows the
    // reference to the short 4, and 2 times 4 gives 8.
    std::vector<VARIANT> reversed = {reference, VariantFromR4(2.0f)};
    DISPPARAMS params{reversed.data(), nullptr, 2, 0};
    byRef.hr = GaugeTable().Invoke(&gauge, 3, DISPATCH_METHOD, &params, &byRef.result, &byRef.exception, nullptr, "");
    EXPECT_EQ(byRef.hr, S_OK);
    EXPECT_FLOAT_EQ(byRef.result.fltVal, 8.0f);

    // Names the argument at position 0. Outside a property put the map takes no named arguments,
    // even when the name is a valid position.
    DISPID named = 0;
    DISPPARAMS withNames{reversed.data(), &named, 2, 1};
    Invocation namedCall;
    namedCall.hr = GaugeTable().Invoke(&gauge, 3, DISPATCH_METHOD, &withNames, &namedCall.result, nullptr, nullptr, "");
    EXPECT_EQ(namedCall.hr, DISP_E_NONAMEDARGS);

    // A count of two with no array behind it is refused before any argument is read. The null
    // result, exception and argument-error pointers are accepted too.
    DISPPARAMS inconsistent{nullptr, nullptr, 2, 0};
    EXPECT_EQ(GaugeTable().Invoke(&gauge, 3, DISPATCH_METHOD, &inconsistent, nullptr, nullptr, nullptr, ""), E_INVALIDARG);
}

TEST(CDispatchTableTest, PropertiesReadAndWriteAndTheReadOnlyOneRefuses)
{
    Gauge gauge;
    Invocation put;
    // Passed as text to show that a put converts its value just as a method argument is converted.
    // 0.25 is exact in a float, so nothing is lost on the way back.
    Call(gauge, 1, DISPATCH_PROPERTYPUT, {VariantFromString("0.25")}, put, true);
    EXPECT_EQ(put.hr, S_OK);
    EXPECT_FLOAT_EQ(gauge.level, 0.25f);
    Invocation get;
    Call(gauge, 1, DISPATCH_PROPERTYGET, {}, get);
    EXPECT_EQ(get.result.vt, VT_R4);
    EXPECT_FLOAT_EQ(get.result.fltVal, 0.25f);

    Invocation readOnly;
    Call(gauge, 2, DISPATCH_PROPERTYPUT, {VariantFromI2(5)}, readOnly, true);
    // The member exists, so the refusal is an exception with its own code and text, not the
    // DISP_E_MEMBERNOTFOUND that a put on a method gets.
    EXPECT_EQ(readOnly.hr, DISP_E_EXCEPTION);
    EXPECT_EQ(readOnly.exception.scode, MakeHResult(0x800A017F));
    EXPECT_EQ(Utf8FromBstr(readOnly.exception.bstrDescription), "Property is read-only");
    EXPECT_EQ(Utf8FromBstr(readOnly.exception.bstrSource), "Test.Gauge");
}

TEST(CDispatchTableTest, AMemberErrorArrivesAsAnExceptionWithCodeAndText)
{
    struct Case
    {
        std::int32_t code;
        HRESULT scode;
    };
    // A small positive code is placed in the low word of 0x800A0000: 1860 is 0x744 and gives
    // 0x800A0744, 1100 is 0x44C and gives 0x800A044C. A code that is already a failure HRESULT,
    // like E_FAIL, passes unchanged.
    const Case cases[] = {{1860, MakeHResult(0x800A0744)}, {1100, MakeHResult(0x800A044C)},
                          {static_cast<std::int32_t>(E_FAIL), E_FAIL}};
    for (const Case& c : cases) {
        Gauge gauge;
        Invocation call;
        Call(gauge, 4, DISPATCH_METHOD, {VariantFromI4(c.code), VariantFromString("Unrecognized Execute command: X")},
             call);
        EXPECT_EQ(call.hr, DISP_E_EXCEPTION);
        EXPECT_EQ(call.exception.scode, c.scode);
        EXPECT_EQ(call.exception.dwHelpContext, 99u);
        EXPECT_EQ(Utf8FromBstr(call.exception.bstrDescription), "Unrecognized Execute command: X");
    }
}

// A number its description limits is refused before the member sees it, with the
// invalid-argument error naming the argument (a property: itself), the value and what it
// must be; the ends of the range belong to it unless the low one is excluded.
TEST(CDispatchTableTest, ANumberBeyondItsLimitsNeverReachesTheMember)
{
    struct Tank
    {
        float level = 1.0f;
        int fills = 0;
    };
    InterfaceDescription description;
    // The last list holds limits by argument position: low end, high end, whether the low end is
    // excluded, and the words for the error. Fill's empty first entry leaves Name unlimited, so
    // the second applies to Litres. A property has one entry, for its value.
    description.members = {
        {"Level", 1, DispKind::Property, VT_R4, {}, {}, "", 0, {{0.0, 10.0, false, "a level"}}},
        {"Fill", 2, DispKind::Method, VT_EMPTY, {VT_BSTR, VT_R8}, {"Name", "Litres"}, "", 0,
         {{}, {0.0, 10.0, true, "a volume"}}},
    };
    DispatchHandlers<Tank> code;
    code.Property("Level", [](Tank& t) { return VariantFromR4(t.level); },
                  [](Tank& t, const VARIANT& v) { t.level = v.fltVal; });
    code.Method("Fill", [](Tank& t, DispatchCall&) { ++t.fills; });
    const CDispatchMap<Tank> table(description, code);
    // The handlers are joined to the description by name, so a misspelt name would show up here
    // rather than as a puzzling failure further down.
    ASSERT_TRUE(table.Problems().empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        DISPID id;
        double value;
        const char* refused; // the text, or null when the member runs
    };
    // Both ends are tried: 0 is accepted for Level but refused for Litres, whose low end is
    // excluded, while 10 passes for both. NaN needs its own case because it compares neither below
    // the low end nor above the high one.
    const Case cases[] = {
        {1, nan, "Level: nan is not a level"}, {1, -inf, "Level: -inf is not a level"},
        {1, -0.5, "Level: -0.5 is not a level"}, {1, 10.5, "Level: 10.5 is not a level"},
        {1, 0.0, nullptr}, {1, 10.0, nullptr},
        {2, inf, "Litres: inf is not a volume"}, {2, 0.0, "Litres: 0 is not a volume"},
        {2, 1e30, "Litres: 1e+30 is not a volume"}, {2, 0.001, nullptr}, {2, 10.0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id) + " " + std::to_string(c.value));
        Tank tank;
        const bool put = c.id == 1;
        // Written in reversed order by hand: Litres first, then Name.
        std::vector<VARIANT> args = put ? std::vector<VARIANT>{VariantFromR8(c.value)}
                                        : std::vector<VARIANT>{VariantFromR8(c.value), VariantFromString("A")};
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS params;
        params.rgvarg = args.data();
        params.cArgs = static_cast<std::uint32_t>(args.size());
        if (put) {
            params.rgdispidNamedArgs = &named;
            params.cNamedArgs = 1;
        }
        Invocation call;
        call.hr = table.Invoke(&tank, c.id, put ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD, &params, &call.result,
                               &call.exception, &call.argError, "Test.Tank");
        for (VARIANT& v : args)
            VariantClear(&v);
        if (!c.refused) {
            EXPECT_EQ(call.hr, S_OK);
            // An accepted put must have stored the value itself, and an accepted Fill must have
            // run once. The accepted levels, 0 and 10, are exact in a float, so comparing for
            // equality is sound.
            EXPECT_EQ(put ? double(tank.level) : double(tank.fills), put ? c.value : 1.0);
            continue;
        }
        EXPECT_EQ(call.hr, DISP_E_EXCEPTION);
        EXPECT_EQ(call.exception.scode, E_INVALIDARG);
        EXPECT_EQ(Utf8FromBstr(call.exception.bstrDescription), c.refused);
        EXPECT_EQ(tank.level, 1.0f);
        EXPECT_EQ(tank.fills, 0);
    }
}

TEST(CDispatchTableTest, VariantArgumentsPassAsTheyCame)
{
    Gauge gauge;
    VARIANT bytes;
    bytes.vt = VT_ARRAY | VT_UI1;
    // Three elements starting at 0, so the upper bound read back below is 2. Call frees this
    // array, and the bound is read from the result's own copy.
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 3);
    Invocation call;
    Call(gauge, 5, DISPATCH_METHOD, {bytes}, call);
    ASSERT_EQ(call.hr, S_OK);
    ASSERT_EQ(call.result.vt, VT_ARRAY | VT_UI1);
    std::int32_t high = 0;
    SafeArrayGetUBound(call.result.parray, 1, &high);
    EXPECT_EQ(high, 2);
}

// The one conversion every argument and property value passes, kind by kind: what each
// value becomes, and what is refused with which code before the member sees it.
TEST(CDispatchTableTest, EachKindOfArgumentTakesValuesByOneRule)
{
    struct Slots
    {
        // A copy of what the handler received, after conversion. It is kept because the argument
        // does not outlive the call.
        CComVariant seen;
        int calls = 0;
    };
    ValueLimit fileName, colour;
    // These two conversions are chosen by the limit's use, not by the declared type: Open and Text
    // are both VT_BSTR, Colour and Long both VT_I4, yet they accept different values.
    fileName.use = ValueUse::FileName;
    colour.use = ValueUse::Colour;
    InterfaceDescription description;
    description.members = {
        {"Whole", 1, DispKind::Method, VT_EMPTY, {VT_I2}, {"Whole"}, "", 0},
        {"Long", 2, DispKind::Method, VT_EMPTY, {VT_I4}, {"Long"}, "", 0},
        {"Number", 3, DispKind::Method, VT_EMPTY, {VT_R4}, {"Number"}, "", 0},
        {"Flag", 4, DispKind::Property, VT_BOOL, {}, {}, "", 0},
        {"Colour", 5, DispKind::Property, VT_I4, {}, {}, "", 0, {colour}},
        {"Text", 6, DispKind::Method, VT_EMPTY, {VT_BSTR}, {"Text"}, "", 0},
        {"Open", 7, DispKind::Method, VT_EMPTY, {VT_BSTR}, {"FileName"}, "", 0, {fileName}},
        {"Data", 8, DispKind::Method, VT_EMPTY, {VT_VARIANT}, {"Data"}, "", 0},
    };
    const auto keep = [](Slots& s, DispatchCall& call) {
        s.seen = CComVariant::Copy(call.Arg(0));
        ++s.calls;
    };
    // Flag and Colour are described as readable and writable, so the map needs a getter to report
    // no problems. The cases below only write. Detach hands ownership of the copy to the caller.
    const auto read = [](Slots& s) { return CComVariant::Copy(s.seen.Get()).Detach(); };
    const auto store = [](Slots& s, const VARIANT& value) {
        s.seen = CComVariant::Copy(value);
        ++s.calls;
    };
    DispatchHandlers<Slots> handlers;
    for (const char* name : {"Whole", "Long", "Number", "Text", "Open", "Data"})
        handlers.Method(name, keep);
    handlers.Property("Flag", read, store);
    handlers.Property("Colour", read, store);
    const CDispatchMap<Slots> table(description, handlers);
    ASSERT_TRUE(table.Problems().empty());

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const auto text = [](const std::u16string& t) {
        VARIANT v;
        v.vt = VT_BSTR;
        // Allocated by length so that a null character inside the text survives, which the file
        // name case with a\0b depends on.
        v.bstrVal = SysAllocStringLen(t.data(), static_cast<std::uint32_t>(t.size()));
        return v;
    };
    // A value passed by reference counts as the value it names.
    VARIANT inner = VariantFromR8(5.25);
    VARIANT reference;
    reference.vt = VT_BYREF | VT_VARIANT;
    reference.pvarVal = &inner;
    // The variable nothing is left as constructed, which is VT_EMPTY; it is a different case from
    // VT_NULL, which Text refuses while it accepts nothing.
    VARIANT nothing, null, bytes;
    null.vt = VT_NULL;
    bytes.vt = VT_ARRAY | VT_UI1;
    bytes.parray = SafeArrayCreateVector(VT_UI1, 0, 2);
    const std::string mismatch = "type mismatch", overflow = "overflow";
    struct Case
    {
        DISPID id;
        VARIANT value;
        // What the member saw, as a type and a text; or the refusal: "type mismatch",
        // "overflow", or the invalid-argument error's text.
        std::string answer;
    };
    // An accepted answer is the variant type number and the text: "2 12" is a VT_I2 of 12.
    // Rounding comes before the range check, so 32767.49 fits a short while 32767.5 rounds to
    // 32768 and overflows. For a colour, 2147483653 is 0x80000005, which as a signed 32-bit number
    // is -2147483643; 16777215.5 rounds to 16777216, one past the largest red, green and blue
    // value.
    const Case cases[] = {
        // A whole number: rounded half to even; nothing is no number; yes/no is -1 or 0.
        {1, VariantFromI4(12), "2 12"}, {1, VariantFromR8(10.0), "2 10"}, {1, text(u" 12 "), "2 12"},
        {1, VariantFromR8(150.6), "2 151"}, {1, VariantFromR8(3.7), "2 4"}, {1, VariantFromR8(2.5), "2 2"},
        {1, VariantFromR8(3.5), "2 4"}, {1, VariantFromR8(-2.5), "2 -2"}, {1, text(u"2.5"), "2 2"},
        {1, reference, "2 5"}, {1, VariantFromR8(32767.49), "2 32767"}, {1, VariantFromR8(32767.5), overflow},
        {1, VariantFromBool(true), "2 -1"}, {1, VariantFromBool(false), "2 0"},
        {1, VariantFromI4(40000), overflow}, {1, VariantFromR8(nan), overflow}, {1, VariantFromR8(-inf), overflow},
        {1, nothing, mismatch}, {1, null, mismatch}, {1, text(u"wide"), mismatch}, {1, bytes, mismatch},
        {2, VariantFromR8(2147483647.0), "3 2147483647"}, {2, VariantFromR8(2147483648.0), overflow},
        // A number: the nearest float; what is not finite is for the member's limits.
        {3, VariantFromR8(0.1), "4 0.1"}, {3, VariantFromI4(7), "4 7"}, {3, text(u"1e3"), "4 1000"},
        {3, VariantFromBool(true), "4 -1"}, {3, VariantFromR8(nan), "4 1.#QNAN"}, {3, VariantFromR8(1e39), overflow},
        {3, nothing, mismatch}, {3, null, mismatch},
        // Yes or no: NaN is neither.
        {4, VariantFromBool(true), "11 -1"}, {4, VariantFromR8(0.0), "11 0"}, {4, VariantFromR8(-inf), "11 -1"},
        {4, text(u"FALSE"), "11 0"}, {4, text(u"1"), "11 -1"}, {4, nothing, "11 0"},
        {4, VariantFromR8(nan), mismatch}, {4, null, mismatch}, {4, text(u"yes"), mismatch},
        // A colour: the four bytes of a whole number (rounded half to even first), red, green
        // and blue or a system colour.
        {5, VariantFromI4(0x00FFFFFF), "3 16777215"}, {5, VariantFromR8(2147483653.0), "3 -2147483643"},
        {5, VariantFromI4(-2147483643), "3 -2147483643"}, {5, VariantFromR8(3.7), "3 4"},
        {5, VariantFromR8(2.5), "3 2"}, {5, VariantFromR8(16777215.4), "3 16777215"},
        {5, VariantFromR8(16777215.5), "Colour: 16777216 is not a colour"},
        {5, VariantFromR8(-2147483648.5), "3 -2147483648"}, {5, VariantFromR8(-2147483649.0), overflow},
        {5, VariantFromI4(0x01000000), "Colour: 16777216 is not a colour"},
        {5, VariantFromR8(4294967295.0), "Colour: 4294967295 is not a colour"},
        {5, reference, "3 5"}, {5, VariantFromR8(4294967295.5), overflow}, {5, VariantFromR8(4294967296.0), overflow},
        {5, VariantFromR8(nan), overflow}, {5, nothing, mismatch},
        // A text: nothing is empty; a number that is not finite is no text.
        {6, VariantFromI4(150), "8 150"}, {6, VariantFromR8(0.1), "8 0.1"}, {6, VariantFromBool(true), "8 -1"},
        {6, nothing, "8 "}, {6, VariantFromR8(nan), mismatch}, {6, VariantFromR8(inf), mismatch}, {6, null, mismatch},
        // A file name: a text only.
        {7, text(u"a.qvd"), "8 a.qvd"}, {7, nothing, "8 "}, {7, VariantFromR8(nan), mismatch},
        {7, VariantFromI4(5), mismatch}, {7, VariantFromBool(true), mismatch},
        {7, text(std::u16string(u"a\0b", 3)), "FileName: a null character is not part of a file name"},
        // Data: as it is given.
        {8, VariantFromR8(nan), "5 1.#QNAN"}, {8, nothing, "0 "}, {8, null, "1 "},
    };
    for (const Case& c : cases) {
        Slots slots;
        // A shallow copy that is not cleared here. The case keeps ownership, because its value is
        // still printed in the messages below.
        VARIANT argument = c.value;
        DISPID named = DISPID_PROPERTYPUT;
        const bool put = c.id == 4 || c.id == 5;
        // With a single argument there is no order to reverse. Only the two properties, 4 and 5,
        // are put and so need the reserved name.
        DISPPARAMS params{&argument, put ? &named : nullptr, 1, put ? 1u : 0u};
        Invocation call;
        call.hr = table.Invoke(&slots, c.id, put ? DISPATCH_PROPERTYPUT : DISPATCH_METHOD, &params, nullptr,
                               &call.exception, nullptr, "Test.Slots");
        std::string answer;
        if (call.hr == DISP_E_TYPEMISMATCH)
            answer = mismatch;
        else if (call.hr == DISP_E_OVERFLOW)
            answer = overflow;
        else if (call.hr == DISP_E_EXCEPTION && call.exception.scode == E_INVALIDARG)
            answer = Utf8FromBstr(call.exception.bstrDescription);
        else if (call.hr == S_OK)
            answer = std::to_string(slots.seen.Get().vt) + " " + CComVariant::Copy(slots.seen.Get()).Text();
        else
            answer = "status " + std::to_string(call.hr);
        EXPECT_EQ(answer, c.answer) << "member " << c.id << " value " << CComVariant::Copy(c.value).Text();
        // Exactly one run on success and none on a refusal, so a value that fails its conversion
        // or its limit never reaches the handler.
        EXPECT_EQ(slots.calls, call.hr == S_OK ? 1 : 0) << c.id;
    }
    // Frees the strings and the array once all cases have run. The cases are const, so a copy
    // sharing the same pointers is cleared. The reference appears in two cases, which does no
    // harm: clearing a by-reference variant does not free what it points to.
    for (const Case& c : cases) {
        VARIANT owned = c.value;
        VariantClear(&owned);
    }
}

TEST(CTypeInfoTest, TheTypeInformationComesFromTheSameTable)
{
    TypeAttributes type;
    type.guid = GUID::FromText("{7F35ABB2-2E25-4717-BD5D-07A8AA349BC0}");
    type.majorVersion = 2;
    type.minorVersion = 1;
    type.lcid = 0x409;
    type.helpString = "Dispatch interface";
    // Created holding one reference, which the Release at the end gives up. It reads the shared
    // GaugeTable, so changing a member there changes what is expected here.
    ITypeInfo* info = new CTypeInfo(GaugeTable(), type, nullptr);
    TypeAttributes read;
    ASSERT_EQ(info->GetTypeAttr(&read), S_OK);
    EXPECT_EQ(read.guid, type.guid);
    EXPECT_EQ(read.majorVersion, 2);
    EXPECT_EQ(read.minorVersion, 1);
    EXPECT_EQ(read.lcid, 0x409u);
    EXPECT_EQ(read.memberCount, 5u);
    MemberDescription member;
    ASSERT_EQ(info->GetMemberById(3, &member), S_OK);
    EXPECT_EQ(member.name, "Scale");
    EXPECT_EQ(member.kind, DispKind::Method);
    EXPECT_EQ(member.result, VT_R4);
    EXPECT_EQ(member.arguments, (std::vector<VARTYPE>{VT_R4, VT_I2}));
    EXPECT_EQ(member.helpString, "Multiplies");
    EXPECT_EQ(member.helpContext, 30u);
    // GetMember takes a zero-based position, unlike GetMemberById above, which takes the dispatch
    // id. Position 1 is therefore Calls, whose id is 2, and with five members position 5 is the
    // first one out of range.
    ASSERT_EQ(info->GetMember(1, &member), S_OK);
    EXPECT_EQ(member.kind, DispKind::ReadOnlyProperty);
    EXPECT_EQ(info->GetMember(5, &member), TYPE_E_ELEMENTNOTFOUND);
    const OLECHAR* names[] = {u"level"};
    DISPID id = 0;
    EXPECT_EQ(info->GetIDsOfNames(names, 1, &id), S_OK);
    EXPECT_EQ(id, 1);
    info->Release();
}

} // namespace
