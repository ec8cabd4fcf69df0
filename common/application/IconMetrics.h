#pragma once
// Widths of the symbol palette's cells and name texts, widened when the symbol-name font
// on this screen is wider than the profile allows for. Each reads the settings store its
// caller works with.

class kSettings;

// "Symbols"/"IconCellWidth" plus "Symbols"/"IconTextExpansion", pixels.
int GetIconCellWidth(kSettings& settings);
// "Symbols"/"IconTextWidth" plus "Symbols"/"IconTextExpansion", pixels.
int GetIconTextWidth(kSettings& settings);
// Measures the widest expected symbol name in the symbol-name font and stores the extra
// width it needs as "Symbols"/"IconTextExpansion"; run once at start-up.
void RecomputeIconTextExpansion(kSettings& settings);

inline constexpr int kDefaultIconCellWidth = 62;
inline constexpr int kDefaultIconTextWidth = 58;
