#pragma once
// Fields that a rebuild recognises by a stamp: they are read freely, but written only
// through Change, which gives them a new stamp first. So no writer, old or new, can
// leave them changed under the stamp they had; a copy takes a new one too. The stamps
// come from next (one counter for every object of a kind), each never given before.
#include <cstdint>
#include <utility>

template <class Fields, std::uint64_t (*next)()>
class StampedFields
{
public:
    StampedFields() = default;
    explicit StampedFields(Fields fields) : m_fields(std::move(fields)) {}
    StampedFields(const StampedFields& other) : m_fields(other.m_fields) {}
    StampedFields& operator=(const StampedFields& other)
    {
        Change() = other.m_fields;
        return *this;
    }

    const Fields& operator*() const { return m_fields; }
    const Fields* operator->() const { return &m_fields; }
    std::uint64_t Stamp() const { return m_stamp; }
    // The fields to write, with a new stamp taken first (so that even a writer cut
    // short by an exception leaves one).
    Fields& Change()
    {
        m_stamp = next();
        return m_fields;
    }

private:
    Fields m_fields{};
    std::uint64_t m_stamp = next();
};
