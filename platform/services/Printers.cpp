/*
 * Supplies printer names from a replaceable source, by default Qt's print system, which is asked
 * afresh on each call.
 */
#include "Printers.h"
#include <QPrinterInfo>

namespace {

class SystemPrinters : public IPrinters
{
public:
    std::string DefaultPrinterName() const override
    {
        return QPrinterInfo::defaultPrinterName().toStdString();
    }
    std::vector<std::string> PrinterNames() const override
    {
        std::vector<std::string> names;
        for (const QString& name : QPrinterInfo::availablePrinterNames())
            names.push_back(name.toStdString());
        return names;
    }
};

SystemPrinters g_systemPrinters;
IPrinters* g_printers = nullptr;

} // namespace

IPrinters& Printers()
{
    return g_printers ? *g_printers : g_systemPrinters;
}

IPrinters* SetPrinters(IPrinters* printers)
{
    IPrinters* previous = g_printers;
    g_printers = printers;
    return previous;
}

// The name list is declared before m_previous and so already built when the fake is installed.
FakePrinters::FakePrinters() : m_previous(SetPrinters(this))
{
}

FakePrinters::~FakePrinters()
{
    // Runs before the members are destroyed; nested fakes must end in reverse order.
    SetPrinters(m_previous);
}
