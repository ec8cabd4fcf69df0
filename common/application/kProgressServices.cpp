#include "kProgressServices.h"
#include "kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Imports and long rebuilds show their progress in it.
const CSeam g_progressSeam("the progress dialog", CSeam::kAlways, {}, [] { return !kEnvironment::Module().HasProgress(); });

} // namespace
