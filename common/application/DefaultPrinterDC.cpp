/*
 * Passes ownership along: the QPrinter moves into the context, which is released to the caller
 * only once it has opened.
 */
#include "DefaultPrinterDC.h"
#include "CQvDrawApp.h"
#include "platform/gdi/CPrinterDC.h"
#include <QPrinter>
#include <memory>

CDC* CreateDefaultPrinterDC(CQvDrawApp& app)
{
    std::unique_ptr<QPrinter> printer = app.CreateCurrentPrinter();
    if (!printer)
        return nullptr;
    auto dc = std::make_unique<CPrinterDC>();
    if (!dc->CreateFromPrinter(std::move(printer)))
        return nullptr;
    return dc.release();
}
