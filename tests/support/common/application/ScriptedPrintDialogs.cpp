/*
 * The three dialogs share one path, Run, which notes the dialog's name and hands the caller's own
 * printer to the test's answer, so changes made there reach the caller.
 */
#include "ScriptedPrintDialogs.h"
#include <QPrinter>

ScriptedPrintDialogs::ScriptedPrintDialogs()
{
    m_environment.SetPrintDialogs(this);
}

ScriptedPrintDialogs::~ScriptedPrintDialogs() = default;

bool ScriptedPrintDialogs::Run(const char* name, const std::function<bool(QPrinter&)>& answer, QPrinter& printer)
{
    shown.push_back(name);
    // Copied before the answer runs, since the answer may change the layout.
    shownLayout = printer.pageLayout();
    return answer ? answer(printer) : false;
}

bool ScriptedPrintDialogs::RunPageSetup(QPrinter& printer)
{
    return Run("Page Setup", pageSetup, printer);
}

bool ScriptedPrintDialogs::RunPrintSetup(QPrinter& printer)
{
    return Run("Print Setup", printSetup, printer);
}

bool ScriptedPrintDialogs::RunPrint(QPrinter& printer)
{
    return Run("Print", print, printer);
}
