#pragma once
// One link of a shape's style chain. The chain starts at the kStyleHead inside the shape;
// every setter and query is sent to the head and travels along the links until one of
// the right kind answers. A link owns the rest of the chain behind it.
//
// Kinds: ksLn (line), ksFill (fill), ksDrwMod (drawing mode), ksText (text), ksAnnot
// (attribute text), ksCmd (command texts) are stored with the shape; ksDrawTracker,
// ksDragTracker and ksHandleCache exist only while the editor works on a shape and are
// never written. A kind overrides what it owns; everything else behaves as the plain
// link below ("forward": pass the call on, answer false / null at the end).
#include "common/context/kFontRec.h"
#include "common/geometry/SPoint.h"
#include "common/geometry/SRect.h"
#include "platform/base/CObject.h"
#include "platform/base/WinTypes.h"

class CArchive;
class Sdc;
class kStyleScope;
class ksLn;
class ksFill;
class ksDrwMod;
class ksText;
class ksAnnot;
class ksCmd;
class ksDrawTracker;
class ksDragTracker;
class ksHandleCache;

class kBaseStyle : public CObject
{
    DECLARE_SERIAL(kBaseStyle)
public:
    kBaseStyle();
    // Deletes the rest of the chain.
    ~kBaseStyle() override;
    kBaseStyle(const kBaseStyle&) = delete;
    kBaseStyle& operator=(const kBaseStyle&) = delete;

    // The plain link record: version 1, flags, hollow, then a reference to the first
    // stored link behind this one (transient links are skipped). Reading replaces the
    // rest of the chain with what the reference brings.
    void Serialize(CArchive& ar) override;

    // --- setters: each returns the link it was called on ----------------------------
    // Only the head keeps a width; other links ignore it.
    virtual kBaseStyle* SetLineWidth(WORD width);
    // Line, fill and drawing-mode values go to the first link of their kind; when the
    // chain has none, one is appended at the end of the chain.
    virtual kBaseStyle* SetLineColor(COLORREF color);
    virtual kBaseStyle* SetLinePattern(short pattern);
    virtual kBaseStyle* SetLineDash(WORD dash, WORD gap);
    virtual kBaseStyle* SetNoFill();
    virtual kBaseStyle* SetFill(COLORREF color, int pattern);
    virtual kBaseStyle* SetPatternColor(COLORREF color);
    virtual kBaseStyle* SetBkMode(int mode);
    virtual kBaseStyle* SetBkColor(COLORREF color);
    virtual kBaseStyle* SetROP2(int rop);

    virtual void Scale(double factor);
    // Writes what the link wants into the scope, then forwards.
    virtual void ApplyTo(kStyleScope& scope);

    // --- queries: answered by the first link of the owning kind, true when set there --
    virtual bool GetLineColor(COLORREF& color) const;
    virtual bool GetLinePattern(short& pattern) const;
    virtual bool GetLineDash(WORD& dash, WORD& gap) const;
    virtual bool GetFillColor(COLORREF& color) const;
    virtual bool GetFillPattern(WORD& pattern) const;
    virtual bool GetPatternColor(COLORREF& color) const;

    // --- finding a kind: the first link of it answers with itself ---------------------
    virtual ksDrawTracker* FindDrawTracker();
    virtual const ksDrawTracker* FindDrawTracker() const;
    virtual ksDragTracker* FindDragTracker();
    virtual const ksDragTracker* FindDragTracker() const;
    virtual ksHandleCache* FindHandleCache();
    virtual ksText* FindText();
    virtual const ksText* FindText() const;
    virtual ksAnnot* FindAnnot();
    virtual const ksAnnot* FindAnnot() const;
    virtual ksCmd* FindCmd();

    // Removes the first handle cache behind this link, then forwards.
    virtual void DropCaches();
    // Replays the link's set properties into the target chain through the target's own
    // setters and get-or-add operations, then forwards.
    virtual void CopyTo(kBaseStyle& target) const;

    // --- chain operations ------------------------------------------------------------
    kBaseStyle* GetNext() const { return m_pNext; }
    BYTE GetFlags() const { return m_nFlags; }
    BYTE GetHollow() const { return m_nHollow; }

    // Deletes the rest of the chain and clears flags and hollow.
    void Reset();
    // Deletes the rest of the chain.
    void DeleteRest();
    // Links the style right behind this link, in front of the rest; takes it.
    void InsertBehind(kBaseStyle* style);
    // Links the style at the end of the chain; takes it.
    void Append(kBaseStyle* style);
    // Unlinks and deletes the first link behind this one of that class or derived from
    // it; false when there is none.
    bool RemoveStyleOfClass(const CRuntimeClass* cls);

    ksDrawTracker* GetOrAddDrawTracker();
    bool RemoveDrawTracker();
    bool RemoveDragTracker();
    bool RemoveHandleCache();
    bool RemoveText();

    // A new drag tracker (mode, drag rectangle, point; the shape's geometry memento and
    // bounds taken now) inserted unless the chain has one. Defined in ksDragTracker.h.
    template <class Shape>
    void AddDragTracker(Shape& shape, const SRect& rect, int mode, const SPoint& point);
    // Rebuilds the chain's handle cache, or inserts a new one and builds it. Defined in
    // ksHandleCache.h.
    template <class Shape>
    void RebuildHandles(Shape& shape, Sdc& dc);

    // The chain's text style given these values (alignments as bytes), or a new one
    // made from them, inserted.
    void SetTextStyle(const kFontRec& font, int hAlign, int vAlign, COLORREF textColor, COLORREF textBkColor,
                      int margin);
    // The chain's text style, or a new one from a copy of the font and the alignments
    // (stored without flags), inserted.
    ksText* GetOrAddText(const kFontRec& font, int hAlign, int vAlign);
    // The chain's text style, or a new copy of the given one, inserted.
    ksText* GetOrAddTextCopy(const ksText& source);
    // The chain's attribute style, or a new empty one, inserted.
    ksAnnot* GetOrAddAnnot();
    // The chain's command texts, or new empty ones, inserted.
    ksCmd* GetOrAddCmd();

    // Head flags.
    static constexpr BYTE kFlagLineWidth = 0x01;
    static constexpr BYTE kFlagFillDecided = 0x02;
    // Head hollow bit: the fill is none.
    static constexpr BYTE kHollow = 0x01;

protected:
    // The head copies its flags into another chain's head.
    friend class kStyleHead;

    // A query of a property the link owns: its value when the flag bit is set.
    template <class T>
    bool AnswerIfSet(BYTE flag, const T& value, T& out) const
    {
        if (!(m_nFlags & flag))
            return false;
        out = value;
        return true;
    }
    // A length scaled by the factor (halves toward zero), kept within its 16 bits.
    static WORD ScaleLength(WORD length, double factor);
    // The first link behind this one that is written to a file.
    kBaseStyle* FirstStoredBehind() const;

    kBaseStyle* m_pNext = nullptr;
    BYTE m_nFlags = 0;
    BYTE m_nHollow = 0;
};
