#include "RepeatedPart.h"
#include "kShape.h"
#include "kSymbolServices.h"

kShape* MakeUngroupedSymbol(std::vector<kShape*>& parts, const kStyleHead& style)
{
    kShape* symbol = nullptr;
    if (!parts.empty())
        if (kSymbolServices* services = SymbolServices())
            symbol = services->MakeRSymb(parts, 0);
    for (kShape* left : parts)
        delete left;
    parts.clear();
    if (symbol)
        symbol->GetStyle().CopyFrom(style);
    return symbol;
}
