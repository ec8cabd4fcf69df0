/*
 * Implements one-dimensional arrays of bytes, with a descriptor and a data block allocated
 * separately. Indexes run from the lower bound and are turned into byte offsets after a range
 * check. The lock count guards the data block: while it is above zero, the array can be neither
 * destroyed nor resized, so a pointer from SafeArrayAccessData stays valid until the matching
 * SafeArrayUnaccessData.
 */
#include "SAFEARRAY.h"

#include "VARIANT.h"

#include <cstdlib>
#include <cstring>
#include <limits>

namespace {

// The highest index must fit a signed 32-bit number.
bool BoundsFit(std::int32_t lowerBound, std::uint32_t count)
{
    // Added in 64 bits so that the sum cannot overflow. With 2147483648 elements, lower bound 0
    // gives the highest index 2147483647 and fits; lower bound 1 does not.
    return std::int64_t(lowerBound) + std::int64_t(count) - 1 <= std::numeric_limits<std::int32_t>::max();
}

bool IndexIn(const SAFEARRAY* array, std::int32_t index)
{
    // Widened first, because an index of 2147483647 less a lower bound of -1 would overflow 32
    // bits.
    const std::int64_t offset = std::int64_t(index) - array->rgsabound[0].lLbound;
    return offset >= 0 && offset < std::int64_t(array->rgsabound[0].cElements);
}

} // namespace

SAFEARRAY* SafeArrayCreateVector(std::uint16_t vt, std::int32_t lowerBound, std::uint32_t count)
{
    // Bytes are the only element type; the other functions rely on this when they use element
    // counts as byte counts.
    if (vt != VT_UI1 || !BoundsFit(lowerBound, count))
        return nullptr;
    auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
    if (!array)
        return nullptr;
    array->cDims = 1;
    array->cbElements = 1;
    array->rgsabound[0].cElements = count;
    array->rgsabound[0].lLbound = lowerBound;
    // An empty array still gets one byte, so that a null pointer can only mean lack of memory. The
    // elements start at zero.
    array->pvData = std::calloc(count ? count : 1, 1);
    if (!array->pvData) {
        std::free(array);
        return nullptr;
    }
    return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array)
{
    if (!array)
        return S_OK;
    if (array->cLocks)
        return DISP_E_ARRAYISLOCKED;
    std::free(array->pvData);
    std::free(array);
    return S_OK;
}

std::uint32_t SafeArrayGetDim(SAFEARRAY* array) { return array ? array->cDims : 0; }

std::uint32_t SafeArrayGetElemsize(SAFEARRAY* array) { return array ? array->cbElements : 0; }

HRESULT SafeArrayGetLBound(SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    // Dimensions are counted from 1, and there is only one.
    if (dim != 1)
        return DISP_E_BADINDEX;
    *bound = array->rgsabound[0].lLbound;
    return S_OK;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (dim != 1)
        return DISP_E_BADINDEX;
    // An empty array's upper bound is one below its lower bound.
    *bound = static_cast<std::int32_t>(std::int64_t(array->rgsabound[0].lLbound) + array->rgsabound[0].cElements - 1);
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    // One more lock would wrap the count to 0 and make a locked array look free.
    if (array->cLocks == std::numeric_limits<std::uint32_t>::max())
        return E_UNEXPECTED;
    ++array->cLocks;
    return S_OK;
}

HRESULT SafeArrayUnlock(SAFEARRAY* array)
{
    if (!array)
        return E_INVALIDARG;
    if (array->cLocks == 0)
        return E_UNEXPECTED;
    --array->cLocks;
    return S_OK;
}

HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data)
{
    if (!array || !data)
        return E_INVALIDARG;
    // Each success adds a lock that the caller must give back; on failure data is not written.
    const HRESULT hr = SafeArrayLock(array);
    if (FAILED(hr))
        return hr;
    *data = array->pvData;
    return S_OK;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* array) { return SafeArrayUnlock(array); }

HRESULT SafeArrayGetElement(SAFEARRAY* array, const std::int32_t* index, void* value)
{
    if (!array || !index || !value)
        return E_INVALIDARG;
    if (!IndexIn(array, *index))
        return DISP_E_BADINDEX;
    // Copies one byte. With lower bound 5, index 7 reads offset 2.
    std::memcpy(value, static_cast<unsigned char*>(array->pvData) + (std::int64_t(*index) - array->rgsabound[0].lLbound), 1);
    return S_OK;
}

HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* index, const void* value)
{
    if (!array || !index || !value)
        return E_INVALIDARG;
    if (!IndexIn(array, *index))
        return DISP_E_BADINDEX;
    std::memcpy(static_cast<unsigned char*>(array->pvData) + (std::int64_t(*index) - array->rgsabound[0].lLbound), value, 1);
    return S_OK;
}

HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy)
{
    if (!copy)
        return E_INVALIDARG;
    *copy = nullptr;
    // A null array copies to null and counts as success.
    if (!array)
        return S_OK;
    SAFEARRAY* result = SafeArrayCreateVector(VT_UI1, array->rgsabound[0].lLbound, array->rgsabound[0].cElements);
    if (!result)
        return E_OUTOFMEMORY;
    // Only bounds and bytes are carried over; the copy starts without locks, even when the source
    // is locked.
    std::memcpy(result->pvData, array->pvData, array->rgsabound[0].cElements);
    *copy = result;
    return S_OK;
}

HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound)
{
    if (!array || !bound)
        return E_INVALIDARG;
    if (array->cLocks)
        return DISP_E_ARRAYISLOCKED;
    if (!BoundsFit(bound->lLbound, bound->cElements))
        return E_INVALIDARG;
    // If this fails, the old block is still valid and the array keeps its data and bounds, which
    // is why neither is updated until later.
    void* data = std::realloc(array->pvData, bound->cElements ? bound->cElements : 1);
    if (!data)
        return E_OUTOFMEMORY;
    // realloc leaves added bytes undefined. Growing from 4 to 6 elements clears offsets 4 and 5.
    if (bound->cElements > array->rgsabound[0].cElements)
        std::memset(static_cast<unsigned char*>(data) + array->rgsabound[0].cElements, 0,
                    bound->cElements - array->rgsabound[0].cElements);
    array->pvData = data;
    // Bytes keep their offset, not their index: moving the lower bound from 0 to 1 makes the old
    // element 0 element 1.
    array->rgsabound[0] = *bound;
    return S_OK;
}
