#pragma once
// The printer codes stored in drawings and settings (the original platform's paper-size,
// orientation and paper-bin numbers) and their Qt counterparts, both ways.
#include "platform/base/WinTypes.h"
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <optional>

// Orientation codes.
enum : short { DMORIENT_PORTRAIT = 1, DMORIENT_LANDSCAPE = 2 };

// Paper-size codes the program names itself; every other standard code maps through
// the table of the print system.
enum : short {
    DMPAPER_LETTER = 1,
    DMPAPER_LETTERSMALL = 2,
    DMPAPER_TABLOID = 3,
    DMPAPER_LEDGER = 4,
    DMPAPER_LEGAL = 5,
    DMPAPER_STATEMENT = 6,
    DMPAPER_EXECUTIVE = 7,
    DMPAPER_A3 = 8,
    DMPAPER_A4 = 9,
    DMPAPER_A4SMALL = 10,
    DMPAPER_A5 = 11,
    DMPAPER_B4 = 12,
    DMPAPER_B5 = 13,
    DMPAPER_FOLIO = 14,
    DMPAPER_11X17 = 17,
    DMPAPER_ENV_10 = 20,
    DMPAPER_ENV_DL = 27,
    DMPAPER_ENV_C5 = 28,
    DMPAPER_FANFOLD_LGL_GERMAN = 41,
    DMPAPER_A2 = 66,
    DMPAPER_A6 = 70,
    DMPAPER_USER = 256,
};

// Paper-bin codes.
enum : short {
    DMBIN_UPPER = 1,
    DMBIN_ONLYONE = 1,
    DMBIN_LOWER = 2,
    DMBIN_MIDDLE = 3,
    DMBIN_MANUAL = 4,
    DMBIN_ENVELOPE = 5,
    DMBIN_ENVMANUAL = 6,
    DMBIN_AUTO = 7,
    DMBIN_TRACTOR = 8,
    DMBIN_SMALLFMT = 9,
    DMBIN_LARGEFMT = 10,
    DMBIN_LARGECAPACITY = 11,
    DMBIN_CASSETTE = 14,
    DMBIN_FORMSOURCE = 15,
};

// The page size of a paper code; none for a code without a standard size (0, unused
// numbers, driver-defined codes from DMPAPER_USER on).
std::optional<QPageSize::PageSizeId> PageSizeFromPaperCode(short code);
// The paper code of a page size; 0 when the size has no code.
short PaperCodeFromPageSize(QPageSize::PageSizeId id);

std::optional<QPageLayout::Orientation> OrientationFromCode(short code);
short OrientationCode(QPageLayout::Orientation orientation);

// The paper source of a bin code; none for unknown and driver-defined bins.
std::optional<QPrinter::PaperSource> PaperSourceFromBin(short bin);
// The bin code of a paper source; 0 when it has none.
short BinFromPaperSource(QPrinter::PaperSource source);
