/*
 * Turns the program's arguments into a start-up command, file and printer names and container
 * details. ParseCommandLine walks them in order: an argument that an earlier switch waits for is
 * stored, and the others go to ParseParam as a switch or a plain parameter. m_nPending carries
 * that wait to the next argument. Order matters, since a plain parameter is read by the command
 * chosen so far and the names already filled. PrintMistake reads the finished result.
 */
#include "CCommandLineInfo.h"
#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

std::string Lower(std::string text)
{
    // The lambda takes unsigned char because tolower is undefined for negative values other than
    // EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// A '/' also starts every absolute path here: "/x" is a switch only while it names no
// existing file and holds no further '/'.
bool IsFlag(const std::string& argument)
{
    if (argument.size() < 2)
        return false;
    if (argument[0] == '-')
        return true;
    // "/home/a.qvd" is a path by its second slash; "/pt" goes on to the file test.
    if (argument[0] != '/' || argument.find('/', 1) != std::string::npos)
        return false;
    std::error_code error;
    // This form of exists does not throw; an error gives false, so the argument counts as a
    // switch.
    return !std::filesystem::exists(argument, error);
}

// A process number as the system gives them: decimal digits, above 0, within an int.
int ProcessNumber(const std::string& text)
{
    const auto digit = [](unsigned char c) { return std::isdigit(c) != 0; };
    // Nine digits at most keep stoi within a 32-bit int: 999999999 passes, while "-5" and any
    // ten-digit text give 0.
    if (text.empty() || text.size() > 9 || !std::all_of(text.begin(), text.end(), digit))
        return 0;
    return std::stoi(text);
}

} // namespace

void CCommandLineInfo::ParseCommandLine(const std::vector<std::string>& arguments)
{
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (m_nPending == Pending::ContainerProcess) {
            m_nContainerProcess = ProcessNumber(argument);
            m_nPending = Pending::Nothing;
            continue;
        }
        // Tested before IsFlag, so "/Item -x" stores "-x" as the item.
        if (m_nPending != Pending::Nothing) {
            (m_nPending == Pending::Item ? m_strEmbeddedItem : m_strContainerName) = argument;
            m_nPending = Pending::Nothing;
            continue;
        }
        const bool isFlag = IsFlag(argument);
        ParseParam(isFlag ? argument.substr(1) : argument, isFlag, i + 1 == arguments.size());
    }
}

void CCommandLineInfo::ParseParam(const std::string& param, bool isFlag, bool)
{
    if (isFlag) {
        const std::string flag = Lower(param);
        if (flag == "pt") {
            m_nShellCommand = FilePrintTo;
        } else if (flag == "p") {
            m_nShellCommand = FilePrint;
        } else if (flag == "unregister" || flag == "unregserver") {
            m_nShellCommand = AppUnregister;
        } else if (flag == "dde") {
            m_nShellCommand = FileDDE;
            m_bShowSplash = false;
        } else if (flag == "embedding") {
            m_bRunEmbedded = true;
            m_bShowSplash = false;
            m_nShellCommand = FileNothing;
        } else if (flag == "item") {
            m_nPending = Pending::Item;
        } else if (flag == "container") {
            m_nPending = Pending::Container;
        } else if (flag == "containerprocess") {
            m_nPending = Pending::ContainerProcess;
        } else if (flag == "automation") {
            m_bRunAutomated = true;
            m_bShowSplash = false;
            m_nShellCommand = FileNothing;
        }
        // An unknown switch is dropped and never taken for a file name.
        return;
    }
    // The file first; after /pt the printer, its driver and its port.
    if (m_strFileName.empty()) {
        // Slots fill in order, each known by being empty: "/pt a.qvd q d p" fills all four, and a
        // further argument is dropped. Before /pt is seen, a second parameter is dropped too.
        m_strFileName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty()) {
        m_strPrinterName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strDriverName.empty()) {
        m_strDriverName = param;
    } else if (m_nShellCommand == FilePrintTo && m_strPortName.empty()) {
        m_strPortName = param;
    }
    // Only the default command turns into FileOpen. "/p a.qvd" stays a print, and in "a.qvd /p"
    // the later switch replaces FileOpen.
    if (m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

std::string CCommandLineInfo::PrintMistake() const
{
    std::string missing;
    // The file is checked before the queue, so a bare /pt reports just the file.
    if (m_nShellCommand == FilePrint && m_strFileName.empty())
        missing = "/p names no drawing file";
    else if (m_nShellCommand == FilePrintTo && m_strFileName.empty())
        missing = "/pt names no drawing file";
    else if (m_nShellCommand == FilePrintTo && m_strPrinterName.empty())
        missing = "/pt names no print queue";
    if (missing.empty())
        return missing;
    return "corvane: " + missing + "\nusage: corvane /p FILE | corvane /pt FILE QUEUE [DRIVER [PORT]]\n";
}
