/*
 * Checks that a device context is made only for a default printer the print system can open. The
 * fake supplies the printer names, but the context needs a real printer of that name, so the
 * success case borrows one from Qt and skips where there is none.
 */
#include "common/application/CQvDrawApp.h"
#include "common/application/DefaultPrinterDC.h"
#include "platform/gdi/CDC.h"
#include "platform/services/Printers.h"
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(DefaultPrinterDC, NoContextWithoutAUsableDefaultPrinter)
{
    CQvDrawApp app;
    FakePrinters printers;
    EXPECT_EQ(CreateDefaultPrinterDC(app), nullptr);

    // A default the print system cannot open is no printer either.
    printers.names = {"Gone 5e1c"};
    printers.defaultName = "Gone 5e1c";
    EXPECT_EQ(CreateDefaultPrinterDC(app), nullptr);
}

TEST(DefaultPrinterDC, ContextOnAPrinterThePrintSystemKnows)
{
    const QStringList available = QPrinterInfo::availablePrinterNames();
    if (available.isEmpty())
        GTEST_SKIP() << "the print system has no printer here";
    CQvDrawApp app;
    FakePrinters printers;
    printers.names = {available.front().toStdString()};
    printers.defaultName = available.front().toStdString();
    std::unique_ptr<CDC> dc(CreateDefaultPrinterDC(app));
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(dc->IsPrinting());
    EXPECT_GT(dc->GetDeviceCaps(LOGPIXELSX), 0);
    // A page wider than one inch must have more pixels across than there are pixels per inch.
    EXPECT_GT(dc->GetDeviceCaps(PHYSICALWIDTH), dc->GetDeviceCaps(LOGPIXELSX));
}

} // namespace
