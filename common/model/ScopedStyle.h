#pragma once
// A style chain bound to a drawing context for the life of this object: containers draw
// their members under their own chain, and the editor draws tracking images under a
// preset, each restored exactly when the block ends.
#include "common/styles/kStyleHead.h"
#include "common/styles/kStyleScope.h"
#include <memory>

class ScopedStyle
{
public:
    ScopedStyle(Sdc& dc, kBaseStyle& chain) { m_scope.Apply(dc, chain); }
    // A temporary chain holding preset n (kStyleHead::SetPresetStyle).
    ScopedStyle(Sdc& dc, int preset) : m_preset(std::make_unique<kStyleHead>())
    {
        m_preset->SetPresetStyle(preset);
        m_scope.Apply(dc, *m_preset);
    }
    ~ScopedStyle() { m_scope.Restore(); }
    ScopedStyle(const ScopedStyle&) = delete;
    ScopedStyle& operator=(const ScopedStyle&) = delete;

private:
    std::unique_ptr<kStyleHead> m_preset;
    kStyleScope m_scope;
};
