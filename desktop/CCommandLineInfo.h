#pragma once
// The program's command line as the shell gives it: switches start with '-' or '/' (a
// '/' argument that names an existing file, or holds a second '/', is a path) and are
// compared without case; the first other argument is a drawing to open, the three
// after /pt the printer, driver and port. A container's server start names the file of
// the embedded drawing after /Item and the container after /Container (the argument after
// each is taken as it stands), and the container's process after /ContainerProcess.
#include <string>
#include <vector>

class CCommandLineInfo
{
public:
    // What the start-up does with the command line.
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppUnregister, FileNothing };

    // The arguments after the program's name.
    void ParseCommandLine(const std::vector<std::string>& arguments);
    // One argument: a switch (without its '/' or '-') or a parameter.
    void ParseParam(const std::string& param, bool isFlag, bool isLast);
    // What a print of the command line lacks (/p without a file, /pt without a file or a
    // queue), said with the usage: lines for standard error; empty when nothing is
    // missing or no print was asked for.
    std::string PrintMistake() const;
    // The exit status of a command line that cannot run.
    static constexpr int kUsageExitCode = 2;

    // Started by a container's verb to edit its embedded drawing in a window.
    bool OpensEmbeddedItem() const { return m_bRunEmbedded && !m_strEmbeddedItem.empty(); }

    // Started by a container to embed a drawing, or by an automation client: no window.
    bool RunEmbedded() const { return m_bRunEmbedded; }
    bool RunAutomated() const { return m_bRunAutomated; }

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    std::string m_strPrinterName;
    std::string m_strDriverName;
    std::string m_strPortName;
    bool m_bRunEmbedded = false;
    bool m_bRunAutomated = false;
    // The container's storage file of the drawing to open for editing, and its name.
    std::string m_strEmbeddedItem;
    std::string m_strContainerName;
    // The container's process while it edits the item: its end means the container has
    // gone. 0 when not given, or not a process number.
    int m_nContainerProcess = 0;
    bool m_bShowSplash = true;

private:
    // What the next argument gives.
    enum class Pending { Nothing, Item, Container, ContainerProcess };
    Pending m_nPending = Pending::Nothing;
};
