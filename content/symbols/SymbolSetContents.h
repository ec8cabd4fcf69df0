#pragma once
// The drawings of each symbol set, in palette order; the caller owns them.
#include <initializer_list>
#include <memory>
#include <vector>

class kDrawing;

using SymbolDrawings = std::vector<std::unique_ptr<kDrawing>>;
using SymbolMaker = std::unique_ptr<kDrawing> (*)();

// What the makers make, in their order.
SymbolDrawings MakeSymbols(std::initializer_list<SymbolMaker> makers);

SymbolDrawings VehicleSymbols();
SymbolDrawings PeopleSymbols();
SymbolDrawings TrafficControlSymbols();
SymbolDrawings MarkerSymbols();
SymbolDrawings LandscapeSymbols();
