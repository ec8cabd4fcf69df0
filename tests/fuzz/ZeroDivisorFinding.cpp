// Linked into every fuzz program that holds the engine: a zero divisor the input reaches
// ends the run as a finding, replayed or fuzzed, since readers refuse such numbers where
// they enter.
#include "common/application/ReportZeroDivisor.h"

namespace {
const bool g_zeroDivisorsFatal = (SetZeroDivisorFatal(true), true);
} // namespace
