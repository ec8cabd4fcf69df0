/*
 * Maps RGB pixels to palette indices in up to two passes over the picture. The first pass gives
 * each distinct colour its own entry and stops as soon as the palette is too small. Then the
 * pixels are counted into a coarse colour grid, and one box around the grid is cut in two
 * repeatedly until there are enough boxes or none can be cut. The boxes' means become the palette,
 * each occupied cell is matched to its nearest entry, and the pixels look up their cell's answer.
 * Every later step works from the cells' counts and sums, so its cost does not grow with the
 * picture.
 */
#include "MedianCutQuantizer.h"
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>

namespace {

constexpr int kLevels = 32; // grid levels a channel
constexpr int kShift = 3;   // 8-bit channel to grid level
constexpr int kCells = kLevels * kLevels * kLevels;

std::uint32_t Colour(const BYTE* p)
{
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// The top five bits of each channel form a flat index, red the most significant: (255, 128, 8) has
// levels 31, 16 and 1 and gives 31 * 1024 + 16 * 32 + 1 = 32257. ForCells must number the cells
// the same way.
int Cell(const BYTE* p)
{
    return (p[0] >> kShift) * kLevels * kLevels + (p[1] >> kShift) * kLevels + (p[2] >> kShift);
}

RGBQUAD Quad(int r, int g, int b)
{
    RGBQUAD q;
    q.rgbRed = static_cast<BYTE>(r);
    q.rgbGreen = static_cast<BYTE>(g);
    q.rgbBlue = static_cast<BYTE>(b);
    return q;
}

// Colours of the grid: how many pixels and the sums of their channels.
struct CellStats
{
    // 64 bits wide, so a large picture of one colour cannot overflow a channel's sum.
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sum{};
};

// A box of grid cells, per channel from lo to hi inclusive.
struct Box
{
    std::array<int, 3> lo{0, 0, 0};
    std::array<int, 3> hi{kLevels - 1, kLevels - 1, kLevels - 1};
    std::uint64_t count = 0;
    double spread = 0.0; // the pixels' summed squared distance from their mean
    std::array<double, 3> mean{};
};

template <class Visit>
void ForCells(const Box& box, Visit visit)
{
    for (int r = box.lo[0]; r <= box.hi[0]; ++r)
        for (int g = box.lo[1]; g <= box.hi[1]; ++g)
            for (int b = box.lo[2]; b <= box.hi[2]; ++b)
                visit(r * kLevels * kLevels + g * kLevels + b, std::array<int, 3>{r, g, b});
}

// Count, mean and spread of the box's pixels (each cell taken at its pixels' mean), and
// the box shrunk to the cells that hold pixels.
void Measure(Box& box, const std::vector<CellStats>& cells)
{
    // The limits start inside out, so the first cell with pixels sets both ends.
    std::array<int, 3> lo{kLevels, kLevels, kLevels}, hi{-1, -1, -1};
    std::uint64_t count = 0;
    std::array<double, 3> sum{};
    double squares = 0.0;
    ForCells(box, [&](int cell, const std::array<int, 3>& at) {
        const CellStats& s = cells[static_cast<size_t>(cell)];
        if (s.count == 0)
            return;
        count += s.count;
        for (int c = 0; c < 3; ++c) {
            lo[c] = std::min(lo[c], at[c]);
            hi[c] = std::max(hi[c], at[c]);
            const double mean = static_cast<double>(s.sum[c]) / static_cast<double>(s.count);
            sum[c] += static_cast<double>(s.sum[c]);
            // The spread comes from one walk as the sum of squares less count times the squared
            // mean. Two pixels at 10 and 20 in one channel give 500 - 2 * 225 = 50, the same as 25
            // + 25 around the mean 15.
            squares += mean * mean * static_cast<double>(s.count);
        }
    });
    box.count = count;
    // An empty box has no mean to divide out and keeps its old limits.
    if (count == 0)
        return;
    box.lo = lo;
    box.hi = hi;
    double meanSquares = 0.0;
    for (int c = 0; c < 3; ++c) {
        box.mean[c] = sum[c] / static_cast<double>(count);
        meanSquares += box.mean[c] * box.mean[c];
    }
    box.spread = squares - meanSquares * static_cast<double>(count);
}

// Cuts the box across its longest side where half its pixels lie on either side; false
// when it is a single cell.
bool Cut(Box& box, Box& other, const std::vector<CellStats>& cells)
{
    // On a tie the earlier channel stays, red before green before blue.
    int axis = 0;
    for (int c = 1; c < 3; ++c) {
        if (box.hi[c] - box.lo[c] > box.hi[axis] - box.lo[axis])
            axis = c;
    }
    if (box.hi[axis] == box.lo[axis])
        return false;
    // Pixels counted per level along the chosen axis, whatever their other two channels are.
    std::vector<std::uint64_t> slab(kLevels, 0);
    ForCells(box, [&](int cell, const std::array<int, 3>& at) { slab[at[axis]] += cells[cell].count; });
    std::uint64_t below = 0;
    int cut = box.lo[axis];
    // Stops at hi - 1 at the latest, so the other box keeps at least the top level. With 1, 5, 2
    // and 2 pixels at levels 4 to 7, the count below reaches 6 of 10 at level 5: one box takes 4
    // to 5, the other 6 to 7. Measure left pixels at both end levels, so neither half is empty.
    for (; cut < box.hi[axis] - 1; ++cut) {
        below += slab[cut];
        if (2 * below >= box.count)
            break;
    }
    // Copied before the limits change, so both halves keep the ranges of the other two axes.
    other = box;
    box.hi[axis] = cut;
    other.lo[axis] = cut + 1;
    // Both halves still carry the parent's count, mean and spread, which the next choice of a box
    // would otherwise use.
    Measure(box, cells);
    Measure(other, cells);
    return true;
}

// Entries are given out in order of first appearance. On false, out is filled up to the pixel that
// did not fit, and Quantize writes it again from the start.
bool ExactColours(const RasterPicture& rgb, UINT colours, RGBQUAD* palette, BYTE* out)
{
    std::unordered_map<std::uint32_t, BYTE> index;
    const size_t pixels = static_cast<size_t>(rgb.width) * rgb.height;
    // No packed colour has its top eight bits set, so the first pixel is looked up. After that, a
    // run of equal pixels skips the map.
    std::uint32_t last = 0xFFFFFFFF;
    BYTE lastIndex = 0;
    for (size_t i = 0; i < pixels; ++i) {
        const std::uint32_t colour = Colour(rgb.pixels + 3 * i);
        if (colour != last) {
            auto found = index.find(colour);
            if (found == index.end()) {
                // Tested before inserting, so the size is at most 255 here and fits the byte
                // index. With two colours allowed, the third distinct one ends the attempt.
                if (index.size() == colours)
                    return false;
                const auto entry = static_cast<BYTE>(index.size());
                palette[entry] = Quad(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF);
                found = index.emplace(colour, entry).first;
            }
            last = colour;
            lastIndex = found->second;
        }
        out[i] = lastIndex;
    }
    return true;
}

} // namespace

bool MedianCutQuantizer::Quantize(const RasterPicture& rgb, UINT colours, RGBQUAD* palette, BYTE* out)
{
    // The upper limit of 256 keeps every index within a byte.
    if (!rgb.IsValid() || rgb.Indexed() || !palette || !out || colours < 2 || colours > 256)
        return false;
    std::fill(palette, palette + colours, RGBQUAD());
    if (ExactColours(rgb, colours, palette, out))
        return true;

    const size_t pixels = static_cast<size_t>(rgb.width) * rgb.height;
    std::vector<CellStats> cells(kCells);
    for (size_t i = 0; i < pixels; ++i) {
        const BYTE* p = rgb.pixels + 3 * i;
        CellStats& s = cells[static_cast<size_t>(Cell(p))];
        ++s.count;
        for (int c = 0; c < 3; ++c)
            s.sum[c] += p[c];
    }
    std::vector<Box> boxes(1);
    Measure(boxes[0], cells);
    while (boxes.size() < colours) {
        // The widest spread that can still be cut.
        size_t widest = boxes.size();
        for (size_t i = 0; i < boxes.size(); ++i) {
            const Box& b = boxes[i];
            // A single cell cannot be cut. Cut would return false for it and end the loop while
            // other boxes could still be divided.
            const bool single = b.lo == b.hi;
            if (!single && b.spread > 0.0 && (widest == boxes.size() || b.spread > boxes[widest].spread))
                widest = i;
        }
        if (widest == boxes.size())
            break;
        Box other;
        if (!Cut(boxes[widest], other, cells))
            break;
        // Added after Cut has finished with its reference into the vector, since growing the
        // vector may move the boxes.
        boxes.push_back(other);
    }
    for (size_t i = 0; i < boxes.size(); ++i) {
        const auto& m = boxes[i].mean;
        // Adding a half rounds to nearest; a mean is at most 255, so the result still fits a byte.
        palette[i] = Quad(static_cast<int>(m[0] + 0.5), static_cast<int>(m[1] + 0.5), static_cast<int>(m[2] + 0.5));
    }

    // Each used cell takes the entry nearest its pixels' mean.
    std::vector<BYTE> nearest(kCells, 0);
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        const CellStats& s = cells[cell];
        if (s.count == 0)
            continue;
        // Negative means no entry tried yet. The nearest entry may belong to another box than the
        // cell's own, and on equal distances the lower index stays.
        double best = -1.0;
        for (size_t i = 0; i < boxes.size(); ++i) {
            const double dr = static_cast<double>(s.sum[0]) / s.count - palette[i].rgbRed;
            const double dg = static_cast<double>(s.sum[1]) / s.count - palette[i].rgbGreen;
            const double db = static_cast<double>(s.sum[2]) / s.count - palette[i].rgbBlue;
            const double d = dr * dr + dg * dg + db * db;
            if (best < 0.0 || d < best) {
                best = d;
                nearest[cell] = static_cast<BYTE>(i);
            }
        }
    }
    // Colours that share a cell get the same entry, even where another would suit one of them
    // better.
    for (size_t i = 0; i < pixels; ++i)
        out[i] = nearest[static_cast<size_t>(Cell(rgb.pixels + 3 * i))];
    return true;
}
