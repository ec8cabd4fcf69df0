/*
 * Holds one global factory pointer, null until Install sets it; Install returns the previous
 * pointer for restoring.
 */
#include "kFigureShapeFactory.h"

namespace {

constinit kFigureShapeFactory* g_factory = nullptr;

} // namespace

kFigureShapeFactory* kFigureShapeFactory::Get()
{
    return g_factory;
}

kFigureShapeFactory* kFigureShapeFactory::Install(kFigureShapeFactory* factory)
{
    kFigureShapeFactory* previous = g_factory;
    g_factory = factory;
    return previous;
}
