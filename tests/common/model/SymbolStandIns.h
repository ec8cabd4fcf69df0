#pragma once
// Stand-ins for the shapes above the model (line and closed-figure shapes, tapes, parking
// stalls, line and placed symbols, streets, curb returns): boxes that answer to the class
// names the model asks for. One set for the whole test program, since a class name may be
// registered only once.
#include "ShapeTestSupport.h"

#include "common/figures/kFigure.h"
#include "platform/base/RuntimeClassRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// A shape holding a figure, as line and closed-figure shapes do.
class FigureHolder
{
public:
    virtual ~FigureHolder() = default;
    std::unique_ptr<kFigure> figure;
};

#define SYMBOL_TEST_TAG(tag, name, line, closed)                                                                    \
    struct tag {                                                                                                   \
        static constexpr const char* kName = name;                                                                 \
        static constexpr bool kLine = line;                                                                        \
        static constexpr bool kClosed = closed;                                                                    \
    }
SYMBOL_TEST_TAG(PlainTag, "SymbolTestBox", false, false);
SYMBOL_TEST_TAG(LineTag, "kLnWrap", true, false);
SYMBOL_TEST_TAG(TapeTag, "kLnTp", true, false);
SYMBOL_TEST_TAG(ParkingTag, "kLnParking", true, false);
SYMBOL_TEST_TAG(LineSymbolTag, "kLnSymb", true, false);
SYMBOL_TEST_TAG(ClosedTag, "kCfWrap", false, true);
SYMBOL_TEST_TAG(StreetTag, "kStrt", false, false);
SYMBOL_TEST_TAG(PlacedTag, "kRSymb", false, false);
SYMBOL_TEST_TAG(CurbReturnTag, "kCrbRet", false, false);
#undef SYMBOL_TEST_TAG

// A box that answers as the class of its tag; line and closed-figure kinds hold a figure
// and take their bounds from it. Copies keep the style chain and the figure.
template <class Tag>
class Stand : public ShapeTestBox, public FigureHolder
{
public:
    static CObject* Create() { return new Stand; }
    static const CRuntimeClass classRecord;
    const CRuntimeClass* GetRuntimeClass() const override { return &classRecord; }

    Stand() = default;
    explicit Stand(const SRect& rect) : ShapeTestBox(rect) {}
    explicit Stand(kFigure* held) : ShapeTestBox(held->GetBounds()) { figure.reset(held); }

    kShape* Clone() const override
    {
        if (!clonable)
            return nullptr;
        auto* copy = new Stand(m_rect);
        copy->GetStyle().CopyFrom(m_style);
        if (figure)
            copy->figure.reset(figure->Clone());
        return copy;
    }
    kShape* AsLineShape() override { return Tag::kLine ? this : nullptr; }
    kShape* AsClosedFigureShape() override { return Tag::kClosed ? this : nullptr; }

    // Placed symbols: their parts, text position and how they were made.
    std::vector<std::unique_ptr<kShape>> parts;
    int textPosition = -1;
    bool fromList = false;
    int outlineOnly = 0;
    // Streets: the lane widths they were given.
    std::vector<int> laneWidths;
};
template <class Tag>
const CRuntimeClass Stand<Tag>::classRecord(Tag::kName, sizeof(Stand<Tag>), 1, Stand<Tag>::Create,
                                            RUNTIME_CLASS(kShape));

using SymbolBox = Stand<PlainTag>;
using LineShape = Stand<LineTag>;
using Tape = Stand<TapeTag>;
using Parking = Stand<ParkingTag>;
using LineSymbolShape = Stand<LineSymbolTag>;
using ClosedShape = Stand<ClosedTag>;
using Street = Stand<StreetTag>;
using Placed = Stand<PlacedTag>;
using CurbReturn = Stand<CurbReturnTag>;

// The stand-ins are known by name from the start of the tests, as the engine's classes
// are; registered then, when every record of a class template is surely made.
class StandClasses : public ::testing::Environment
{
public:
    void SetUp() override
    {
        for (const CRuntimeClass* cls : {&SymbolBox::classRecord, &LineShape::classRecord, &Tape::classRecord,
                                         &Parking::classRecord, &LineSymbolShape::classRecord,
                                         &ClosedShape::classRecord, &Street::classRecord, &Placed::classRecord,
                                         &CurbReturn::classRecord}) {
            // A class the engine has by now keeps its own record: the stand-ins answer to
            // its name all the same.
            if (!CRuntimeClass::FromName(cls->m_lpszClassName))
                RegisterRuntimeClass(cls);
        }
    }
};
inline ::testing::Environment* const g_standClasses = ::testing::AddGlobalTestEnvironment(new StandClasses);

