#pragma once
// The drawings of each symbol set, in palette order, made with the environment; the
// caller owns them.
#include <initializer_list>
#include <memory>
#include <vector>

class kDrawing;
class kEnvironment;

using SymbolDrawings = std::vector<std::unique_ptr<kDrawing>>;
using SymbolMaker = std::unique_ptr<kDrawing> (*)(kEnvironment& environment);

// What the makers make, in their order.
SymbolDrawings MakeSymbols(kEnvironment& environment, std::initializer_list<SymbolMaker> makers);

SymbolDrawings VehicleSymbols(kEnvironment& environment);
SymbolDrawings PeopleSymbols(kEnvironment& environment);
SymbolDrawings TrafficControlSymbols(kEnvironment& environment);
SymbolDrawings MarkerSymbols(kEnvironment& environment);
SymbolDrawings LandscapeSymbols(kEnvironment& environment);
