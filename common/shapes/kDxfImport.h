#pragma once
// Reads a DXF file (the text form of the drawing exchange format) and makes its drawing
// one placed symbol: lines, arcs, circles, polylines, points and texts become parts,
// block definitions nested symbols placed by their insertions, colour numbers line and
// text colours. Geometry follows the format: entities drawn in their own coordinate
// system (an extrusion other than +z) are carried into the drawing's, and an insertion
// places its block by base point, X and Y scale, rotation and insertion point; a text's
// box stands where its alignment puts it, stretched and mirrored as the file says. The file
// is outside data: it is read within bounds (its size, the nesting of its blocks, and
// the shapes its insertions may place), and a damaged one is refused, never trusted.
// Only model space is read: what a file lays out on its sheets (paper space) is left out,
// and a binary DXF file is refused as such.
#include "kDxfGroup.h"
#include "kDxfLayer.h"
#include "kDxfText.h"
#include "kRSymb.h"
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class kEnvironment;

class Matrix;

class kDxfImport
{
public:
    // A file longer than this is refused, with TooLargeText: the whole file is held as
    // groups while it is read.
    static constexpr unsigned long long kMaxFileBytes = 8ULL << 20;
    // The most shapes one import makes, blocks and their placed copies counted: a few
    // lines of blocks inserting blocks must not ask for millions.
    static constexpr long long kMaxImportedShapes = 100000;
    // Blocks nest no deeper than this; a deeper insertion places nothing.
    static constexpr int kMaxBlockDepth = 64;
    static constexpr UINT kImportingCaptionId = 165;
    static constexpr UINT kFormatErrorId = 35921;

    kDxfImport();
    // An importer that makes at most maxShapes shapes (counted as kMaxImportedShapes is), for
    // callers that must answer sooner; a bound below 1 is taken as 1, one above the
    // program's own as the program's own.
    explicit kDxfImport(long long maxShapes);
    ~kDxfImport();
    kDxfImport(const kDxfImport&) = delete;
    kDxfImport& operator=(const kDxfImport&) = delete;

    // The file's drawing as a new symbol centred on (0, 0), the caller's; null with the
    // reason in the error text; the progress window comes from the environment given (none
    // without). One importer serves one call.
    kRSymb* Import(const std::string& path, const kScale& scale, const kEnvironment* progress, std::string& error);
    // The error text of a file longer than kMaxFileBytes.
    static std::string TooLargeText();
    // The error text of a binary DXF file.
    static std::string BinaryText();
    // The error text of a file damaged at the line (counted from 1).
    static std::string FormatErrorText(size_t line);
    // The same from the file's text, for readers that hold it already; the groups point
    // into it while they are read.
    kRSymb* ImportText(const std::string& text, const kScale& scale, const kEnvironment* progress, std::string& error);

    // The point style and the text encoding of the header.
    void ReadHeader(const kScale& scale);
    void ReadLayers();
    // Finds the block definitions; each is made into a symbol when it is first inserted.
    void ReadBlocks();
    // The shapes of the entities from the first index up to the terminator (ends the
    // call, its index returned) or the last group.
    size_t ReadEntities(size_t first, const std::string& terminator, std::vector<kShape*>& shapes,
                        const kEnvironment* progress);
    // The groups of one object from the first index up to the stop code or a code 0; of
    // repeated codes the last counts.
    void GatherGroups(size_t first, std::map<int, const kDxfGroup*>& out, int stopCode) const;

private:
    using Gathered = std::map<int, const kDxfGroup*>;
    struct Block;

    // Where a block's parts drawn BYBLOCK or BYLAYER on layer "0" take their colour from:
    // the insertion that places the block (none outside blocks).
    struct Inherited {
        COLORREF byBlock;
        std::string layer;
    };
    // How one part of a block takes its colour when the block is placed: its colour
    // number (256, BYLAYER, when it has none) and layer; an insertion also names the
    // block it places, whose parts follow their own rules.
    struct ColourRule {
        int number;
        std::string layer;
        const Block* nested;
    };
    struct Block {
        size_t at = 0;
        enum State { kUnread, kReading, kRead } state = kUnread;
        std::unique_ptr<kRSymb> symbol;
        // One for each part of the symbol, in order.
        std::vector<ColourRule> rules;
        // Some part's colour depends on the insertion.
        bool inherits = false;
    };

    void SplitGroups(const std::string& text, const kScale& scale);
    void Clear();
    // rules: null for the drawing's own entities, whose colours are settled at once; a
    // block's shapes get their rules there, and depth is the block's nesting.
    size_t ReadShapes(size_t first, const std::string& terminator, std::vector<kShape*>& shapes,
                      const kEnvironment* progress,
                      std::vector<ColourRule>* rules, int depth);
    // Makes the block's symbol on its first insertion.
    void ReadBlock(Block& block, int depth);
    // The shape of one entity, or null; nested is the block an insertion places.
    std::unique_ptr<kShape> MakeEntity(std::string_view kind, size_t index, const Gathered& g, int depth,
                                       const Block*& nested);
    std::unique_ptr<kShape> MakeArc(const Gathered& g) const;
    std::unique_ptr<kShape> MakeCircle(const SPoint& centre, int radius) const;
    std::unique_ptr<kShape> MakePolyline(std::string_view kind, size_t index, const Gathered& g) const;
    std::unique_ptr<kShape> MakeText(const Gathered& g) const;
    std::unique_ptr<kShape> MakeInsert(const Gathered& g, int depth, const Block*& placed);
    // The colour of a colour number on a layer; kNoColor when it has none.
    COLORREF ResolveColour(int number, const std::string& layer, const Inherited& from) const;
    // Settles the colours of a placed block's parts that depend on its insertion (of
    // nested blocks too); the symbol's parts are to be placed again after it.
    void Recolour(kRSymb& symbol, const Block& block, const Inherited& from) const;
    static void ApplyColour(kShape& shape, COLORREF colour);
    // The shapes made so far with this one stay within the bound of an import; a shape
    // past it is left out.
    bool Afford(long long held);

    kRSymb m_styleTemplate;
    kRSymb m_pointMarker;
    BOOL m_bHasPointMarker = FALSE;
    std::vector<kDxfGroup> m_groups;
    std::map<std::string, std::unique_ptr<kDxfLayer>> m_layers;
    std::map<std::string, Block> m_blocks;
    kDxfText m_text{std::string(), std::string()};
    long long m_nHeld = 0;
    long long m_nMaxShapes = kMaxImportedShapes;
};
