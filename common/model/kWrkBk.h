#pragma once
// The workbook: a document's drawings in list order, each under an id from the list, and
// a name. It owns its drawings; the editor works on the one named "Drawing". Symbol sets
// and the icon library are workbooks of several drawings; a symbol file's first drawing
// is its symbol.
#include "kShapeList.h"
#include "platform/base/CObject.h"
#include <memory>
#include <string>
#include <vector>

class kDrawing;
class kEnvironment;
class kScale;
class kShape;
class ksText;
class SSize;

class kWrkBk : public CObject
{
    DECLARE_SERIAL(kWrkBk)
public:
    static constexpr BYTE kVersion = 2;

    // No drawings, next id 0, empty name.
    kWrkBk();
    // Deletes every drawing.
    ~kWrkBk() override;
    kWrkBk(const kWrkBk&) = delete;
    kWrkBk& operator=(const kWrkBk&) = delete;

    // Version 2, the drawing list (a shape-list record of drawings), the name (from
    // version 2 on; a version 1 workbook has an empty name). Loading then fits a lone
    // "Drawing" into the coordinate range on the 9x platform family. A member of the
    // list that is not a drawing is a damaged record.
    void Serialize(CArchive& ar) override;
    // The fit after loading: only with exactly one drawing, named "Drawing", and only
    // off the NT family (this platform is NT, so files are left as read).
    void FitAfterLoading(bool ntFamily);

    // Appends the drawing under a new id and takes it; null is ignored.
    void AddDrawing(kDrawing* drawing);
    // Replaced by every drawing's name in list order.
    void GetDrawingNames(std::vector<std::string>& names) const;
    // The first drawing of exactly that name (case counts); null when none.
    kDrawing* FindDrawing(const std::string& name) const;
    // The drawing at the 0-based position; null past the end (or before the start).
    kDrawing* GetDrawingAt(int position) const;
    // Each unlinks the drawing and hands it to the caller, who owns it then; null when
    // there is none.
    kDrawing* RemoveDrawingAt(int position);
    kDrawing* RemoveDrawing(const std::string& name);
    // kDrawing::SetScale on every drawing.
    void SetScaleAll(const kScale& scale);
    // The symbol and the drag image of a symbol file, whose first drawing is the symbol:
    // kDrawing::MakeSymbol and kDrawing::MakeDragImage of the first drawing, the
    // caller's; null when the workbook is empty or the drawing makes none.
    kShape* MakeSymbol(const kScale& scale);
    // The same symbol as a drop makes it.
    kShape* MakeDropShape(const kScale& scale);
    kShape* MakeDragImage(const kScale& scale);
    // A new drawing "*Icons*" at the pixel scale with one symbol-set layer "IconLayer1"
    // over this workbook, holding the icon of every drawing that gives one (each tagged
    // with the drawing's "SymbSetPath"), the first drawing's icon last, made with the
    // environment. The caller's.
    kDrawing* BuildIconDrawing(kEnvironment& environment, const SSize& cell, const ksText& nameStyle);
    // A handle that goes empty when the workbook is deleted: for those who only refer to
    // it.
    std::weak_ptr<kWrkBk> GetHandle() const { return m_self; }

    size_t GetCount() const { return m_drawings.GetCount(); }
    const std::string& GetName() const { return m_strName; }
    void SetName(const std::string& name) { m_strName = name; }
    const kShapeList& Drawings() const { return m_drawings; }

private:
    kShapeList m_drawings;
    std::string m_strName;
    // Owns nothing: it lives as long as the workbook to give out GetHandle.
    std::shared_ptr<kWrkBk> m_self{this, [](kWrkBk*) {}};
};
