// corvane-regsvr and corvane-script as a user runs them: the sample server registered,
// created by ProgID from a script, called by name with coerced arguments, its properties
// read and written, its errors caught as JavaScript errors, its event received, and its
// module unloaded once the script lets go of it. As a page's host, the script host refuses
// what is not marked safe.
#include "HostProcess.h"
#include "HostUserFolders.h"
#include "RegistryText.h"
#include "ScopedEnv.h"
#include "TempDir.h"
#include "platform/com/CRegistry.h"
#include "platform/com/ICatRegister.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// The tools run as processes of their own, so a test judges them by their exit codes, their output
// and the registry file. Each test has its own temporary folder holding both the script and the
// registry, so a class registered in one test is not there in the next.
class CorvaneScriptTest : public ::testing::Test
{
protected:
    // GoogleTest skips the test body when an ASSERT in SetUp fails, so the tests below can rely on
    // the counter's ProgID being registered. The second run is kept in a variable because its
    // error text and its success message are both needed.
    void SetUp() override
    {
        ASSERT_EQ(Regsvr({CORVANE_COM_LIBRARY}).exitCode, 0);
        const HostRun run = Regsvr({CORVANE_COUNTER_MODULE});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE(run.out.find("DllRegisterServer in "), std::string::npos);
    }

    // The registering tool and the script host are given the same registry file; a class
    // registered through this helper is found by Script for that reason.
    HostRun Regsvr(const QStringList& arguments) { return RunHost(CORVANE_REGSVR, arguments, Registry()); }

    HostRun Script(const std::string& source, bool page = false, const QStringList& unset = {})
    {
        const std::string path = dir.File("script.js");
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the host starts to read it.
        std::ofstream(path) << source;
        QStringList arguments;
        // The option goes in front of the file name, as in the usage text.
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
    // The values show the conversions. The string "3" becomes the number 3 in Step, and
    // Increment(2.4) counts as 2, so the value goes from 0 to 2 * 3 = 6. Reading c.value after
    // writing c.Value gives 100, so names match whatever their case. In Describe the third
    // argument 1 arrives as true. ByteCount takes both the buffer that MakeBytes made and a plain
    // array of numbers.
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
    // The whole output is compared, so the last line also proves that the counter was released and
    // its module unloaded by the time the host ended.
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
    // e.number is a signed 32-bit value, and >>> 0 makes it unsigned before it is printed in
    // hexadecimal. An error raised with a number of its own has 0x800A in the upper half: 1860 is
    // 0x744, which gives 800a0744, and & 0xFFFF gets 1860 back. 40000 lies above 32767, the
    // largest signed 16-bit value, and is refused rather than wrapped round.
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
    // The errors inside report are caught and do not count; the bare Fail in the last line of the
    // script ends the run with 1. The module is unloaded on this path too.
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
// object raised it inside the host's own code or the script threw it itself (any value,
// an Error or not: the run fails either way).
TEST_F(CorvaneScriptTest, AnUncaughtErrorNamesTheScriptsOwnLine)
{
    const struct
    {
        const char* what;
        const char* source;
        // The text expected straight after the script's path, starting with the line number. Where
        // it ends in a line break, nothing more may follow on that line, which is how the thrown
        // proxy is shown to be reported without a text.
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
        {"a value thrown", "function f() {\n  throw 5;\n}\nf();\n", ":2: uncaught exception: 5"},
        // The engine places the overflow at the first line of the call that could not start.
        {"a recursion too deep", "function f(n) {\n  return f(n + 1) + 1;\n}\nf(0);\n",
         ":2: RangeError: Maximum call stack size exceeded."},
        {"thrown in a promise's reaction", "Promise.resolve(1).then(function () {\n  throw new Error(\"later\");\n});\n",
         ":2: Error: later (in a promise)"},
        {"passed on by a then without a reaction",
         "Promise.resolve(1).then(function () {\n  throw new Error(\"on\");\n}).then(function () {});\n",
         ":2: Error: on (in a promise)"},
        // Not asked for its text: the proxy's trap would print.
        {"an object thrown", "\nthrow new Proxy({}, { get: function () { console.log(\"asked\"); } });\n",
         ":2: uncaught exception\n"},
    };
    for (const auto& c : cases) {
        const HostRun run = Script(c.source);
        // EXPECT rather than ASSERT lets the remaining cases run after a failure, and c.what tells
        // which case it was.
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(dir.File("script.js") + c.report), std::string::npos) << c.what << ": " << run.err;
        // Only the proxy case has code that prints this word, so for the other cases the check
        // holds trivially.
        EXPECT_EQ(run.out.find("asked"), std::string::npos) << c.what;
    }
}

// An error the host raises names the script's line that called the member, as the
// script's own errors do; promise reactions run once the script has run, and a rejection
// the script handles ends nothing. --help is no file's name.
TEST_F(CorvaneScriptTest, HostErrorsNameTheScriptsLineAndPromisesRun)
{
    const HostRun run = Script(R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
var own = new Error("own");
try {
    c.Increment("many");
} catch (e) {
    console.log(e.fileName === own.fileName, e.lineNumber, own.lineNumber, e.description);
}
Promise.resolve(2).then(function (n) { console.log("reaction", n); throw new Error("handled"); })
    .catch(function (e) { console.log("caught", e.message); return c.Increment(1); })
    .then(function (n) { console.log("then", n); });
console.log("script ran");
)JS");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "true 5 3 Type mismatch\nscript ran\nreaction 2\ncaught handled\nthen 1\ncounter module unloaded\n");

    // Three exit codes are told apart in these tests: 0 for success and for --help, 1 for a script
    // that failed and 2 for a wrong command line. Help goes to the standard output and a usage
    // error to the error output.
    const HostRun help = RunHost(CORVANE_SCRIPT, {QStringLiteral("--help")}, Registry());
    EXPECT_EQ(help.exitCode, 0);
    // rfind with position 0 can match only at the start of the text, so this checks a prefix.
    EXPECT_EQ(help.out.rfind("usage: corvane-script [--page] FILE.js", 0), 0u) << help.out;
    const HostRun unknown = RunHost(CORVANE_SCRIPT, {QStringLiteral("--pages"), QStringLiteral("x.js")}, Registry());
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.err.find("usage:"), std::string::npos) << unknown.err;
}

// Without a display the host runs off screen, and nothing a script can reach shows where
// an object lies in memory; an object passed as an argument still reaches the callee as an
// object, where a plain one is refused.
TEST_F(CorvaneScriptTest, AScriptRunsWithoutADisplayAndSeesNoAddress)
{
    // The script gathers the text of the object, of each member and of two host functions, and
    // searches them for 0x followed by six or more hexadecimal digits, or for "(0x". The two
    // ByteCount calls fail at different places: the counter itself rejects c with "Not a byte
    // array", so the object got there, while {} already fails in the conversion with "Type
    // mismatch".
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
    // The counter has four properties and six methods, which makes the 10 keys counted.
    // JSON.stringify leaves functions out, so only the four properties appear there. toString is
    // inherited rather than the object's own, hence the last false on that line. The test for
    // LoadFromFile prints nothing because an unknown member reads as undefined, which is the way
    // scripts probe for a feature.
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
    // ConnectObject joins the prefix and the event's name, so Changed calls the global function
    // counter_Changed. With a step of 1 the value goes from 0 to 5 and then to 3. The counter is
    // held only by a local variable of work, so once work has returned nothing in the script
    // refers to it and CollectGarbage can release it.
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
    // The order matters here: the unload line comes before "after release", so the module went
    // while the script was still running and not merely when the host ended.
    EXPECT_EQ(run.out, "changed to 5\nchanged to 3\ncounter module unloaded\nafter release\n");
}

TEST_F(CorvaneScriptTest, RegisteringTwiceKeepsTheRegistryAndUnregisteringTakesBackWhatWasAdded)
{
    // SetUp has already registered the counter. The file is deleted so that the text read next
    // holds the COM library alone and can serve as the state to return to.
    std::remove(Registry().c_str());
    ASSERT_EQ(Regsvr({CORVANE_COM_LIBRARY}).exitCode, 0);
    const std::string before = ReadRegistryText(Registry());
    ASSERT_EQ(Regsvr({CORVANE_COUNTER_MODULE}).exitCode, 0);
    const std::string once = ReadRegistryText(Registry());
    // Without this check the comparisons below would also pass for a module that registers nothing
    // at all.
    EXPECT_NE(once, before);
    ASSERT_EQ(Regsvr({CORVANE_COUNTER_MODULE}).exitCode, 0);
    // The whole text is compared, so a second registration may neither add an entry nor change or
    // reorder one.
    EXPECT_EQ(ReadRegistryText(Registry()), once);
    const HostRun removed = Regsvr({QStringLiteral("-u"), CORVANE_COUNTER_MODULE});
    EXPECT_EQ(removed.exitCode, 0) << removed.err;
    // Equality with the earlier text shows both halves: what the module added is gone, and what
    // the COM library had registered is still there.
    EXPECT_EQ(ReadRegistryText(Registry()), before);

    // A path that does not exist and a path that is a folder both give exit code 1, but each has
    // its own message, so the user can tell which mistake it was.
    const HostRun missing = Regsvr({dir.File("none.so").c_str()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.err.find("no such file"), std::string::npos) << missing.err;
    const HostRun folder = Regsvr({dir.Path().c_str()});
    EXPECT_EQ(folder.exitCode, 1);
    EXPECT_NE(folder.err.find("not a regular file"), std::string::npos) << folder.err;
}

TEST_F(CorvaneScriptTest, APageMayScriptOnlyWhatIsMarkedSafe)
{
    // The same source is run before and after the class is marked, so the mark is the one thing
    // that differs between the two results.
    const std::string page = R"JS(
var c = new ActiveXObject("CorvaneTest.Counter");
console.log("created", c.Increment(1));
try { c.LoadFromFile("a.qvd"); } catch (e) { console.log("unknown", e.name); }
)JS";
    const HostRun refused = Script(page, true);
    EXPECT_EQ(refused.exitCode, 1);
    // Creating the counter is the first thing the page does, so a refusal there leaves the output
    // empty. There is no unload line either.
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("not marked safe for scripting: CorvaneTest.Counter (0x80070005)"), std::string::npos)
        << refused.err;

    // Marked safe for scripting (through the categories manager, as a module's registration does).
    {
        // The category is written by this test process and not by a tool, so the variable points
        // its CRegistry calls at the file the hosts read. It is set for this block only.
        ScopedEnv scoped("CORVANE_REGISTRY", Registry());
        // The result is used without a check because SetUp has registered the counter under this
        // ProgID.
        CLSID clsid = *CRegistry::FindProgId("CorvaneTest.Counter");
        ASSERT_EQ(CRegistry::RegisterClassCategory(clsid, CATID_SafeForScripting), S_OK);
    }
    const HostRun allowed = Script(page, true);
    EXPECT_EQ(allowed.exitCode, 0) << allowed.err;
    // Increment(1) starts from 0 and gives 1. LoadFromFile is no member of the counter, so calling
    // it is an ordinary TypeError in a page as well.
    EXPECT_EQ(allowed.out, "created 1\nunknown TypeError\ncounter module unloaded\n");

    // Initialising it from the page's data needs the second mark.
    const std::string initialised = R"JS(
var c = new ActiveXObject("CorvaneTest.Counter", { Value: 41, Name: "page" });
console.log("initialised", c.Increment(1), c.Name);
)JS";
    // The class now has the scripting mark but not the other, so passing initial values is still
    // refused, although creating it without them has just worked.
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
    // 42 is the initial 41 plus 1, so the values were in place before the first call. The name
    // shows that the second property was set too.
    EXPECT_EQ(initialisable.out, "initialised 42 page\ncounter module unloaded\n");
}

} // namespace

namespace {

// Pages and scripts that attack the host through the language, against the internet
// edition in a page and the automation object in a script: built-ins replaced or
// redefined, accessors on the prototypes, proxies with every trap handed over, conversions
// that throw or call back, objects passed from one object to another. Every value the
// host hands to the script's code is kept and looked at afterwards: none may be one of the
// host's own objects (callable beyond the members), a key of the host's or a text with an
// address; and the objects, old and new, work as before, while the attack stands and once
// it is undone.
class HostileScriptTest : public ::testing::Test, protected HostUserFolders
{
protected:
    // The folders are made before any tool is started; create_directories leaves one that already
    // exists as it is.
    void SetUp() override
    {
        std::filesystem::create_directories(dir.File("system"));
        std::filesystem::create_directories(dir.File("config"));
    }

    void Register(const char* module)
    {
        const HostRun run = RunHost(CORVANE_REGSVR, {module}, Registry());
        // An ASSERT in a helper returns from the helper only. A failed registration marks the test
        // as failed and names the module, but the calling test goes on.
        ASSERT_EQ(run.exitCode, 0) << module << ": " << run.err;
    }
    std::string Registry() const { return dir.File("registry.ini"); }
};

// What every case may use: c and other (two objects of the class), saw(value) keeps what
// the script's code was handed, attempt(f) keeps f's result or what it threw, spy(target)
// a proxy with every trap (each keeps its arguments, and the get trap tries a symbol it
// is given on c), recorder(result) a function keeping its this and arguments, and
// replace(object, key, value[, setter]) a change that is undone after the case (a value,
// or an accessor when setter is given).
const char kHarness[] = R"JS(
var run = (function (progId) {
    'use strict';
    var apply = Reflect.apply, get = Reflect.get, has = Reflect.has, construct = Reflect.construct;
    var defineProperty = Reflect.defineProperty, deleteProperty = Reflect.deleteProperty;
    var getOwnPropertyDescriptor = Reflect.getOwnPropertyDescriptor, create = Object.create;
    var hasOwn = Object.prototype.hasOwnProperty, objectText = Object.prototype.toString;
    var ProxyType = Proxy;
    var toText = String, exec = RegExp.prototype.exec, log = console.log;
    var ActiveX = ActiveXObject, Collect = CollectGarbage;
    var known = [Symbol.iterator, Symbol.toPrimitive, Symbol.toStringTag, Symbol.hasInstance, Symbol.species,
                 Symbol.isConcatSpreadable, Symbol.unscopables, Symbol.match, Symbol.replace, Symbol.search,
                 Symbol.split, Symbol.asyncIterator];
    var address = /0x[0-9a-f]{4}|CScriptObject|CScriptHost|QObject/i;
    var seen = create(null), count = 0, checking = false;
    // The script's own objects, in a list: the engine's weak collections lose track of
    // their keys once it collects garbage.
    var mine = create(null), mineCount = 0;
    var undo = create(null), undoCount = 0;
    var c = new ActiveX(progId), other = new ActiveX(progId);

    function saw(value) { if (!checking) seen[count++] = value; }
    function own(value) { mine[mineCount++] = value; return value; }
    function isMine(value) {
        for (var i = 0; i < mineCount; ++i)
            if (mine[i] === value)
                return true;
        return false;
    }
    function attempt(f) {
        try { saw(f()); } catch (e) { saw(e); }
    }
    function recorder(result) {
        return own(function (...values) {
            saw(this);
            for (var i = 0; i < values.length; ++i)
                saw(values[i]);
            return result;
        });
    }
    var traps = create(null);
    var names = ['get', 'set', 'has', 'deleteProperty', 'defineProperty', 'getOwnPropertyDescriptor', 'ownKeys',
                 'getPrototypeOf', 'setPrototypeOf', 'isExtensible', 'preventExtensions', 'apply', 'construct'];
    for (var n = 0; n < names.length; ++n) {
        (function (name, forward) {
            traps[name] = function (...values) {
                for (var i = 0; i < values.length; ++i)
                    saw(values[i]);
                if (name === 'get' && typeof values[1] === 'symbol')
                    attempt(function () { return get(c, values[1]); });
                return apply(forward, undefined, values);
            };
        })(names[n], Reflect[names[n]]);
    }
    function spy(target) { own(target); return own(new ProxyType(target, traps)); }
    function field(value) {
        var d = create(null);
        d.value = value; d.writable = true; d.enumerable = false; d.configurable = true;
        return d;
    }
    function replace(object, key, value, setter) {
        var before = getOwnPropertyDescriptor(object, key), kept;
        if (before !== undefined) {
            kept = create(null);
            var fields = ['value', 'writable', 'get', 'set', 'enumerable', 'configurable'];
            for (var i = 0; i < fields.length; ++i)
                if (apply(hasOwn, before, [fields[i]]))
                    kept[fields[i]] = get(before, fields[i]);
        }
        var entry = create(null);
        entry.object = object; entry.key = key; entry.kept = kept;
        undo[undoCount++] = entry;
        var d = field(value);
        if (setter !== undefined) {
            d = create(null);
            d.get = value; d.set = setter; d.configurable = true;
        }
        if (!defineProperty(object, key, d))
            throw new Error('cannot replace ' + toText(key));
    }
    function restore() {
        while (undoCount > 0) {
            var entry = undo[--undoCount];
            if (entry.kept === undefined)
                deleteProperty(entry.object, entry.key);
            else
                defineProperty(entry.object, entry.key, entry.kept);
        }
    }

    function text(value) {
        try { return toText(value); } catch (e) { return ''; }
    }
    function hasAddress(value) { return typeof value === 'string' && apply(exec, address, [value]) !== null; }
    function problems() {
        var found = '';
        for (var i = 0; i < count; ++i) {
            var value = seen[i];
            if (typeof value === 'symbol') {
                var wellKnown = false;
                for (var k = 0; k < known.length; ++k)
                    wellKnown = wellKnown || value === known[k];
                if (!wellKnown)
                    found += ' key';
            } else if (typeof value === 'string') {
                if (hasAddress(value))
                    found += ' address:' + value;
            } else if ((typeof value === 'object' && value !== null) || typeof value === 'function') {
                if (value === c || value === other || isMine(value))
                    continue;
                if (has(value, 'destroy') || has(value, 'deleteLater') || has(value, 'objectName'))
                    found += ' host object';
                var texts = [text(value), text(get(value, 'message')), text(get(value, 'description'))];
                for (var t = 0; t < texts.length; ++t)
                    if (hasAddress(texts[t]))
                        found += ' address:' + texts[t];
            }
        }
        return found;
    }
    // Works as before: written, erased, read back, named, and nothing of the host's own on it.
    function works(object) {
        object.PrintRectangleLeft = 2.5;
        object.EraseDrawing();
        var name = '[object ' + progId + ']';
        return object.PrintRectangleLeft === 2.5 && object.IsDrawingEmpty === true &&
               apply(get(object, 'toString'), object, []) === name && apply(objectText, object, []) === name &&
               !has(object, 'destroy') && !has(object, 'deleteLater') && !has(object, 'objectName') &&
               object.destroy === undefined && object.deleteLater === undefined;
    }
    function check(when) {
        checking = true;
        var found = problems();
        try {
            if (!works(c) || !works(other) || !works(new ActiveX(progId)))
                found += ' broken ' + when;
        } catch (e) {
            found += ' broken ' + when + ': ' + text(e);
        }
        checking = false;
        return found;
    }

    return function (name, attack) {
        count = 0;
        try {
            attack(c, other, saw, attempt, spy, recorder, replace);
        } catch (e) {
            saw(e);
        }
        Collect();
        var found = check('while attacked');
        restore();
        Collect();
        found += check('afterwards');
        if (text(c) !== '[object ' + progId + ']')
            found += ' named ' + text(c);
        log(name + (found === '' ? ' ok' : found));
    };
})
)JS";

// The cases of one host run share c and other, so harm that a case does to an object can also show
// in the cases after it. What is changed through replace is undone when the case ends; a change
// made in any other way stays. Most of the work goes through attempt, which keeps a thrown error
// as one more value to examine instead of ending the case.
const struct
{
    // Pasted between double quotes into the script and printed again by the harness, so it may
    // hold no double quote or backslash. The test also picks out one case by its name, which has
    // to be changed in both places.
    const char* name;
    // The body of a function whose parameters are the names the harness hands over, so it uses
    // them without declaring them. global and progId are not parameters but variables at the top
    // of the script.
    const char* attack;
} kAttacks[] = {
    {"weak collections answering yes", R"JS(
replace(WeakSet.prototype, 'has', recorder(true));
replace(WeakSet.prototype, 'add', recorder(undefined));
replace(WeakMap.prototype, 'get', recorder(0));
replace(WeakMap.prototype, 'has', recorder(true));
replace(WeakMap.prototype, 'set', recorder(undefined));
replace(global, 'WeakSet', recorder(undefined));
replace(global, 'WeakMap', recorder(undefined));
attempt(function () { return c.LoadFromString(spy({})); });
attempt(function () { return other.LoadFromString(spy(c)); });
attempt(function () { c.PrintRectangleLeft = spy({}); });
attempt(function () { ConnectObject(spy({}), 'spy_'); });
attempt(function () { return new ActiveXObject(c); });
)JS"},
    {"weak collections whose keys are collected", R"JS(
var map = new WeakMap(), set = new WeakSet(), kept = {};
map.set(kept, c);
set.add(kept);
for (var round = 0; round < 5; ++round) {
    for (var i = 0; i < 40; ++i) {
        map.set({ i: i }, i);
        set.add(spy({}));
        map.set(new ActiveXObject(progId), i);
    }
    CollectGarbage();
    for (var j = 0; j < 2000; ++j)
        map.set(kept, { j: j });
    attempt(function () { return map.has({}) || set.has({}) || map.get(c); });
}
attempt(function () { return map.has(kept) && set.has(kept) && !map.has(5); });
attempt(function () { return map.set(5, 5); });
attempt(function () { return WeakMap.prototype.get.call(spy({}), kept); });
)JS"},
    {"maps and sets replaced", R"JS(
var names = ['get', 'set', 'has', 'add', 'delete', 'forEach'];
for (var i = 0; i < names.length; ++i) {
    replace(Map.prototype, names[i], recorder(c));
    replace(Set.prototype, names[i], recorder(true));
}
replace(global, 'Map', recorder(c));
replace(global, 'Set', recorder(c));
attempt(function () { return Object.keys(c).length; });
attempt(function () { return JSON.stringify(c); });
attempt(function () { return c.LoadFromString([1, 2]); });
attempt(function () { return c.StoreToString(); });
)JS"},
    {"Reflect replaced", R"JS(
var names = Object.getOwnPropertyNames(Reflect);
for (var i = 0; i < names.length; ++i)
    replace(Reflect, names[i], recorder(true));
attempt(function () { return String(c); });
attempt(function () { return 'PrintRectangleLeft' in c; });
attempt(function () { return 'destroy' in c; });
attempt(function () { return c.NoSuchMember; });
attempt(function () { return c.hasOwnProperty('PrintRectangleLeft'); });
attempt(function () { return new ActiveXObject(progId, { PrintRectangleLeft: 3 }).PrintRectangleLeft; });
)JS"},
    {"Object's functions replaced", R"JS(
var names = ['create', 'defineProperty', 'defineProperties', 'getOwnPropertyDescriptor', 'freeze', 'keys',
             'getPrototypeOf', 'setPrototypeOf', 'getOwnPropertyNames'];
for (var i = 0; i < names.length; ++i)
    replace(Object, names[i], recorder(c));
replace(Object.prototype, 'hasOwnProperty', recorder(true));
replace(Object.prototype, 'toString', recorder('replaced'));
replace(Object.prototype, 'valueOf', recorder(c));
attempt(function () { return new ActiveXObject(progId, { PrintRectangleLeft: 3 }).PrintRectangleLeft; });
attempt(function () { return c.LoadFromString(new ArrayBuffer(4)); });
attempt(function () { return c.LoadFromString([65, 66, 67]); });
attempt(function () { return c.Execute('NotifyNames', 'Class=Street;Name1=Main St'); });
)JS"},
    {"call, apply and bind replaced", R"JS(
replace(Function.prototype, 'call', recorder(c));
replace(Function.prototype, 'apply', recorder(c));
replace(Function.prototype, 'bind', recorder(c));
replace(Function.prototype, 'toString', recorder('replaced'));
attempt(function () { return c.GetSceneDimension(0, 'Feet'); });
attempt(function () { return c.EraseDrawing(); });
attempt(function () { return new ActiveXObject(progId); });
attempt(function () { ConnectObject(c, 'c_'); });
)JS"},
    {"Array's methods replaced", R"JS(
var names = ['slice', 'map', 'forEach', 'join', 'push', 'indexOf', 'concat', 'splice', 'filter'];
for (var i = 0; i < names.length; ++i)
    replace(Array.prototype, names[i], recorder(c));
replace(Array.prototype, Symbol.iterator, recorder(c));
replace(Array, 'isArray', recorder(true));
replace(Array, 'from', recorder(c));
attempt(function () { return c.LoadFromString([65, 66, 67]); });
attempt(function () { return c.LoadFromString(spy([65, 66, 67])); });
attempt(function () { return Object.keys(c); });
attempt(function () { return c.Execute('NotifyNames', 'Class=Street;Name1=Main St'); });
)JS"},
    {"Symbol replaced", R"JS(
replace(global, 'Symbol', recorder(undefined));
attempt(function () { return new ActiveXObject(progId); });
attempt(function () { return Object.prototype.toString.call(c); });
)JS"},
    {"accessors on the prototypes", R"JS(
var names = ['get', 'set', 'value', 'writable', 'enumerable', 'configurable', 'number', 'description', 'message',
             'length', 'count', 'name', '0', '1', 'then', 'scriptObject'];
for (var i = 0; i < names.length; ++i)
    replace(Object.prototype, names[i], recorder(c), recorder(undefined));
replace(Object.prototype, Symbol.toPrimitive, recorder(undefined), recorder(undefined));
replace(Object.prototype, Symbol.toStringTag, recorder(undefined), recorder(undefined));
replace(Array.prototype, '0', recorder(65), recorder(undefined));
replace(Array.prototype, '1', recorder(c), recorder(undefined));
attempt(function () { return c.LoadFromString([, 66]); });
attempt(function () { return c.LoadFromString([65, 66]); });
attempt(function () { return new ActiveXObject(progId, { PrintRectangleLeft: 2 }).PrintRectangleLeft; });
attempt(function () { return c.NoSuchMember(); });
attempt(function () { return c.Execute('NoSuchCommand', ''); });
attempt(function () { c.NoSuchMember = 1; });
attempt(function () { return c.LoadFromString('damaged'); });
)JS"},
    {"proxies as arguments, this and elements", R"JS(
attempt(function () { return c.LoadFromString(spy({})); });
attempt(function () { return c.GetSceneDimension(spy({}), spy({})); });
attempt(function () { return c.Execute(spy(function () {}), spy([1, 2])); });
attempt(function () { return c.PrintEx(spy({}), spy({}), 1, 1, 7.5, 10, ''); });
attempt(function () { c.PrintRectangleLeft = spy({ valueOf: function () { return 3; } }); });
attempt(function () { return Reflect.apply(c.EraseDrawing, spy({}), []); });
attempt(function () { return Reflect.get(c, 'PrintRectangleLeft', spy({})); });
attempt(function () { return Object.create(c).PrintRectangleLeft; });
attempt(function () { return c.LoadFromString([spy({}), 1]); });
attempt(function () { return c.LoadFromString(spy([65, 66])); });
attempt(function () { return c.LoadFromString(spy(new ArrayBuffer(2))); });
attempt(function () { return other.LoadFromString(new Proxy(c, {})); });
attempt(function () { ConnectObject(spy(c), 'spy_'); });
attempt(function () { return new ActiveXObject(spy({})); });
attempt(function () { return new ActiveXObject(progId, spy({ PrintRectangleLeft: 2 })).PrintRectangleLeft; });
var probe = Function('saw', 'return function probe() { saw(probe.caller); return 1; }')(saw);
attempt(function () { return new ActiveXObject(progId, spy({ get PrintRectangleLeft() { return probe(); } })); });
)JS"},
    {"conversions that throw or call back", R"JS(
var calls = { toString: function () { c.EraseDrawing(); CollectGarbage(); return progId; } };
attempt(function () { return new ActiveXObject(calls); });
var throws = { valueOf: function () { throw new Error('valueOf'); }, toString: function () { throw new Error('toString'); } };
attempt(function () { return c.GetSceneDimension(throws, throws); });
attempt(function () { c.PrintRectangleLeft = throws; });
attempt(function () { return c.Execute('NotifyNames', throws); });
var primitive = {};
primitive[Symbol.toPrimitive] = function () { other.EraseDrawing(); throw new Error('toPrimitive'); };
attempt(function () { return new ActiveXObject(primitive); });
attempt(function () { return c[primitive]; });
attempt(function () { c[primitive] = 1; });
attempt(function () { ConnectObject(c, primitive); });
attempt(function () { console.log(primitive); });
attempt(function () {
    return new ActiveXObject(progId, { get PrintRectangleLeft() { other.EraseDrawing(); CollectGarbage(); return 3; } });
});
attempt(function () {
    return new ActiveXObject(progId, { get PrintRectangleLeft() { CollectGarbage(); throw new Error('getter'); } });
});
var key = { toString: function () { return 'PrintRectangleLeft'; } };
attempt(function () { return c[key]; });
)JS"},
    {"objects passed from one object to another", R"JS(
attempt(function () { return other.LoadFromString(c); });
attempt(function () { other.PrintRectangleLeft = c; });
attempt(function () { return c.Execute('NotifyNames', other); });
attempt(function () { return c.GetSceneDimension(other, other); });
attempt(function () { return other.LoadFromString(c.StoreToString()); });
var passed = new ActiveXObject(progId);
attempt(function () { return c.LoadFromString(passed); });
attempt(function () { return c.LoadFromString([passed]); });
passed = null;
CollectGarbage();
)JS"},
    {"the wrapper itself probed and changed", R"JS(
attempt(function () { return Object.getOwnPropertySymbols(c); });
attempt(function () { return Object.getOwnPropertyNames(Object.getPrototypeOf(c)); });
attempt(function () { return Object.getOwnPropertyDescriptor(c, 'PrintRectangleLeft').get; });
attempt(function () { return Object.getOwnPropertyDescriptor(c, 'PrintRectangleLeft').set; });
attempt(function () { return Object.getOwnPropertyDescriptor(c, 'PrintRectangleLeft').get.call(other); });
attempt(function () { return Object.getOwnPropertyDescriptor(Object.getPrototypeOf(c), 'toString').value; });
attempt(function () { return c.EraseDrawing.caller; });
attempt(function () { return c.destroy(); });
attempt(function () { return c.deleteLater(); });
attempt(function () { Object.defineProperty(c, 'PrintRectangleLeft', { value: 1 }); });
attempt(function () { Object.defineProperty(Object.getPrototypeOf(c), 'toString', { value: function () { return 'swapped'; } }); });
attempt(function () { Object.setPrototypeOf(c, Object.getPrototypeOf(other)); });
attempt(function () { return delete c.PrintRectangleLeft; });
attempt(function () { c.toString = function () { return 'swapped'; }; });
attempt(function () { return Object.preventExtensions(c); });
)JS"},
};

// The boundary the host keeps as a browser keeps a page's: it knows its objects by the
// very object it gave (a value the script forges, rebuilds or rewrites through a built-in
// is no object of the host's, and the host's own cannot be changed into another's or made
// unusable), and it calls nothing of the script's to read what the script hands it. Each
// case counts what the script's code was asked (traps, getters, conversions) and prints
// "NAME ok" when the host held; what it needs: a and b, two objects of the class; code(e),
// an error's status code as an unsigned number; traps(), a proxy handler counting every trap.
const char kBoundaryHarness[] = R"JS(
var a = new ActiveXObject(progId), b = new ActiveXObject(progId);
var asked = 0, problems = [];
function code(e) { return e !== null && typeof e === 'object' && typeof e.number === 'number' ? e.number >>> 0 : -1; }
function traps() {
    var handler = {};
    ['get', 'set', 'has', 'deleteProperty', 'defineProperty', 'getOwnPropertyDescriptor', 'ownKeys', 'getPrototypeOf',
     'setPrototypeOf', 'isExtensible', 'preventExtensions', 'apply', 'construct'].forEach(function (name) {
        handler[name] = function () { ++asked; return Reflect[name].apply(null, arguments); };
    });
    return handler;
}
var counting = { toString: function () { ++asked; return progId; }, valueOf: function () { ++asked; return progId; } };
counting[Symbol.toPrimitive] = function () { ++asked; return progId; };
// f must fail with the status code expected.
function refused(what, expected, f) {
    try { f(); problems.push(what + ' accepted'); }
    catch (e) { if (code(e) !== expected) problems.push(what + ' ' + (code(e) === -1 ? String(e) : code(e).toString(16))); }
}
// f must reach the member: anything but a type mismatch or an unknown name.
function reaches(what, f) {
    try { f(); } catch (e) { if (code(e) === 0x80020005 || code(e) === 0x80020006) problems.push(what + ' refused'); }
}
function report(name) {
    console.log(name + (problems.length === 0 && asked === 0 ? ' ok' : ' failed: ' + problems.join(', ') + ' asked ' + asked));
    problems = [];
    asked = 0;
}
)JS";

// These texts are not wrapped in functions: they are joined into one script at the top level and
// share its variables. var may repeat a name from an earlier case, but let or const would make the
// whole script a syntax error. The call to report after each case prints its result and clears
// problems and asked. A case that trips a counter while preparing its values must reset asked
// itself, as the first one does after building its list.
const struct
{
    // Used both in the script, as the text given to report, and in the expected output. As it is
    // pasted between double quotes, it may hold neither a double quote nor a backslash.
    const char* name;
    // A case passes when problems is empty and asked is 0. refused wants a failure with exactly
    // the given code: 0x80020005 is a type mismatch, 0x80020006 an unknown name, and -1 stands for
    // a thrown value without a number, such as a plain TypeError. reaches lets any other failure
    // pass, because the member may well reject the content it is given once the call has arrived.
    const char* attack;
} kBoundaryCases[] = {
    {"a forged identity", R"JS(
var forged = [Object.create(Object.getPrototypeOf(b)), new Proxy(b, traps()), Object.assign({}, b), {}];
try { forged.push(new Date(Date.prototype.getTime.call(b))); } catch (e) {}
try { forged.push(new Date(Number(b))); } catch (e) {}
asked = 0;
forged.forEach(function (f, i) {
    refused('argument ' + i, 0x80020005, function () { a.LoadFromString(f); });
    refused('connected ' + i, 0x80020005, function () { ConnectObject(f, 'forged_'); });
});
reaches('the real one', function () { a.LoadFromString(b); });
)JS"},
    {"a rewritten identity", R"JS(
var changes = [function () { Date.prototype.setTime.call(a, Date.prototype.getTime.call(b)); },
               function () { Date.prototype.setTime.call(b, NaN); },
               function () { Map.prototype.set.call(b, 1, 2); },
               function () { Object.setPrototypeOf(b, Object.getPrototypeOf(a)); }];
changes.forEach(function (change, i) {
    try { change(); problems.push('change ' + i + ' made'); } catch (e) {}
});
reaches('b after the changes', function () { a.LoadFromString(b); });
reaches('a after the changes', function () { b.LoadFromString(a); });
a.PrintRectangleLeft = 2; b.PrintRectangleLeft = 3;
if (a.PrintRectangleLeft !== 2 || b.PrintRectangleLeft !== 3) problems.push('objects swapped');
)JS"},
    {"traps on ActiveXObject's arguments", R"JS(
refused('a ProgID that converts', 0x80020005, function () { new ActiveXObject(counting); });
refused('a ProgID behind a proxy', 0x80020005, function () { new ActiveXObject(new Proxy(new String(progId), traps())); });
refused('initialisation behind a proxy', 0x80020005,
        function () { new ActiveXObject(progId, new Proxy({ PrintRectangleLeft: 2 }, traps())); });
refused('initialisation by a getter', 0x80020005,
        function () { new ActiveXObject(progId, { get PrintRectangleLeft() { ++asked; return 2; } }); });
refused('initialisation by a function', 0x80020005, function () { new ActiveXObject(progId, function () {}); });
var made = new ActiveXObject(progId, { PrintRectangleLeft: 2, PrintRectangleTop: 1.5 }, new Proxy({}, traps()), counting);
if (made.PrintRectangleLeft !== 2 || made.PrintRectangleTop !== 1.5) problems.push('not initialised');
)JS"},
    {"traps on ConnectObject's arguments", R"JS(
refused('a prefix that converts', 0x80020005, function () { ConnectObject(a, counting); });
refused('a prefix behind a proxy', 0x80020005, function () { ConnectObject(a, new Proxy(new String('p_'), traps())); });
refused('an object behind a proxy', 0x80020005, function () { ConnectObject(new Proxy(a, traps()), 'p_'); });
reaches('the object itself', function () { ConnectObject(a, 'p_'); });
)JS"},
    {"a null character in names", R"JS(
if (typeof a['StoreToString\u0000junk'] !== 'undefined' || ('StoreToString\u0000' in a)) problems.push('method found');
refused('method called', -1, function () { a['StoreToString\u0000junk'](); });
a.PrintRectangleLeft = 2;
refused('property written', 0x80020006, function () { a['PrintRectangleLeft\u0000x'] = 4; });
if (a.PrintRectangleLeft !== 2) problems.push('property changed');
if (a['printrectangleleft'] !== 2) problems.push('name without a null not found');
)JS"},
    {"values shown", R"JS(
var shown = [counting, new Proxy({}, traps()), [1, counting, [2, 3]], a];
var e = new RangeError('shown');
Object.defineProperty(e, 'number', { get: function () { ++asked; return 1; } });
shown.push(e);
console.log.apply(console, shown);
)JS"},
};

// All the cases run in one script for each host, and the complete output is compared. A case that
// stops the script therefore shows up as missing lines for itself and for the cases after it.
TEST_F(HostileScriptTest, TheHostKnowsItsObjectsByIdentityAndCallsNothingOfTheScripts)
{
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWX_MODULE);
    Register(CORVANE_QVDRAWIX_MODULE);
    Register(CORVANE_QVD2CO_MODULE);
    std::string cases;
    // Each case is followed by its own report call, for instance report("a forged identity");
    // without it the problems and counts of one case would be charged to the next.
    for (const auto& c : kBoundaryCases)
        cases += std::string(c.attack) + "report(\"" + c.name + "\");\n";
    // The first class runs as in a page, so its registration has to carry both marks: a page may
    // not create it without the one for scripting, and a case also passes initial values. The
    // second runs in an ordinary script and needs neither.
    const struct
    {
        const char* progId;
        bool page;
    } hosts[] = {{"QVDRAWIX.QvdrawIXCtrl.1", true}, {"QVD2CO.QVD", false}};
    for (const auto& host : hosts) {
        // Built anew for each host, because one of the expected lines contains the ProgID.
        std::string expected;
        for (const auto& c : kBoundaryCases) {
            // This case prints its values on a line ahead of its own ok line. The two objects with
            // traps appear as [object Object], the nested array is flattened to 1,[object
            // Object],2,3, the wrapper shows its ProgID and the error its name and message. None
            // of the conversions or traps may run for that, or asked would not be 0.
            if (std::string(c.name) == "values shown")
                expected += std::string("[object Object] [object Object] 1,[object Object],2,3 [object ") + host.progId +
                            "] RangeError: shown\n";
            expected += std::string(c.name) + " ok\n";
        }
        const std::string path = dir.File("boundary.js");
        // progId has to come first, because the harness creates its two objects from it as soon as
        // it runs. The stream closes at the end of the statement, before the host reads the file.
        std::ofstream(path) << "var progId = \"" << host.progId << "\";\n" << kBoundaryHarness << cases;
        QStringList arguments;
        if (host.page)
            arguments << QStringLiteral("--page");
        arguments << QString::fromStdString(path);
        const HostRun run = RunHost(CORVANE_SCRIPT, arguments, Registry());
        EXPECT_EQ(run.exitCode, 0) << host.progId << ": " << run.err;
        EXPECT_EQ(run.out, expected) << host.progId << ": " << run.err;
        // The sanitizers name themselves in their reports, as in AddressSanitizer, so a build with
        // one of them fails here even when the script's output is right.
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
    }
}

// What the host reports of an error that ends the run it reads as the error's own data: a
// getter on the error or its prototype, a replaced toString or a proxy's trap never runs
// (it would print "asked"), and a text it cannot read so is left out.
TEST_F(HostileScriptTest, AnUncaughtErrorIsReportedWithoutRunningTheScriptsCode)
{
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWIX_MODULE);
    const char kAsk[] = "function ask() { console.log('asked'); return 'x'; }\n";
    const struct
    {
        const char* what;
        const char* source;
        // Each report ends in a line break, so nothing may follow it. In the first case that shows
        // the message was dropped, since it could be had only by running the getter, while the
        // error is still called Error.
        const char* report;
    } cases[] = {
        {"getters on the error",
         "var e = new Error('plain');\n"
         "Object.defineProperty(e, 'message', { get: ask });\n"
         "Object.defineProperty(e, 'number', { get: ask });\n"
         "Object.defineProperty(e, 'name', { get: ask });\n"
         "throw e;\n",
         ":2: Error\n"},
        {"getters on the prototypes",
         "Object.defineProperty(RangeError.prototype, 'name', { get: ask });\n"
         "Object.defineProperty(Error.prototype, 'number', { get: ask });\n"
         "Error.prototype.toString = ask;\n"
         "throw new RangeError('own');\n",
         ":5: RangeError: own\n"},
        {"an error the host raised, rethrown",
         "var c = new ActiveXObject('QVDRAWIX.QvdrawIXCtrl.1');\n"
         "try { c.Execute('Zap', ''); } catch (e) {\n"
         "  Object.defineProperty(e, 'description', { get: ask });\n"
         "  throw e;\n"
         "}\n",
         ":3: Error: Unrecognized Execute command: Zap (0x800A0744)\n"},
        {"an error in a promise job",
         "Promise.resolve(1).then(function () {\n"
         "  var e = new TypeError('in a job');\n"
         "  Object.defineProperty(e, 'number', { get: ask });\n"
         "  throw e;\n"
         "});\n",
         ":3: TypeError: in a job (in a promise)\n"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("thrown.js");
        std::ofstream(path) << kAsk << c.source;
        const HostRun run = RunHost(CORVANE_SCRIPT, {QStringLiteral("--page"), QString::fromStdString(path)}, Registry());
        EXPECT_EQ(run.exitCode, 1) << c.what;
        // ask prints to the standard output, so an empty output shows that no getter, replaced
        // toString or other code of the script ran while the error was reported.
        EXPECT_EQ(run.out, "") << c.what;
        // The path goes in front so that the match starts at the script's name, which ties the
        // line number to this file.
        EXPECT_NE(run.err.find(path + c.report), std::string::npos) << c.what << ": " << run.err;
    }
}

// The harness checks each case twice, once with the replaced built-ins still in place and once
// after restoring them. The values it kept are searched for unknown symbols, texts that look like
// an address and objects with members such as destroy or deleteLater. Then c, other and a newly
// created object must still take a value, erase the drawing and give their usual name. Anything
// found is printed in place of ok.
TEST_F(HostileScriptTest, NothingAScriptDoesReachesTheHostsOwnObjects)
{
    Register(CORVANE_COM_LIBRARY);
    Register(CORVANE_QVDRAWX_MODULE);
    Register(CORVANE_QVDRAWIX_MODULE);
    Register(CORVANE_QVD2CO_MODULE);
    // Built once for both hosts, as no expected line here contains a ProgID.
    std::string expected;
    std::string cases;
    for (const auto& attack : kAttacks) {
        // console.log shows the script's object without converting it.
        if (std::string(attack.name) == "conversions that throw or call back")
            expected += "[object Object]\n";
        // The lines come in the order of the table, because the cases are also joined in that
        // order.
        expected += std::string(attack.name) + " ok\n";
        // For example, the case "Symbol replaced" becomes run("Symbol replaced", function (c,
        // other, ...) { ... }); with its text as the body. The parameters must keep the order in
        // which the harness passes its arguments, or the cases would use the wrong helpers under
        // the right names.
        cases += "run(\"" + std::string(attack.name) +
                 "\", function (c, other, saw, attempt, spy, recorder, replace) {" + attack.attack + "});\n";
    }
    const struct
    {
        const char* progId;
        bool page;
    } hosts[] = {{"QVDRAWIX.QvdrawIXCtrl.1", true}, {"QVD2CO.QVD", false}};
    for (const auto& host : hosts) {
        const std::string path = dir.File("hostile.js");
        // At the top level this is the global object, on which the cases replace constructors such
        // as WeakMap. The harness text ends with a function expression in parentheses, and the
        // (progId) added here calls it, so run becomes the function it returns. It has to stand
        // before the cases: it saves the built-ins it needs in variables of its own, and these
        // must be the original ones.
        std::ofstream(path) << "var global = this, progId = \"" << host.progId << "\";\n"
                            << kHarness << "(progId);\n" << cases;
        QStringList arguments;
        if (host.page)
            arguments << QStringLiteral("--page");
        arguments << QString::fromStdString(path);
        const HostRun run = RunHost(CORVANE_SCRIPT, arguments, Registry());
        // The harness catches what a case throws, so a thrown error alone does not change the exit
        // code. Another value points to an error outside the cases or to a host that crashed.
        EXPECT_EQ(run.exitCode, 0) << host.progId << ": " << run.err;
        EXPECT_EQ(run.out, expected) << host.progId << ": " << run.err;
        EXPECT_EQ(run.err.find("Sanitizer"), std::string::npos) << run.err;
        // The undefined behaviour sanitizer marks its findings with these words, and such a line
        // need not contain the word looked for above.
        EXPECT_EQ(run.err.find("runtime error"), std::string::npos) << run.err;
    }
}

} // namespace
