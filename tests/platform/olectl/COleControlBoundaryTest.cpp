// A control whose own code throws while it loads, saves or draws: the container gets a status
// code, never the exception, and a load that broke off keeps what the control held before.
#include "platform/com/CComModule.h"
#include "platform/com/CComPtr.h"
#include "platform/gdi/CDC.h"
#include "platform/olectl/COleControl.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace control_boundary_test {

// The control below is constructed on this module, so it has to exist before the first control is
// created.
CComModule g_module(&g_module);

// A control that fails on request: its exchange can break between its two values, and its drawing
// fails on each call.
class CBrittle : public COleControl
{
public:
    CBrittle() : COleControl(g_module, Table(), TypeAttributes{}, "Test.Brittle", this) {}

    std::int16_t m_left = 10;
    std::int16_t m_right = 20;
    bool m_breakAfterLeft = false;

    void DoPropExchange(CPropExchange& exchange) override
    {
        ExchangeVersion(exchange, 0x20001);
        COleControl::DoPropExchange(exchange);
        exchange.Short("Left", m_left, 10);
        // Left has already been exchanged here, so a load that stops at this point has read 33
        // from the stream. The control may still show 10 afterwards only if that value is undone.
        if (m_breakAfterLeft)
            throw std::runtime_error("the exchange broke");
        exchange.Short("Right", m_right, 20);
    }
    // An int is no std::exception, so a handler for that class alone would let it through to the
    // container.
    void OnDraw(CDC&, const RECT&) override { throw 7; }

    static const CDispatchMap<CBrittle>& Table()
    {
        static const CDispatchMap<CBrittle> table;
        return table;
    }
};

TEST(COleControlTest, WhatAControlThrowsReachesTheContainerAsACode)
{
    // Attach takes over the reference the new object starts with and adds none; the count checked
    // at the end relies on that.
    const CComPtr<CBrittle> control = CComPtr<CBrittle>::Attach(new CBrittle);
    const CComPtr<CBrittle> other = CComPtr<CBrittle>::Attach(new CBrittle);
    // Both values differ from the defaults 10 and 20, so any part of the stream that stuck would
    // show.
    other->m_left = 33;
    other->m_right = 44;
    std::vector<std::uint8_t> stream;
    ASSERT_EQ(static_cast<IPersistStreamInit&>(*other).Save(&stream, true), S_OK);

    control->m_breakAfterLeft = true;
    IPersistStreamInit& persist = *control;
    EXPECT_EQ(persist.Load(stream), E_FAIL);
    EXPECT_EQ(control->m_left, 10) << "a load that broke off keeps what the control held";
    EXPECT_EQ(control->m_right, 20);
    CPropertyBag bag;
    // The flag is still set, so saving runs into the same throw as loading did.
    EXPECT_EQ(static_cast<IPersistPropertyBag&>(*control).Save(&bag, false), E_FAIL);

    CDC dc;
    // The thrown int comes back as E_UNEXPECTED, where the runtime_error gave E_FAIL.
    EXPECT_EQ(control->Draw(&dc, RECT{0, 0, 10, 10}), E_UNEXPECTED);
    // A count of 2 means the failed calls left no reference behind: one is held by the smart
    // pointer and one was just added.
    EXPECT_EQ(control->AddRef(), 2u);
    control->Release();
}

} // namespace control_boundary_test
