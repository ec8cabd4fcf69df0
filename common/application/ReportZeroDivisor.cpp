#include "ReportZeroDivisor.h"

#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"

// The arithmetic that divides knows no drawing nor window: the process's message boxes
// tell the user.
void ReportZeroDivisor(const char* sourceName, int line)
{
    AfxMessageBox(FormatPrintf("Divisor is 0 at %s %d", sourceName ? sourceName : "", line), MB_OK);
}
