/*
 * Combines pixels by binary and ternary raster operations, treating an operation as a truth table
 * over its operand bits. Common codes have direct expressions, and the rest go through Evaluate,
 * which gives the same kind of result from the table alone. The Uses functions read the same table
 * to tell whether an operand matters. Colour results are masked to 24 bits so that the
 * destination's alpha survives.
 */
#include "GdiRop.h"

namespace {

constexpr QRgb kColourBits = 0x00FFFFFF;

// Each set bit i of the truth table adds the minterm of its operand bits.
QRgb Evaluate(unsigned table, int operands, const QRgb* values)
{
    QRgb result = 0;
    const int terms = 1 << operands;
    for (int i = 0; i < terms; ++i) {
        if (!(table & (1u << i)))
            continue;
        QRgb term = kColourBits;
        for (int k = 0; k < operands; ++k) {
            const bool set = i & (1 << (operands - 1 - k));
            term &= set ? values[k] : ~values[k];
        }
        result |= term;
    }
    return result & kColourBits;
}

unsigned Rop3Table(DWORD rop)
{
    return (rop >> 16) & 0xFF;
}

} // namespace

QRgb GdiRop::Rop2(int rop2, QRgb pen, QRgb destination)
{
    QRgb colour = 0;
    switch (rop2) {
    case R2_COPYPEN:
        colour = pen;
        break;
    case R2_XORPEN:
        colour = pen ^ destination;
        break;
    case R2_NOTXORPEN:
        colour = ~(pen ^ destination);
        break;
    case R2_NOT:
        colour = ~destination;
        break;
    case R2_NOP:
        colour = destination;
        break;
    default: {
        // A code outside the range leaves the pixel as it was.
        if (rop2 < R2_BLACK || rop2 > R2_WHITE)
            return destination;
        // R2 code - 1 is the truth table over (pen, destination).
        const QRgb values[2] = {pen, destination};
        colour = Evaluate(static_cast<unsigned>(rop2 - 1), 2, values);
        break;
    }
    }
    return (destination & 0xFF000000) | (colour & kColourBits);
}

QRgb GdiRop::Rop3(DWORD rop, QRgb pattern, QRgb source, QRgb destination)
{
    QRgb colour = 0;
    switch (rop) {
    case SRCCOPY:
        colour = source;
        break;
    case SRCPAINT:
        colour = source | destination;
        break;
    case SRCAND:
        colour = source & destination;
        break;
    case SRCINVERT:
        colour = source ^ destination;
        break;
    case PATCOPY:
        colour = pattern;
        break;
    case PATINVERT:
        colour = pattern ^ destination;
        break;
    case DSTINVERT:
        colour = ~destination;
        break;
    // The table index is pattern * 4 + source * 2 + destination, which fixes the order of the
    // values here.
    default: {
        const QRgb values[3] = {pattern, source, destination};
        colour = Evaluate(Rop3Table(rop), 3, values);
        break;
    }
    }
    return (destination & 0xFF000000) | (colour & kColourBits);
}

void GdiRop::Rop3Row(DWORD rop, const QRgb* source, QRgb* destination, qsizetype count)
{
    QRgb* const end = destination + count;
    // Without a source, 0 is switched on instead, so the loops that read the source are passed
    // over.
    switch (source ? rop : DWORD(0)) {
    case SRCCOPY:
        for (; destination != end; ++destination, ++source)
            *destination = (*destination & 0xFF000000) | (*source & kColourBits);
        return;
    case SRCINVERT:
        for (; destination != end; ++destination, ++source)
            *destination ^= *source & kColourBits;
        return;
    case SRCAND:
        for (; destination != end; ++destination, ++source)
            *destination &= *source | 0xFF000000;
        return;
    case SRCPAINT:
        for (; destination != end; ++destination, ++source)
            *destination |= *source & kColourBits;
        return;
    default:
        break;
    }
    if (rop == DSTINVERT) {
        for (; destination != end; ++destination)
            *destination ^= kColourBits;
        return;
    }
    // The pattern counts as 0 here, and so does a missing source.
    for (; destination != end; ++destination)
        *destination = Rop3(rop, 0, source ? *source++ : 0, *destination);
}

// Compares the table entries with source bit 1 (2, 3, 6, 7) to those with source bit 0 (0, 1, 4,
// 5); the source matters if they differ. For SRCCOPY, table 0xCC, that is 0x33 against 0; for
// PATCOPY, 0xF0, both are 0x30.
bool GdiRop::UsesSource(DWORD rop)
{
    const unsigned t = Rop3Table(rop);
    return ((t >> 2) & 0x33) != (t & 0x33);
}

bool GdiRop::UsesPattern(DWORD rop)
{
    const unsigned t = Rop3Table(rop);
    // The pattern is the top index bit, so the table's upper half is compared with its lower half:
    // 0xF0 gives 0x0F against 0.
    return ((t >> 4) & 0x0F) != (t & 0x0F);
}

bool GdiRop::UsesDestination(DWORD rop)
{
    const unsigned t = Rop3Table(rop);
    // The destination is the lowest index bit, so neighbouring entries are compared: 0xCC gives
    // 0x44 on both sides, so SRCCOPY does not read it.
    return ((t >> 1) & 0x55) != (t & 0x55);
}
