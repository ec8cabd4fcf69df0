#pragma once
// A figure's division by a zero radius, length or direction is reported once per
// operation: an operation opens a scope, and the computations it makes on the way stay
// quiet after the first report. A report outside any scope always shows.
#include "common/application/ReportZeroDivisor.h"

class DivisorReport
{
public:
    DivisorReport()
    {
        if (s_depth++ == 0)
            s_reported = false;
    }
    ~DivisorReport() { --s_depth; }
    DivisorReport(const DivisorReport&) = delete;
    DivisorReport& operator=(const DivisorReport&) = delete;

    // The line of the figure source that was about to divide.
    static void Zero(int line)
    {
        if (s_depth > 0 && s_reported)
            return;
        s_reported = true;
        ReportZeroDivisor(kSourceName, line);
    }

private:
    static constexpr const char* kSourceName = "Common/OLFIGURE";
    static inline int s_depth = 0;
    static inline bool s_reported = false;
};
