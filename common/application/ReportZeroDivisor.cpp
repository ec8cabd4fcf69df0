#include "ReportZeroDivisor.h"
#include "kEnvironment.h"

#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"

// The arithmetic that divides knows no drawing: the module's environment tells the user.
void ReportZeroDivisor(const char* sourceName, int line)
{
    kEnvironment::Module().MessageBox(FormatPrintf("Divisor is 0 at %s %d", sourceName ? sourceName : "", line), MB_OK);
}
