#pragma once
// A clipboard held in memory, installed for the life of the object: what is set is
// offered back, and tests can put any bytes on it as another program would.
#include "platform/services/SystemClipboard.h"
#include <map>

class MemoryClipboard : public ISystemClipboard
{
public:
    MemoryClipboard() : m_previous(SetSystemClipboard(this)) {}
    ~MemoryClipboard() override { SetSystemClipboard(m_previous); }
    MemoryClipboard(const MemoryClipboard&) = delete;
    MemoryClipboard& operator=(const MemoryClipboard&) = delete;

    void SetData(const std::vector<std::pair<std::string, std::vector<BYTE>>>& formats) override
    {
        offered.clear();
        for (const auto& [type, bytes] : formats)
            offered[type] = bytes;
        ++sets;
    }
    bool HasData(const std::string& type) override { return offered.count(type) != 0; }
    std::vector<BYTE> GetData(const std::string& type, size_t maxBytes) override
    {
        const auto found = offered.find(type);
        if (found == offered.end() || found->second.size() > maxBytes)
            return {};
        return found->second;
    }

    std::map<std::string, std::vector<BYTE>> offered;
    int sets = 0;

private:
    ISystemClipboard* m_previous;
};
