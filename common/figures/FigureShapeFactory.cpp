#include "FigureShapeFactory.h"
#include "common/application/kEnvironment.h"
#include "platform/services/CSeam.h"

namespace {

// Every figure drawn with a tool becomes a shape through it.
const CSeam g_seam("the shapes of figures", CSeam::kAlways, {}, kEnvironment::Lacks<FigureShapeFactory>);

} // namespace
