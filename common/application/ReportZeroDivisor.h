#pragma once
// A computation about to divide by zero tells the user where, then goes on with
// whatever value its caller settles for.

// Shows "Divisor is 0 at <source name> <line>" in a message box.
void ReportZeroDivisor(const char* sourceName, int line);
