// Everything a script or page passes to Invoke is outside data. The three classes a script
// reaches are driven through their own dispatch tables: the standard control, its
// internet edition and the automation object (over a standard control loaded from its
// module, as a client gets it). Any member (by its identifier or a stray one), kind of
// call, argument count, named argument and argument of any type (texts a page might
// choose, by-reference values nested, byte arrays, arrays of values holding arrays) must
// come back as a status code, never as a crash, a leak, a hang or undefined behaviour;
// names to GetIDsOfNames too.
//
// The run is kept from the user's world: its registry, settings, system folder and print
// server are folders of its own (no printer answers), dialogs are answered at once with
// cancel, files are written and read only in a folder of its own (a file name naming
// another folder is not passed), and the drawing editor is opened only where the New
// Drawing dialog comes first (then cancelled); its modal loop would wait for a user.
#include "ModuleEntryPoint.h"
#include "comobject/CAutomationModule.h"
#include "comobject/CQvd2ComOb.h"
#include "common/application/kEnvironment.h"
#include "common/engine/EngineServices.h"
#include "control/CQvdrawIXCtrl.h"
#include "control/CQvdrawXCtrl.h"
#include "platform/ui/ScriptedBlockingUi.h"

#include <QApplication>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Texts a script or page might choose: file names of every kind the members know, commands
// and option texts, numbers written out, and texts that are no text a member expects.
const std::u16string& ChosenText(std::uint8_t index)
{
    static const std::vector<std::u16string> texts = [] {
        std::vector<std::u16string> t = {
            u"", u" ", u"a.qvd", u"d.txt", u"D.TXT ", u"p.png", u"p.jpg", u"p.bmp", u"p.wmf", u"p.emf", u"p.tga",
            u"s.dxf", u"s.DXF", u"x", u"..", u".", u"/tmp/elsewhere.qvd", u"Feet", u"Metres", u"m",
            u"SelectTemplateFolders", u"SelectEmptyTemplate", u"SelectStreetTools", u"SelectSymbolSets",
            u"NotifyNames", u"Class=Street;Name1=Main St;Name2=Oak", u"Folder1=$(SysFldr);Folder1Label=L", u"+",
            u"TilePages=0;Scale=-5", u"TilePages=4", u"Scale=120", u"PrtBorder=x;PrintJobName=%s%n",
            u"Quality=100;FitToDrawing=1;Compress=1", u"Quality=high", u"1e999", u"NaN", u"Infinity", u"-0",
            u"0x10", u" 12 ", u"150.6", u"true", u"FALSE", u"ABCDEFGHIJKLMNOP", u"GAAA", u"PrintJobName=\n;x",
            std::u16string(u"a\0b.qvd", 7), std::u16string(1, char16_t(0xD800)), u"\uFFFF\uFEFF"};
        t.push_back(std::u16string(5000, u'A'));
        t.push_back(std::u16string(300, u'n') + u".qvd");
        return t;
    }();
    return texts[index % texts.size()];
}

class FuzzReader
{
public:
    FuzzReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    template <class T>
    T Value()
    {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = Byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    // A chosen text, or up to 23 code units of any value.
    std::u16string Text()
    {
        const std::uint8_t kind = Byte();
        if (kind & 1)
            return ChosenText(kind >> 1);
        std::u16string text;
        const std::size_t length = Byte() % 24;
        for (std::size_t i = 0; i < length; ++i)
            text.push_back(static_cast<char16_t>(Value<std::uint16_t>()));
        return text;
    }
    // A member's name or one of its arguments' names, its case changed or not.
    std::u16string MemberName(const std::vector<MemberDescription>& members)
    {
        if (members.empty())
            return {};
        const MemberDescription& member = members[Byte() % members.size()];
        const std::uint8_t pick = Byte();
        std::string name = member.name;
        if (pick % 4 == 1 && !member.argumentNames.empty())
            name = member.argumentNames[pick / 4 % member.argumentNames.size()];
        std::u16string text(name.begin(), name.end());
        if (pick & 0x80)
            std::transform(text.begin(), text.end(), text.begin(), [](char16_t c) { return c ^ 0x20; });
        return text;
    }
    bool AtEnd() const { return m_pos >= m_size; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// The arguments of one call, in the platform's order, and everything they point to; all
// of it belongs to the caller and is freed here.
class FuzzArguments
{
public:
    FuzzArguments(FuzzReader& in, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            m_arguments.push_back(Make(in, 0));
    }
    ~FuzzArguments()
    {
        for (VARIANT& value : m_owned)
            VariantClear(&value);
        for (SAFEARRAY& array : m_arrays)
            std::free(array.pvData);
        for (VARIANT& value : m_arguments) {
            if (!(value.vt & (VT_BYREF | VT_ARRAY)) || value.vt == (VT_ARRAY | VT_UI1))
                VariantClear(&value);
        }
    }
    FuzzArguments(const FuzzArguments&) = delete;
    FuzzArguments& operator=(const FuzzArguments&) = delete;

    DISPPARAMS Params()
    {
        DISPPARAMS params;
        params.rgvarg = m_arguments.empty() ? nullptr : m_arguments.data();
        params.cArgs = static_cast<std::uint32_t>(m_arguments.size());
        return params;
    }

private:
    // A value of any type a caller may send; depth bounds the nesting of references and
    // arrays.
    VARIANT Make(FuzzReader& in, int depth)
    {
        VARIANT v;
        switch (in.Byte() % 16) {
        case 0: break;
        case 1: v.vt = VT_NULL; break;
        case 2: v = VariantFromI2(in.Value<std::int16_t>()); break;
        case 3: v = VariantFromI4(in.Value<std::int32_t>()); break;
        case 4: v = VariantFromR4(in.Value<float>()); break;
        case 5: v = VariantFromR8(in.Value<double>()); break;
        case 6: v = VariantFromBool(in.Byte() & 1); break;
        case 7: {
            const std::u16string text = in.Text();
            v.vt = VT_BSTR;
            v.bstrVal = SysAllocStringLen(text.data(), static_cast<std::uint32_t>(text.size()));
            break;
        }
        case 8:
            v.vt = VT_ERROR;
            v.scode = in.Byte() & 1 ? DISP_E_PARAMNOTFOUND : in.Value<std::int32_t>();
            break;
        case 9:
            v.vt = VT_ARRAY | VT_UI1;
            v.parray = SafeArrayCreateVector(VT_UI1, in.Value<std::int8_t>(), in.Byte());
            break;
        case 10: {
            // A reference to a value, which may be a reference again.
            m_owned.push_back(depth < 3 ? Make(in, depth + 1) : VariantFromI4(in.Value<std::int32_t>()));
            v.vt = VT_BYREF | VT_VARIANT;
            v.pvarVal = &m_owned.back();
            break;
        }
        case 11:
            m_owned.emplace_back();
            v.vt = static_cast<VARTYPE>(VT_BYREF | (in.Byte() & 1 ? VT_I2 : VT_BSTR));
            v.pvarVal = &m_owned.back();
            break;
        case 12: {
            const std::u16string text = in.Text();
            std::string narrow;
            for (char16_t c : text)
                narrow.push_back(static_cast<char>(c ? c : 1));
            v.vt = VT_STR8;
            v.pszVal = static_cast<char*>(std::malloc(narrow.size() + 1));
            std::memcpy(v.pszVal, narrow.c_str(), narrow.size() + 1);
            break;
        }
        case 13: {
            // An array of values, any of them arrays again: no member takes one.
            const std::size_t count = depth < 2 ? in.Byte() % 4 : 0;
            auto* items = static_cast<VARIANT*>(std::calloc(count ? count : 1, sizeof(VARIANT)));
            for (std::size_t i = 0; i < count; ++i) {
                m_owned.push_back(Make(in, depth + 1));
                std::memcpy(static_cast<void*>(&items[i]), &m_owned.back(), sizeof(VARIANT));
            }
            m_arrays.emplace_back();
            SAFEARRAY& array = m_arrays.back();
            array.cbElements = sizeof(VARIANT);
            array.pvData = items;
            array.rgsabound[0].cElements = static_cast<std::uint32_t>(count);
            v.vt = VT_ARRAY | VT_VARIANT;
            v.parray = &array;
            break;
        }
        case 14: v = VariantFromString(std::string(1, static_cast<char>(in.Byte() % 10 + '0'))); break;
        default:
            // An unknown type tag: only its tag is read, never its value.
            v.vt = static_cast<VARTYPE>(in.Value<std::uint16_t>() & 0x0FFF);
            if (v.vt == VT_BSTR || v.vt == VT_STR8 || v.vt == VT_DISPATCH || v.vt == VT_UNKNOWN)
                v.vt = VT_EMPTY;
            break;
        }
        return v;
    }

    std::vector<VARIANT> m_arguments;
    std::deque<VARIANT> m_owned; // what references and arrays hold
    std::deque<SAFEARRAY> m_arrays;
};

// Whether a value is a text (or names one) that names a file outside the current folder.
bool NamesAnotherFolder(const VARIANT& value)
{
    const VARIANT* v = &value;
    for (int depth = 0; v && v->vt == (VT_BYREF | VT_VARIANT) && depth < 8; ++depth)
        v = v->pvarVal;
    if (!v)
        return false;
    if (v->vt == VT_BSTR)
        return Utf8FromBstr(v->bstrVal).find('/') != std::string::npos;
    if (v->vt == VT_STR8)
        return v->pszVal && std::strchr(v->pszVal, '/');
    return false;
}

std::filesystem::path g_root;
std::filesystem::path g_files;

void RemoveRoot()
{
    std::error_code error;
    std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
    std::filesystem::remove_all(g_root, error);
}

// One of the three objects with the table its calls go through.
struct Object
{
    IDispatch* dispatch;
    const CDispatchTable& table;
    bool inProcess; // its editor answers through this run's dialogs
};

HRESULT CallByName(IDispatch* object, const char16_t* name, WORD16 flags, VARIANT& result)
{
    const OLECHAR* names[] = {name};
    DISPID id = 0;
    HRESULT hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    if (FAILED(hr))
        return hr;
    DISPPARAMS none;
    EXCEPINFO exception;
    hr = object->Invoke(id, GUID_NULL, 0, flags, &none, &result, &exception, nullptr);
    ClearExcepInfo(&exception);
    return hr;
}

// Whether opening the editor ends by itself: the New Drawing dialog comes first (shown
// templates, an empty drawing) and this run's dialogs cancel it.
bool EditorEndsAtOnce(const Object& object)
{
    if (!object.inProcess)
        return false;
    VARIANT templates, empty;
    const bool ends = SUCCEEDED(CallByName(object.dispatch, u"ShowDrawingTemplates", DISPATCH_PROPERTYGET, templates)) &&
                      SUCCEEDED(CallByName(object.dispatch, u"IsDrawingEmpty", DISPATCH_PROPERTYGET, empty)) &&
                      templates.vt == VT_BOOL && templates.boolVal && empty.vt == VT_BOOL && empty.boolVal;
    VariantClear(&templates);
    VariantClear(&empty);
    return ends;
}

// Whether the call may run here: no file outside this run's folder, no editor waiting
// for a user.
bool Allowed(const Object& object, DISPID id, WORD16 flags, const DISPPARAMS& params)
{
    const MemberDescription* member = object.table.Find(id);
    if (!member)
        return true;
    for (const ValueLimit& limit : member->limits) {
        if (limit.use != ValueUse::FileName)
            continue;
        for (std::uint32_t i = 0; i < params.cArgs; ++i) {
            if (NamesAnotherFolder(params.rgvarg[i]))
                return false;
        }
    }
    const bool runs = !(flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) && (flags & DISPATCH_METHOD) &&
                      params.cArgs == 0;
    if (member->name == "OpenDrawingEditor" && runs)
        return EditorEndsAtOnce(object);
    return true;
}

void Drive(const Object& object, FuzzReader& in)
{
    const std::vector<MemberDescription>& members = object.table.Members();
    const std::uint8_t choice = in.Byte();
    if (choice % 6 == 0) {
        // Names: a member's own (in any case) with its arguments', or made-up ones.
        std::vector<std::u16string> texts;
        const int count = 1 + in.Byte() % 3;
        for (int i = 0; i < count; ++i)
            texts.push_back(in.Byte() & 1 ? in.Text() : in.MemberName(members));
        std::vector<const OLECHAR*> names;
        for (const auto& text : texts)
            names.push_back(text.c_str());
        std::vector<DISPID> ids(names.size());
        object.dispatch->GetIDsOfNames(GUID_NULL, names.data(), static_cast<std::uint32_t>(names.size()), 0,
                                       ids.data());
        return;
    }
    DISPID id = static_cast<std::int8_t>(in.Byte());
    if (choice % 6 != 1 && !members.empty())
        id = members[static_cast<std::size_t>(id & 0x7F) % members.size()].dispid;
    const WORD16 flags = in.Byte() & 0x0F;
    FuzzArguments arguments(in, in.Byte() % 9);
    DISPID named[2] = {DISPID_PROPERTYPUT, static_cast<std::int8_t>(in.Byte())};
    DISPPARAMS params = arguments.Params();
    if (const std::uint8_t shape = in.Byte() % 4; shape && params.cArgs) {
        params.rgdispidNamedArgs = named;
        params.cNamedArgs = shape == 3 ? std::min<std::uint32_t>(2, params.cArgs) : 1;
        if (shape == 2)
            named[0] = named[1];
    }
    if (!Allowed(object, id, flags, params))
        return;
    VARIANT result;
    EXCEPINFO exception;
    std::uint32_t argError = 0;
    object.dispatch->Invoke(id, GUID_NULL, 0, flags, &params, in.Byte() & 1 ? &result : nullptr, &exception,
                            &argError);
    VariantClear(&result);
    ClearExcepInfo(&exception);
}

} // namespace

// The font and bus libraries keep caches they never free, filled as the controls first draw
// text: theirs, not a leak of the members'.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libdbus-1\nleak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The corpus folders and files named relative to where the run started stay found
    // once it works in its own folder.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int i = 0; i < *argc; ++i) {
        const std::string argument = (*argv)[i];
        arguments.push_back(i > 0 && !argument.empty() && argument[0] != '-'
                                ? std::filesystem::absolute(argument).string()
                                : argument);
    }
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    *argv = pointers.data();

    // Everything the run reads or writes lies in a folder of its own.
    std::string pattern = (std::filesystem::temp_directory_path() / "fuzz-invoke-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        std::abort();
    g_root = pattern;
    g_files = g_root / "files";
    for (const char* folder : {"files", "system", "config", "data", "cache"})
        std::filesystem::create_directories(g_root / folder);
    setenv("CORVANE_REGISTRY", (g_root / "registry.ini").c_str(), 1);
    setenv("CORVANE_SYSTEM_DIR", (g_root / "system").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (g_root / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (g_root / "data").c_str(), 1);
    setenv("XDG_CACHE_HOME", (g_root / "cache").c_str(), 1);
    setenv("CUPS_SERVER", (g_root / "no-print-server").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::atexit(RemoveRoot);
    std::filesystem::current_path(g_files);

    static int qtArgc = 1;
    static char name[] = "fuzz_invoke";
    static char* qtArgv[] = {name, nullptr};
    static QApplication application(qtArgc, qtArgv);
    InstallEngineServices(kEnvironment::Module());
    static ScriptedBlockingUi dialogs;
    TheAutomationModule().InitInstance();
    if (CallModuleEntryPoint(CORVANE_QVDRAWX_MODULE, "DllRegisterServer") != S_OK)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzReader in(data, size);
    auto* standard = new CQvdrawXCtrl;
    auto* internet = new CQvdrawIXCtrl;
    auto* automation = new CQvd2ComOb;
    const Object objects[] = {{standard, CQvdrawXCtrl::Table(CQvdrawXCtrl::ClassEdition()), true},
                              {internet, CQvdrawXCtrl::Table(CQvdrawIXCtrl::ClassEdition()), true},
                              {automation, CQvd2ComOb::Table(), false}};
    while (!in.AtEnd())
        Drive(objects[in.Byte() % 3], in);
    standard->Release();
    internet->Release();
    automation->Release();
    // What the calls wrote goes, so each input starts from the same folder.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(g_files, error))
        std::filesystem::remove_all(entry.path(), error);
    return 0;
}
