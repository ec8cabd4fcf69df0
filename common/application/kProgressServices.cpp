#include "kProgressServices.h"
#include "kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Imports and long rebuilds show their progress in it.
const CSeam g_progressSeam("the progress dialog", CSeam::kAlways, {}, [](const IServiceScope& scope) { return !kEnvironment::Of(scope).HasProgress(); });

} // namespace
