#pragma once
// The drawings of each symbol set, in palette order; the caller owns them.
#include <memory>
#include <vector>

class kDrawing;

using SymbolDrawings = std::vector<std::unique_ptr<kDrawing>>;

SymbolDrawings VehicleSymbols();
SymbolDrawings PeopleSymbols();
SymbolDrawings TrafficControlSymbols();
SymbolDrawings MarkerSymbols();
SymbolDrawings LandscapeSymbols();
