// corvane-regsvr and corvane-script as a user runs them: the sample server registered,
// created by ProgID from a script, called by name with coerced arguments, its properties
// read and written, its errors caught as JavaScript errors, its event received, and its
// module unloaded once the script lets go of it. As a page's host, the script host refuses
// what is not marked safe.
#include "HostProcess.h"
#include "RegistryText.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ICatRegister.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

class CorvaneScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(Regsvr({CORVANE_COM_LIBRARY}).exitCode, 0);
        const HostRun run = Regsvr({CORVANE_COUNTER_MODULE});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("DllRegisterServer in "), std::string::npos);
    }

    HostRun Regsvr(const QStringList& arguments) { return RunHost(CORVANE_REGSVR, arguments, Registry()); }

    HostRun Script(const std::string& source, bool page = false, const QStringList& unset = {})
    {
        const std::string path = dir.File("script.js");
        std::ofstream(path) << source;
        QStringList arguments;
        if (page)
            arguments << QStringLiteral("--page");
        arguments << QString::fromStdString(path);
        return RunHost(CORVANE_SCRIPT, arguments, Registry(), {}, {}, unset);
    }

    std::string Registry() const { return dir.File("registry.ini"); }

    TempDir dir;
};

TEST_F(CorvaneScriptTest, AScriptDrivesTheCounterByName)
{
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
console.log("version", c.Version, typeof c.Version);
c.step = "3";
console.log("step", c.Step, typeof c.Step);
console.log("increment", c.Increment(2.4));
c.Value = 100;
console.log("value", c.value);
console.log("describe", c.Describe("7", 1.5, 1, 42));
c.Name = "Sam";
console.log("name", c.Name);
var bytes = c.MakeBytes(4);
console.log("bytes", bytes.byteLength, c.ByteCount(bytes), c.ByteCount([1, 2, 3]));
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "version 1.0 string\n"
                       "step 3 number\n"
                       "increment 6\n"
                       "value 100\n"
                       "describe 7|1.5|true|42\n"
                       "name Sam\n"
                       "bytes 4 4 3\n"
                       "counter module unloaded\n");
}

TEST_F(CorvaneScriptTest, ErrorsArriveAsJavaScriptErrorsWithCodeAndText)
{
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
function report(what, f) {
    try { f(); console.log(what, "no error"); }
    catch (e) {
        console.log(what, e instanceof Error, (e.number >>> 0).toString(16), e.number & 0xFFFF, e.description);
    }
}
report("readonly", function () { c.Version = "2.0"; });
report("raised", function () { c.Fail(1860, "Unrecognized Execute command: Zap"); });
report("mismatch", function () { c.Increment("many"); });
report("overflow", function () { c.Increment(40000); });
report("missing", function () { c.Increment(); });
report("unknown written", function () { c.NoSuchValue = 1; });
report("unregistered", function () { new ActiveXObject("No.Such.Class"); });
c.Fail(1100, "uncaught");
)JS");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "readonly true 800a017f 383 Property is read-only\n"
                       "raised true 800a0744 1860 Unrecognized Execute command: Zap\n"
                       "mismatch true 80020005 5 Type mismatch\n"
                       "overflow true 8002000a 10 Out of present range\n"
                       "missing true 80020004 4 Parameter not found\n"
                       "unknown written true 80020006 6 Object doesn't support this property or method: NoSuchValue\n"
                       "unregistered true 80040154 340 Automation server can't create object: No.Such.Class (Class not registered)\n"
                       "counter module unloaded\n");
    EXPECT_NE(run.err.find(dir.File("script.js") + ":16: Error: uncaught (0x800A044C)"), std::string::npos) << run.err;
}

// An uncaught error is reported at the line of the script where it arose, whether an
// object raised it inside the host's own code or the script threw it itself.
TEST_F(CorvaneScriptTest, AnUncaughtErrorNamesTheScriptsOwnLine)
{
    const struct
    {
        const char* what;
        const char* source;
        const char* report;
    } cases[] = {
        {"raised by a method", "var c = new ActiveXObject(\"CorvaneTest.Counter\");\n\nc.Fail(1100, \"raised\");\n",
         ":3: Error: raised (0x800A044C)"},
        {"raised in a function", "function f(c) {\n  c.Increment(\"many\");\n}\nf(new ActiveXObject(\"CorvaneTest.Counter\"));\n",
         ":2: Error: Type mismatch (0x80020005)"},
        {"a property written", "var c = new ActiveXObject(\"CorvaneTest.Counter\");\nc.Version = \"2\";\n",
         ":2: Error: Property is read-only (0x800A017F)"},
        {"a class not registered", "\n\n\nnew ActiveXObject(\"No.Such.Class\");\n",
         ":4: Error: Automation server can't create object: No.Such.Class (Class not registered) (0x80040154)"},
        {"thrown by the script", "var a = 1;\nthrow new RangeError(\"own\");\n", ":2: RangeError: own"},
    };
    for (const auto& c : cases) {
        const HostRun run = Script(c.source);
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(dir.File("script.js") + c.report), std::string::npos) << c.what << ": " << run.err;
    }
}

// Without a display the host runs off screen, and nothing a script can reach shows where
// an object lies in memory; an object passed as an argument still reaches the callee as an
// object, where a plain one is refused.
TEST_F(CorvaneScriptTest, AScriptRunsWithoutADisplayAndSeesNoAddress)
{
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
var texts = [String(c.__corvaneObject), String(c), JSON.stringify(c), String(ActiveXObject), String(console.log)];
for (var key in c) texts.push(String(c[key]));
console.log(texts.some(function (text) { return /0x[0-9a-f]{6,}|\(0x/i.test(text); }) ? "address" : "no address");
console.log(typeof c.__corvaneObject, "__corvaneObject" in c);
try { c.ByteCount(c); } catch (e) { console.log("object", e.description); }
try { c.ByteCount({}); } catch (e) { console.log("plain", e.description); }
)JS",
                               false,
                               {QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("DISPLAY"), QStringLiteral("WAYLAND_DISPLAY")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "no address\nundefined false\nobject Not a byte array\nplain Type mismatch\n"
                       "counter module unloaded\n");
}

// An object is an ordinary JavaScript object to the script: it converts to a string, its
// keys are its members, a member it does not have is undefined, and calling what is not a
// method says which member and object it was.
TEST_F(CorvaneScriptTest, ObjectsBehaveAsJavaScriptObjects)
{
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
console.log(String(c), "" + c, `${c}`, Object.prototype.toString.call(c));
console.log(c);
console.log(JSON.stringify(c));
console.log(Object.keys(c).join(","));
var seen = [];
for (var key in c) seen.push(key);
console.log(seen.length, "Increment" in c, "NoSuchMember" in c, c.hasOwnProperty("Value"), c.hasOwnProperty("toString"));
console.log(typeof c.NoSuchMember, typeof c.Increment, typeof c.Version, c.NoSuchMember ? "truthy" : "falsy");
if (c.LoadFromFile)
    console.log("LoadFromFile is there");
function report(what, f) {
    try { f(); console.log(what, "no error"); }
    catch (e) { console.log(what, e.name + ": " + e.message); }
}
report("property called", function () { c.Version(); });
report("missing called", function () { c.LoadFromFile("x.qvd"); });
report("method called", function () { c.Increment(1); });
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "[object CorvaneTest.Counter] [object CorvaneTest.Counter] [object CorvaneTest.Counter] "
                       "[object CorvaneTest.Counter]\n"
                       "[object CorvaneTest.Counter]\n"
                       "{\"Value\":0,\"Step\":1,\"Name\":\"counter\",\"Version\":\"1.0\"}\n"
                       "Value,Step,Name,Version,Increment,Describe,Fail,ByteCount,MakeBytes,TwinBump\n"
                       "10 true false true false\n"
                       "undefined function string falsy\n"
                       "property called TypeError: Property 'Version' of object [object CorvaneTest.Counter] is not a function\n"
                       "missing called TypeError: Property 'LoadFromFile' of object [object CorvaneTest.Counter] is not a function\n"
                       "method called no error\n"
                       "counter module unloaded\n");
}

TEST_F(CorvaneScriptTest, EventsReachTheScriptAndReleasingUnloadsTheModule)
{
    const HostRun run = Script(R"JS(
function counter_Changed(value) { console.log("changed to", value); }
function work() {
    var c = new ActiveXObject("CorvaneTest.Counter");
    ConnectObject(c, "counter_");
    c.Increment(5);
    c.Increment(-2);
}
work();
CollectGarbage();
console.log("after release");
)JS");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "changed to 5\nchanged to 3\ncounter module unloaded\nafter release\n");
}

TEST_F(CorvaneScriptTest, RegisteringTwiceKeepsTheRegistryAndUnregisteringTakesBackWhatWasAdded)
{
    std::remove(Registry().c_str());
    ASSERT_EQ(Regsvr({CORVANE_COM_LIBRARY}).exitCode, 0);
    const std::string before = ReadRegistryText(Registry());
    ASSERT_EQ(Regsvr({CORVANE_COUNTER_MODULE}).exitCode, 0);
    const std::string once = ReadRegistryText(Registry());
    EXPECT_NE(once, before);
    ASSERT_EQ(Regsvr({CORVANE_COUNTER_MODULE}).exitCode, 0);
    EXPECT_EQ(ReadRegistryText(Registry()), once);
    const HostRun removed = Regsvr({QStringLiteral("-u"), CORVANE_COUNTER_MODULE});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    EXPECT_EQ(ReadRegistryText(Registry()), before);

    const HostRun missing = Regsvr({dir.File("none.so").c_str()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
    const HostRun folder = Regsvr({dir.Path().c_str()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
}

TEST_F(CorvaneScriptTest, APageMayScriptOnlyWhatIsMarkedSafe)
{
    const std::string page = R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
console.log("created", c.Increment(1));
try { c.LoadFromFile("a.qvd"); } catch (e) { console.log("unknown", e.name); }
)JS";
    const HostRun refused = Script(page, true);
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("not marked safe for scripting: CorvaneTest.Counter (0x80070005)"), std::string::npos)
        << refused.err;

    // Marked safe for scripting (through the categories manager, as a module's registration does).
    {
        ScopedEnv scoped("CORVANE_REGISTRY", Registry());
        CLSID clsid = *CRegistry::FindProgId("CorvaneTest.Counter");
        ASSERT_EQ(CRegistry::RegisterClassCategory(clsid, CATID_SafeForScripting), S_OK);
    }
    const HostRun allowed = Script(page, true);
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    EXPECT_EQ(allowed.out, "created 1\nunknown TypeError\ncounter module unloaded\n");

    // Initialising it from the page's data needs the second mark.
    const std::string initialised = R"JS(
var c = new ActiveXObject("CorvaneTest.Counter", { Value: 41, Name: "page" });
console.log("initialised", c.Increment(1), c.Name);
)JS";
    const HostRun uninitialisable = Script(initialised, true);
    EXPECT_EQ(uninitialisable.exitCode, 1);
    EXPECT_NE(uninitialisable.err.find("not marked safe for initialization"), std::string::npos) << uninitialisable.err;
    {
        ScopedEnv scoped("CORVANE_REGISTRY", Registry());
        CLSID clsid = *CRegistry::FindProgId("CorvaneTest.Counter");
        ASSERT_EQ(CRegistry::RegisterClassCategory(clsid, CATID_SafeForInitializing), S_OK);
    }
    const HostRun initialisable = Script(initialised, true);
    EXPECT_EQ(initialisable.exitCode, 0) << initialisable.err;
    EXPECT_EQ(initialisable.out, "initialised 42 page\ncounter module unloaded\n");
}

} // namespace
