#pragma once
// Reads a DXF file (the text form of the drawing exchange format) and makes its drawing
// one placed symbol: lines, arcs, circles, polylines, points and texts become parts,
// block definitions nested symbols placed by their insertions, colour numbers line and
// text colours. The file is outside data: it is read within bounds (its size, and the
// shapes its insertions may place), and a damaged one is refused, never trusted.
#include "kDxfGroup.h"
#include "kDxfLayer.h"
#include "kRSymb.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

class kDxfImport
{
public:
    // A file longer than this is refused, with TooLargeText: the whole file is held as
    // groups while it is read.
    static constexpr unsigned long long kMaxFileBytes = 8ULL << 20;
    // The most shapes one import makes, blocks and their placed copies counted: a few
    // lines of blocks inserting blocks must not ask for millions.
    static constexpr long long kMaxImportedShapes = 100000;
    static constexpr UINT kImportingCaptionId = 165;
    static constexpr UINT kFormatErrorId = 35921;

    kDxfImport();
    ~kDxfImport();
    kDxfImport(const kDxfImport&) = delete;
    kDxfImport& operator=(const kDxfImport&) = delete;

    // The file's drawing as a new symbol centred on (0, 0), the caller's; null with the
    // reason in the error text. One importer serves one call.
    kRSymb* Import(const std::string& path, const kScale& scale, bool showProgress, std::string& error);
    // The error text of a file longer than kMaxFileBytes.
    static std::string TooLargeText();
    // The same from the file's text, for readers that hold it already.
    kRSymb* ImportText(const std::string& text, const kScale& scale, bool showProgress, std::string& error);

    void ReadHeader(const kScale& scale);
    void ReadLayers();
    void ReadBlocks();
    // The shapes of the entities from the first index up to the terminator (ends the
    // call, its index returned) or the last group.
    size_t ReadEntities(size_t first, const std::string& terminator, std::vector<kShape*>& shapes, bool showProgress);
    // The groups of one object from the first index up to the stop code or a code 0; of
    // repeated codes the last counts.
    void GatherGroups(size_t first, std::map<int, const kDxfGroup*>& out, int stopCode) const;

    const kRSymb& StyleTemplate() const { return m_styleTemplate; }

private:
    using Gathered = std::map<int, const kDxfGroup*>;

    void SplitGroups(const std::string& text, const kScale& scale);
    void Clear();
    // The shape of one entity, or null.
    std::unique_ptr<kShape> MakeEntity(const std::string& kind, size_t index, const Gathered& g);
    std::unique_ptr<kShape> MakeArc(const Gathered& g) const;
    std::unique_ptr<kShape> MakeCircle(const SPoint& centre, int radius) const;
    std::unique_ptr<kShape> MakePolyline(const std::string& kind, size_t index, const Gathered& g) const;
    std::unique_ptr<kShape> MakeText(const Gathered& g) const;
    std::unique_ptr<kShape> MakeInsert(const Gathered& g);
    void ApplyColour(kShape& shape, bool isInsert, bool isText, const Gathered& g) const;
    // The shapes made so far with this one stay within the bound of an import; a shape
    // past it is left out.
    bool Afford(long long held);

    kRSymb m_styleTemplate;
    kRSymb m_pointMarker;
    BOOL m_bHasPointMarker = FALSE;
    std::vector<kDxfGroup> m_groups;
    std::map<std::string, std::unique_ptr<kDxfLayer>> m_layers;
    std::map<std::string, std::unique_ptr<kRSymb>> m_blocks;
    long long m_nHeld = 0;
};
