#include "RubberBand.h"

#include "common/context/Sdc.h"
#include "common/context/kIntContext.h"

namespace {
// Preset style of rubber bands: a white exclusive-or pen.
constexpr int kRubberBandStyle = 2;
} // namespace

RubberBand::RubberBand(const kMouseEvent& event)
    : m_pDC(event.m_pContext ? event.m_pContext->GetSdc() : nullptr)
{
    if (!m_pDC)
        return;
    m_style.SetPresetStyle(kRubberBandStyle);
    m_scope.Apply(*m_pDC, m_style);
}

RubberBand::~RubberBand()
{
    if (m_pDC)
        m_scope.Restore();
}
