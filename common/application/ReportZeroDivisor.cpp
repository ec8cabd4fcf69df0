#include "ReportZeroDivisor.h"

#include "platform/base/NumberFormat.h"
#include "platform/services/MessageSink.h"

// The arithmetic that divides knows no drawing and no environment: a zero divisor is a
// fault of the program, reported to the process's message boxes like any other.
void ReportZeroDivisor(const char* sourceName, int line)
{
    MessageSink().MessageBox(FormatPrintf("Divisor is 0 at %s %d", sourceName ? sourceName : "", line), {}, MB_OK);
}
