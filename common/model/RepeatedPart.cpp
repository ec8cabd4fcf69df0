/*
 * Bounds the copies and held shapes of repeated prototypes, and turns a wrapper's parts into one
 * symbol.
 */
#include "RepeatedPart.h"
#include "kShape.h"
#include "kSymbolServices.h"
#include "common/application/kEnvironment.h"

long long MostCopiesOf(long long prototypeWeight, int spacing)
{
    const long long asked = spacing > 0 ? kMaxRepeatedCopies : spacing < 0 ? 2 : 1;
    // The inner max prevents a division by zero; a prototype heavier than kMaxHeldShapes divides
    // to 0, which the outer max raises to 1.
    return std::max(1LL, std::min(asked, kShape::kMaxHeldShapes / std::max(prototypeWeight, 1LL)));
}

long long AddHeldShapes(long long count, long long more)
{
    constexpr long long cap = 1LL << 40;
    // Both terms are capped before adding, so the sum cannot overflow.
    return std::min(std::min(count, cap) + std::min(more, cap), cap);
}

kShape* MakeUngroupedSymbol(const kEnvironment& environment, std::vector<kShape*>& parts, const kStyleHead& style)
{
    kShape* symbol = nullptr;
    if (!parts.empty())
        if (kSymbolServices* services = environment.Find<kSymbolServices>())
            symbol = services->MakeRSymb(parts, 0);
    // Whatever MakeRSymb left in the vector is still owned here.
    for (kShape* left : parts)
        delete left;
    parts.clear();
    if (symbol)
        symbol->GetStyle().CopyFrom(style);
    return symbol;
}
