#pragma once
// Device contexts a caller hands to a control as a number (PrintDirect): the caller adds
// its CDC and passes the number; the control finds the CDC by it. A number the table does
// not hold finds nothing. What a module added goes when the module is unloaded.
#include <cstdint>

class CDC;

class CDCHandleTable
{
public:
    static std::uint32_t Add(CDC& dc);
    // The CDC of the number; null for a number not (or no longer) in the table.
    static CDC* Find(std::uint32_t handle);
    static void Remove(std::uint32_t handle);
};
