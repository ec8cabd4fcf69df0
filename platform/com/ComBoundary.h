#pragma once
// No exception leaves an entry point of the layer (Invoke, GetIDsOfNames, the persistence
// calls, class factories, a module's exported functions): each ends with a catch of
// everything that turns what it caught into a status code, and Invoke into
// DISP_E_EXCEPTION with the text. One list of what is caught serves them all.
#include "ComApi.h"
#include "IDispatch.h"

#include <cstdint>
#include <string>

// An exception as a caller of the layer sees it.
struct CaughtError
{
    HRESULT code = E_UNEXPECTED;
    std::string description;
    std::uint32_t helpContext = 0;
};

// The exception being handled (call it only inside a catch): an automation exception as it
// says, lack of memory E_OUTOFMEMORY, another standard exception E_FAIL with its text,
// anything else E_UNEXPECTED.
CORVANE_COM_API CaughtError CurrentError() noexcept;

// For Invoke: the exception being handled reported in exception (when given) as
// DISP_E_EXCEPTION with its code and text; lack of memory stays E_OUTOFMEMORY.
CORVANE_COM_API HRESULT ReportCurrentError(EXCEPINFO* exception, const std::string& source) noexcept;

// Fills exception with a failure's code, texts and help context.
CORVANE_COM_API void FillExcepInfo(EXCEPINFO* exception, HRESULT code, const std::string& description,
                                   std::uint32_t helpContext, const std::string& source);

// Runs an entry point's work; whatever it throws becomes its status code.
template <class Work>
HRESULT GuardEntryPoint(Work&& work) noexcept
{
    try {
        return work();
    } catch (...) {
        return CurrentError().code;
    }
}
