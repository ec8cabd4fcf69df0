/*
 * Checks how a list of program arguments is turned into a shell command, a file name, printer
 * fields and the details of an embedded item. Every case parses into a fresh CCommandLineInfo, so
 * nothing carries over from an earlier line, and then reads the outcome from its fields and
 * queries. PrintMistake is asked after parsing and judges the parsed line as a whole, with empty
 * text meaning there is nothing to refuse. No window or drawing file is needed, since only the
 * text of the arguments matters.
 */
#include "desktop/CCommandLineInfo.h"
#include <gtest/gtest.h>

namespace {

TEST(CCommandLineInfo, SwitchesAndFiles)
{
    struct Case {
        std::vector<std::string> arguments;
        CCommandLineInfo::ShellCommand command;
        std::string file;
        bool embedded, automated;
    };
    // A leading slash does not by itself make a switch: "/tmp/a b/scene.qvd" is a file to open,
    // while "/unknown" is passed over and the argument after it still becomes the file. Embedding
    // and automation turn the default FileNew into FileNothing, so no empty drawing is asked for.
    const Case cases[] = {
        {{}, CCommandLineInfo::FileNew, "", false, false},
        {{"scene.qvd"}, CCommandLineInfo::FileOpen, "scene.qvd", false, false},
        {{"/tmp/a b/scene.qvd"}, CCommandLineInfo::FileOpen, "/tmp/a b/scene.qvd", false, false},
        {{"/Embedding"}, CCommandLineInfo::FileNothing, "", true, false},
        {{"-embedding"}, CCommandLineInfo::FileNothing, "", true, false},
        {{"/AUTOMATION"}, CCommandLineInfo::FileNothing, "", false, true},
        {{"-p", "scene.qvd"}, CCommandLineInfo::FilePrint, "scene.qvd", false, false},
        {{"/dde"}, CCommandLineInfo::FileDDE, "", false, false},
        {{"-Unregister"}, CCommandLineInfo::AppUnregister, "", false, false},
        {{"/unknown", "scene.qvd"}, CCommandLineInfo::FileOpen, "scene.qvd", false, false},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the case without arguments needs a label of
        // its own.
        SCOPED_TRACE(c.arguments.empty() ? "(none)" : c.arguments.front());
        CCommandLineInfo info;
        info.ParseCommandLine(c.arguments);
        EXPECT_EQ(info.m_nShellCommand, c.command);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.RunEmbedded(), c.embedded);
        EXPECT_EQ(info.RunAutomated(), c.automated);
    }

    // The values after /pt are told apart by position alone: file, queue, driver, port.
    CCommandLineInfo printTo;
    printTo.ParseCommandLine({"/pt", "scene.qvd", "Office", "cups", "lp0"});
    EXPECT_EQ(printTo.m_nShellCommand, CCommandLineInfo::FilePrintTo);
    EXPECT_EQ(printTo.m_strFileName, "scene.qvd");
    EXPECT_EQ(printTo.m_strPrinterName, "Office");
    EXPECT_EQ(printTo.m_strDriverName, "cups");
    EXPECT_EQ(printTo.m_strPortName, "lp0");
}

// A print that lacks its file or queue is refused with what it lacks and the usage; a whole
// one, and a line that asks for no print, pass.
TEST(CCommandLineInfo, APrintLackingItsFileOrQueueIsAMistake)
{
    // A null text marks a line that must pass. With both file and queue absent, the file is the
    // one reported, and "-P" is still reported as "/p".
    const std::pair<std::vector<std::string>, const char*> cases[] = {
        {{"/p"}, "/p names no drawing file"},
        {{"-P"}, "/p names no drawing file"},
        {{"/pt"}, "/pt names no drawing file"},
        {{"/pt", "scene.qvd"}, "/pt names no print queue"},
        {{"/p", "scene.qvd"}, nullptr},
        {{"/pt", "scene.qvd", "Office"}, nullptr},
        {{}, nullptr},
        {{"scene.qvd"}, nullptr},
    };
    for (const auto& [arguments, missing] : cases) {
        SCOPED_TRACE(arguments.empty() ? "(none)" : arguments.back());
        CCommandLineInfo info;
        info.ParseCommandLine(arguments);
        // The null must be handled before the text below is built, because adding a null pointer
        // to a std::string is undefined.
        if (!missing) {
            EXPECT_EQ(info.PrintMistake(), "");
            continue;
        }
        EXPECT_EQ(info.PrintMistake(), std::string("corvane: ") + missing +
                                           "\nusage: corvane /p FILE | corvane /pt FILE QUEUE [DRIVER [PORT]]\n");
    }
}

TEST(CCommandLineInfo, AContainersOpenVerbNamesItsFileAndItself)
{
    CCommandLineInfo info;
    // The values are taken as they stand, even when they look like switches.
    info.ParseCommandLine({"-Embedding", "-Item", "/tmp/store/item 1.qvd", "/Container", "-p Report"});
    EXPECT_TRUE(info.RunEmbedded());
    EXPECT_TRUE(info.OpensEmbeddedItem());
    EXPECT_EQ(info.m_strEmbeddedItem, "/tmp/store/item 1.qvd");
    EXPECT_EQ(info.m_strContainerName, "-p Report");
    // The item is kept apart from m_strFileName, so it does not turn the command into FileOpen.
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileNothing);
    EXPECT_EQ(info.m_strFileName, "");

    // Without /Embedding a named item opens nothing; a file after /Embedding is no item.
    CCommandLineInfo alone;
    alone.ParseCommandLine({"-item", "/tmp/x.qvd"});
    EXPECT_FALSE(alone.OpensEmbeddedItem());
    CCommandLineInfo file;
    file.ParseCommandLine({"/Embedding", "scene.qvd"});
    EXPECT_FALSE(file.OpensEmbeddedItem());
    // A switch that ends the line has no value to take, which leaves the item unset.
    CCommandLineInfo dangling;
    dangling.ParseCommandLine({"-Embedding", "-Item"});
    EXPECT_FALSE(dangling.OpensEmbeddedItem());
}

TEST(CCommandLineInfo, TheContainersProcessIsANumberOrNothing)
{
    // Zero stands for no process. The whole text must be plain digits, so "12ab" does not become
    // 12 and "+7" is refused for its sign; 99999999999 is beyond a 32-bit int, whose largest value
    // is 2147483647.
    const std::pair<const char*, int> cases[] = {
        {"4242", 4242}, {"1", 1}, {"0", 0}, {"-5", 0}, {"12ab", 0}, {"", 0}, {"99999999999", 0}, {"+7", 0},
    };
    for (const auto& [text, process] : cases) {
        SCOPED_TRACE(text);
        CCommandLineInfo info;
        info.ParseCommandLine({"-Embedding", "-Item", "/tmp/x.qvd", "-ContainerProcess", text, "-Container", "Report"});
        EXPECT_EQ(info.m_nContainerProcess, process);
        // The number is taken whatever it holds: it is never the drawing to open.
        EXPECT_EQ(info.m_strFileName, "");
        // Reading the container's name shows that exactly one argument was consumed as the number,
        // even when it was empty or, like "-5", began with a dash.
        EXPECT_EQ(info.m_strContainerName, "Report");
    }
}

} // namespace
