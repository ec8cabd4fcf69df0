/*
 * Turns the exception being handled into a status code and error text, so that a failure can leave
 * as a return value. CurrentError rethrows the exception to find its type and so must be called
 * from within a catch handler: with none in flight, the bare throw ends the program.
 * ReportCurrentError passes the result on to FillExcepInfo.
 */
#include "ComBoundary.h"

#include "CAutomationException.h"

#include <exception>
#include <new>

namespace {

constexpr char kUnexpectedText[] = "Unexpected error";

} // namespace

CaughtError CurrentError() noexcept
{
    CaughtError caught;
    try {
        try {
            throw;
        } catch (const CAutomationException& error) {
            // The code is set before the description is copied, so it survives if that copy runs
            // out of memory.
            caught.code = error.GetCode();
            caught.helpContext = error.GetHelpContext();
            caught.description = error.GetDescription();
        } catch (const std::bad_alloc&) {
            caught.code = E_OUTOFMEMORY;
        } catch (const std::exception& error) {
            caught.code = E_FAIL;
            caught.description = error.what();
        } catch (...) {
            caught.code = E_UNEXPECTED;
            caught.description = kUnexpectedText;
        }
    } catch (...) {
        // No memory left even for the text: the code alone.
        caught.description.clear();
    }
    return caught;
}

void FillExcepInfo(EXCEPINFO* exception, HRESULT code, const std::string& description, std::uint32_t helpContext,
                   const std::string& source)
{
    if (!exception)
        return;
    ClearExcepInfo(exception);
    exception->scode = code;
    exception->bstrSource = BstrFromUtf8(source);
    exception->bstrDescription = BstrFromUtf8(description);
    exception->dwHelpContext = helpContext;
}

HRESULT ReportCurrentError(EXCEPINFO* exception, const std::string& source) noexcept
{
    const CaughtError caught = CurrentError();
    // Out of memory is returned directly and leaves the structure untouched; other errors are
    // written into it and signalled by DISP_E_EXCEPTION.
    if (caught.code == E_OUTOFMEMORY)
        return E_OUTOFMEMORY;
    try {
        FillExcepInfo(exception, caught.code, caught.description, caught.helpContext, source);
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    return DISP_E_EXCEPTION;
}
