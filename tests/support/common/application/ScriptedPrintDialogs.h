#pragma once
// The print system's dialogs as a test answers them: each dialog sees the printer it
// would show (to read it or change it as a user would) and answers OK or Cancel; without
// an answer it cancels. Given to an environment of its own, the module's while it lives.
#include "tests/support/common/application/TestEnvironment.h"
#include "common/application/kPrintDialogServices.h"
#include <QPageLayout>
#include <functional>
#include <string>
#include <vector>

class ScriptedPrintDialogs : public kPrintDialogServices
{
public:
    ScriptedPrintDialogs();
    ~ScriptedPrintDialogs() override;
    ScriptedPrintDialogs(const ScriptedPrintDialogs&) = delete;
    ScriptedPrintDialogs& operator=(const ScriptedPrintDialogs&) = delete;

    bool Offers() const override { return true; }
    bool RunPageSetup(QPrinter& printer) override;
    bool RunPrintSetup(QPrinter& printer) override;
    bool RunPrint(QPrinter& printer) override;

    std::function<bool(QPrinter&)> pageSetup;
    std::function<bool(QPrinter&)> printSetup;
    std::function<bool(QPrinter&)> print;
    // The dialogs run, by name ("Page Setup", "Print Setup", "Print"), and the page
    // layout the last one was shown.
    std::vector<std::string> shown;
    QPageLayout shownLayout;
    // The environment it is given to, for the callers under test.
    kEnvironment& Environment() { return m_environment; }

private:
    bool Run(const char* name, const std::function<bool(QPrinter&)>& answer, QPrinter& printer);
    TestEnvironment m_environment;
};
