/*
 * Translates paper-size, orientation and bin codes to Qt values and back. An unknown code gives an
 * empty optional, and a size or source without a code gives 0, which the functions for the other
 * direction reject in turn. Sizes go through Qt's own table, bins through a shift by one plus a
 * small table.
 */
#include "PaperCodes.h"

std::optional<QPageSize::PageSizeId> PageSizeFromPaperCode(short code)
{
    if (code <= 0 || code >= DMPAPER_USER)
        return std::nullopt;
    // The print system's table lacks folio (8.5 x 13 in); the German legal fanfold is
    // the same sheet.
    if (code == DMPAPER_FOLIO)
        return QPageSize::FanFoldGermanLegal;
    // Qt answers Custom for a code its table does not hold.
    QPageSize::PageSizeId id = QPageSize::id(int(code));
    if (id == QPageSize::Custom)
        return std::nullopt;
    return id;
}

short PaperCodeFromPageSize(QPageSize::PageSizeId id)
{
    if (id == QPageSize::Custom)
        return 0;
    int code = QPageSize::windowsId(id);
    // Codes outside 1 to 255 count as none, the same range PageSizeFromPaperCode accepts.
    return code > 0 && code < DMPAPER_USER ? short(code) : short(0);
}

std::optional<QPageLayout::Orientation> OrientationFromCode(short code)
{
    switch (code) {
    case DMORIENT_PORTRAIT:
        return QPageLayout::Portrait;
    case DMORIENT_LANDSCAPE:
        return QPageLayout::Landscape;
    default:
        return std::nullopt;
    }
}

short OrientationCode(QPageLayout::Orientation orientation)
{
    return orientation == QPageLayout::Landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
}

namespace {

// Bin codes and paper sources that are not one apart.
struct BinPair {
    short bin;
    QPrinter::PaperSource source;
};
// Cassette is bin 14 but source 11, form source bin 15 but source 12: a gap of three.
constexpr BinPair kShiftedBins[] = {
    {DMBIN_CASSETTE, QPrinter::Cassette},
    {DMBIN_FORMSOURCE, QPrinter::FormSource},
};

} // namespace

std::optional<QPrinter::PaperSource> PaperSourceFromBin(short bin)
{
    // Bins 1 to 11 follow the paper sources in order.
    if (bin >= DMBIN_ONLYONE && bin <= DMBIN_LARGECAPACITY)
        return QPrinter::PaperSource(bin - 1);
    for (const BinPair& pair : kShiftedBins) {
        if (pair.bin == bin)
            return pair.source;
    }
    return std::nullopt;
}

short BinFromPaperSource(QPrinter::PaperSource source)
{
    // The reverse shift: Auto is source 6 and becomes bin 7, DMBIN_AUTO.
    if (source >= QPrinter::OnlyOne && source <= QPrinter::LargeCapacity)
        return short(source + 1);
    for (const BinPair& pair : kShiftedBins) {
        if (pair.source == source)
            return pair.bin;
    }
    return 0;
}
