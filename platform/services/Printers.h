#pragma once
// The printers the system knows. The program asks the print system; tests install a
// fake list, so no real printer is needed.
#include <string>
#include <vector>

class IPrinters
{
public:
    virtual ~IPrinters() = default;
    // The default printer's name; empty when there is none.
    virtual std::string DefaultPrinterName() const = 0;
    // Every printer's name, in the print system's order.
    virtual std::vector<std::string> PrinterNames() const = 0;
};

// The source in use; without one installed, the print system.
IPrinters& Printers();
// Installs a source (null restores the default); returns the previous one.
IPrinters* SetPrinters(IPrinters* printers);

// A printer list made by the test, installed while it lives.
class FakePrinters : public IPrinters
{
public:
    FakePrinters();
    ~FakePrinters() override;
    FakePrinters(const FakePrinters&) = delete;
    FakePrinters& operator=(const FakePrinters&) = delete;

    std::string DefaultPrinterName() const override { return defaultName; }
    std::vector<std::string> PrinterNames() const override { return names; }

    std::vector<std::string> names;
    std::string defaultName;

private:
    IPrinters* m_previous;
};
