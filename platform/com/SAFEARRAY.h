#pragma once
// One-dimensional arrays of bytes, as the drawing's byte-array form travels in a VARIANT.
// Memory from malloc; a locked array (data accessed) cannot be destroyed or resized.
#include "ComApi.h"
#include "HResult.h"
#include <cstdint>

struct SAFEARRAYBOUND
{
    std::uint32_t cElements = 0;
    std::int32_t lLbound = 0;
};

struct SAFEARRAY
{
    std::uint16_t cDims = 1;
    std::uint16_t fFeatures = 0;
    std::uint32_t cbElements = 1;
    std::uint32_t cLocks = 0;
    void* pvData = nullptr;
    SAFEARRAYBOUND rgsabound[1];
};

// A byte array of count elements from lowerBound, zero-filled; null when out of memory or
// the bounds do not fit 32 bits.
CORVANE_COM_API SAFEARRAY* SafeArrayCreateVector(std::uint16_t vt, std::int32_t lowerBound, std::uint32_t count);
CORVANE_COM_API HRESULT SafeArrayDestroy(SAFEARRAY* array);
CORVANE_COM_API std::uint32_t SafeArrayGetDim(SAFEARRAY* array);
CORVANE_COM_API std::uint32_t SafeArrayGetElemsize(SAFEARRAY* array);
CORVANE_COM_API HRESULT SafeArrayGetLBound(SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound);
CORVANE_COM_API HRESULT SafeArrayGetUBound(SAFEARRAY* array, std::uint32_t dim, std::int32_t* bound);
CORVANE_COM_API HRESULT SafeArrayLock(SAFEARRAY* array);
CORVANE_COM_API HRESULT SafeArrayUnlock(SAFEARRAY* array);
CORVANE_COM_API HRESULT SafeArrayAccessData(SAFEARRAY* array, void** data);
CORVANE_COM_API HRESULT SafeArrayUnaccessData(SAFEARRAY* array);
CORVANE_COM_API HRESULT SafeArrayGetElement(SAFEARRAY* array, const std::int32_t* index, void* value);
CORVANE_COM_API HRESULT SafeArrayPutElement(SAFEARRAY* array, const std::int32_t* index, const void* value);
CORVANE_COM_API HRESULT SafeArrayCopy(SAFEARRAY* array, SAFEARRAY** copy);
CORVANE_COM_API HRESULT SafeArrayRedim(SAFEARRAY* array, const SAFEARRAYBOUND* bound);
