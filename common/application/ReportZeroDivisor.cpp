#include "ReportZeroDivisor.h"

#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"

void ReportZeroDivisor(const char* sourceName, int line)
{
    AfxMessageBox(FormatPrintf("Divisor is 0 at %s %d", sourceName ? sourceName : "", line));
}
