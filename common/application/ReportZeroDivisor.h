#pragma once
// A computation about to divide by zero tells the user where, then goes on with
// whatever value its caller settles for.

// Shows "Divisor is 0 at <source name> <line>" in a message box.
void ReportZeroDivisor(const char* sourceName, int line);

// Makes every later report end the process after saying it (true), or show it again
// (false). The fuzz programs set it: a zero divisor is a fault of the program, and no
// outside data may reach one, since every reader checks its divisors where they enter.
void SetZeroDivisorFatal(bool fatal);
