#include "FigureShapeFactory.h"
#include "platform/services/CSeam.h"

namespace {

constinit FigureShapeFactory* g_factory = nullptr;

// Every figure drawn with a tool becomes a shape through it.
const CSeam g_seam("the shapes of figures", CSeam::kAlways, {}, [](const IServiceScope&) { return g_factory == nullptr; });

} // namespace

FigureShapeFactory* FigureShapeFactory::Get()
{
    return g_factory;
}

FigureShapeFactory* FigureShapeFactory::Install(FigureShapeFactory* factory)
{
    FigureShapeFactory* previous = g_factory;
    g_factory = factory;
    return previous;
}
