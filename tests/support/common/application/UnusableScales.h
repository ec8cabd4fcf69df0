#pragma once
// Scales no drawing has, as outside data may hold them: a later conversion would divide by
// each, so every reader refuses them as damage (world foot throughout, paper inch unless
// said); and their records, to put into a drawing file's bytes.
#include "common/application/UnitRatios.h"
#include "common/application/kScale.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

struct UnusableScale {
    const char* what;
    double ratio;
    std::int16_t resolution;
    int paper = kPaperInch;

    kScale Scale() const { return kScale(paper, kWorldFoot, ratio, resolution); }
};

inline const UnusableScale kUnusableScales[] = {
    {"zero resolution", 20.0, 0},
    {"negative resolution", 20.0, -24},
    {"zero ratio", 0.0, 24},
    {"negative ratio", -20.0, 24},
    {"ratio below the least", kScale::kMinRatio / 2, 24},
    {"ratio above the most", kScale::kMaxRatio * 2, 24},
    {"infinite ratio", std::numeric_limits<double>::infinity(), 24},
    {"ratio that is no number", std::numeric_limits<double>::quiet_NaN(), 24},
    // A window is mapped through the paper unit: one it does not know gives no extent.
    {"paper unit of no kind", 20.0, 24, 7},
    {"paper unit below 0", 20.0, 24, -1},
    // An inch of paper beyond a million logical units: a window's extent leaves 32 bits.
    {"an inch of paper of 33 million logical units", 1000.0, 32767},
    // An inch of paper of fewer logical units than a fit needs to measure its target.
    {"an inch of paper of 12 logical units", 0.5, 24},
};

// The scale's record as a drawing file holds it: version 1, paper and world unit (16 bits
// each), the ratio's 8 bytes, the resolution (16 bits), all little-endian.
inline std::vector<unsigned char> ScaleRecordBytes(const kScale& scale)
{
    std::vector<unsigned char> bytes = {1};
    const auto add16 = [&bytes](int value) {
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    };
    add16(scale.m_nPaperUnit);
    add16(scale.m_nWorldUnit);
    std::uint64_t ratio = 0;
    std::memcpy(&ratio, &scale.m_dRatio, sizeof ratio);
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<unsigned char>(ratio >> (8 * i)));
    add16(scale.m_nResolution);
    return bytes;
}

// The bytes with the one record of scale from put in place by that of scale to; false
// when from's record is not there exactly once.
template <class ByteContainer>
bool ReplaceScaleRecord(ByteContainer& bytes, const kScale& from, const kScale& to)
{
    const std::vector<unsigned char> old = ScaleRecordBytes(from);
    const std::vector<unsigned char> now = ScaleRecordBytes(to);
    const auto* begin = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = begin + bytes.size();
    const auto* found = std::search(begin, end, old.begin(), old.end());
    if (found == end || std::search(found + 1, end, old.begin(), old.end()) != end)
        return false;
    std::memcpy(reinterpret_cast<unsigned char*>(bytes.data()) + (found - begin), now.data(), now.size());
    return true;
}
