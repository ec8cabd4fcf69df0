#include "FigureShapeFactory.h"

namespace {

constinit FigureShapeFactory* g_factory = nullptr;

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
