/*
 * Checks the matrix class from its failure codes through building and combining transforms to its
 * stored form. A point is treated as the row (x, y, 1) multiplied from the left, so translations
 * sit in the third row and the left factor of a product acts first. Failures in the calculations
 * arrive as MatrixEx and those in storing or loading as CArchiveException; small helpers turn both
 * into plain codes that a table can compare. The stored form is compared byte by byte, so a change
 * of layout shows up here.
 */
#include "GeometryTestSupport.h"
#include "common/geometry/GeometryHelpers.h"
#include "common/geometry/Matrix.h"
#include "common/geometry/MatrixEx.h"
#include "common/geometry/SPoint.h"
#include <gtest/gtest.h>
#include <functional>
#include <random>

namespace {

// Gives -1 when nothing was thrown, which differs from the codes 0 to 7. An exception of another
// type is not caught here and fails the test.
int CodeOf(const std::function<void()>& action)
{
    return FailureCode(action, &MatrixEx::m_nError);
}

// With w = 1 this is a point in the form the transforms expect; the 1 is what lets the translation
// row take effect.
Matrix Row(double x, double y, double w)
{
    Matrix m(1, 3);
    m.At(0, 0) = x;
    m.At(0, 1) = y;
    m.At(0, 2) = w;
    return m;
}

TEST(MatrixExTest, MessagesOfEveryCode)
{
    const char* const texts[] = {
        "Can't allocate memory for matrix",        "Operation involves incompatible matrices",
        "Out-of-range index for matrix",           "Can't invert singular matrix",
        "Requested matrix too big",                "Matrix row and column must be > 0",
        "Matrix division by zero",                 "Unknown matrix exception",
    };
    // The position in the table is the code, so the order of the texts matters. Codes outside the
    // table get the same text as the last one.
    for (int code = 0; code <= 7; ++code)
        EXPECT_EQ(texts[code], MatrixEx(code).GetErrorMessage()) << code;
    EXPECT_EQ("Unknown matrix exception", MatrixEx(-1).GetErrorMessage());
    EXPECT_EQ("Unknown matrix exception", MatrixEx(9).GetErrorMessage());
    EXPECT_STREQ("Requested matrix too big", MatrixEx(4).what());
}

TEST(MatrixExTest, FailuresRaiseTheirCodes)
{
    struct Case {
        const char* name;
        std::function<void()> action;
        int code;
    };
    // The sizes are picked around 32-bit limits. 65536 squared is 2^32 and wraps to 0; 65537
    // squared wraps to the harmless looking 131073; 0x10000 times 0x8000 is 2^31, one more than a
    // signed int holds.
    const Case cases[] = {
        {"zero rows", [] { Matrix m(0, 3); }, MatrixEx::zeroDimension},
        {"zero columns", [] { Matrix m(3, 0); }, MatrixEx::zeroDimension},
        {"product wraps to zero", [] { Matrix m(65536, 65536); }, MatrixEx::tooBig},
        {"product wraps to a small size", [] { Matrix m(65537, 65537); }, MatrixEx::tooBig},
        {"beyond a signed count", [] { Matrix m(0x10000, 0x8000); }, MatrixEx::tooBig},
        {"incompatible product", [] { Matrix::Multiply(Row(1, 2, 3), Matrix(2, 2)); }, MatrixEx::incompatible},
        {"transform by a 2 x 3", [] { SPoint(1, 1).Transform(Matrix(2, 3)); }, MatrixEx::incompatible},
        {"element outside", [] { Matrix(2, 2).At(2, 0); }, MatrixEx::badIndex},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.code, CodeOf(c.action)) << c.name;

    // A product with one column has no y: x changes, then the index fails.
    SPoint p(2, 5);
    // The other two elements are zero, so x becomes 2·10 = 20 and is already stored when the
    // missing second column is asked for. After a failed transform a point may thus be half
    // changed.
    Matrix column(3, 1);
    column.At(0, 0) = 10.0;
    EXPECT_EQ(MatrixEx::badIndex, CodeOf([&] { p.Transform(column); }));
    EXPECT_EQ(20, p.x);
    EXPECT_EQ(5, p.y);

    // A failed resize leaves no block behind; the matrix can be sized again.
    Matrix m(2, 2);
    EXPECT_EQ(MatrixEx::zeroDimension, CodeOf([&] { m.SetSize(0, 1); }));
    m.SetSize(3, 3);
    EXPECT_EQ(9, m.Count());
}

TEST(MatrixTest, TransformBuilders)
{
    struct Case {
        const char* name;
        std::function<void(Matrix&)> build;
        SPoint in, out;
    };
    const Case cases[] = {
        {"quarter turn", [](Matrix& m) { m.SetRotation(kPiOver2, SPoint(0, 0)); }, SPoint(10, 0), SPoint(0, 10)},
        {"translation", [](Matrix& m) { m.SetTranslation(SPoint(5, -5)); }, SPoint(10, 0), SPoint(15, -5)},
        {"mirror on the axis", [](Matrix& m) { m.SetMirrorX(); }, SPoint(10, 0), SPoint(10, 0)},
        {"mirror", [](Matrix& m) { m.SetMirrorX(); }, SPoint(3, 4), SPoint(3, -4)},
        {"half turn about a centre", [](Matrix& m) { m.SetRotation(kPi, SPoint(10, 10)); }, SPoint(12, 13),
         SPoint(8, 7)},
    };
    for (const Case& c : cases) {
        Matrix m;
        c.build(m);
        SPoint p = c.in;
        p.Transform(m);
        EXPECT_EQ(c.out, p) << c.name;
    }

    Matrix rotation;
    rotation.SetRotation(kPiOver2, SPoint(0, 0));
    const Matrix row = Matrix::Multiply(Row(10, 0, 1), rotation);
    EXPECT_NEAR(0.0, row.At(0, 0), 1e-6);
    EXPECT_DOUBLE_EQ(10.0, row.At(0, 1));
    EXPECT_DOUBLE_EQ(1.0, row.At(0, 2));
}

TEST(MatrixTest, RotationMatrixAgreesWithPointRotation)
{
    std::mt19937 rng(5);
    std::uniform_int_distribution<int> coord(-100000, 100000);
    std::uniform_real_distribution<double> turn(-6.3, 6.3);
    for (int i = 0; i < 200; ++i) {
        const SPoint centre(coord(rng), coord(rng));
        const double angle = turn(rng);
        SPoint a(coord(rng), coord(rng));
        SPoint b = a;
        Matrix m;
        m.SetRotation(angle, centre);
        a.Transform(m);
        b.Rotate(angle, centre);
        EXPECT_LE(a.Distance(b), 1.5) << angle;
    }
}

TEST(MatrixTest, ComposingAndCopying)
{
    // Translate, then mirror: the row convention applies the left matrix first.
    Matrix m;
    m.SetTranslation(SPoint(5, 5));
    Matrix mirror;
    mirror.SetMirrorX();
    const Matrix result = (m *= mirror);
    SPoint p(1, 2);
    p.Transform(m);
    EXPECT_EQ(SPoint(6, -7), p);
    SPoint q(1, 2);
    q.Transform(result);
    EXPECT_EQ(SPoint(6, -7), q);

    Matrix copy;
    copy = m;
    m.SetMirrorX();
    SPoint r(1, 2);
    r.Transform(copy);
    EXPECT_EQ(SPoint(6, -7), r) << "the copy owns its elements";

    Matrix zero;
    zero.InitZero();
    EXPECT_EQ(1u, zero.Rows());
    EXPECT_EQ(0.0, zero.GetElement(0));
}

Bytes LeWord(WORD v)
{
    return LeBytes(v);
}

Bytes Doubles(std::initializer_list<double> values)
{
    Bytes out;
    for (double v : values) {
        const Bytes b = LeBytes(v);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

TEST(MatrixTest, RecordOfThreeByThree)
{
    Matrix m;
    m.SetTranslation(SPoint(-7, 300));
    const Bytes golden = Concat({{1}, LeWord(3), LeWord(3), LeWord(9), Doubles({1, 0, 0, 0, 1, 0, -7, 300, 1})});
    const Bytes first = StoreBytes([&](CArchive& ar) { m.Serialize(ar); });
    EXPECT_EQ(79u, first.size());
    EXPECT_EQ(golden, first);

    Matrix back(2, 5);
    EXPECT_EQ(0u, LoadBytes(first, [&](CArchive& ar) { back.Serialize(ar); }));
    EXPECT_EQ(3u, back.Rows());
    EXPECT_EQ(3u, back.Cols());
    EXPECT_EQ(first, StoreBytes([&](CArchive& ar) { back.Serialize(ar); }));
}

TEST(MatrixTest, CraftedRecordsAreRefused)
{
    struct Case {
        const char* name;
        Bytes bytes;
        int cause;
    };
    const int mismatch = CArchiveException::badIndex;
    const int shortData = CArchiveException::endOfFile;
    const Case cases[] = {
        {"count below rows x cols", Concat({{1}, LeWord(3), LeWord(3), LeWord(1), Doubles({1})}), mismatch},
        {"count above rows x cols", Concat({{1}, LeWord(1), LeWord(1), LeWord(2), Doubles({1, 2})}), mismatch},
        {"dimensions whose product wraps", Concat({{1}, LeWord(256), LeWord(256), LeWord(0)}), mismatch},
        {"count beyond the data", Concat({{1}, LeWord(3), LeWord(3), LeWord(9), Doubles({1, 2})}), shortData},
        {"huge count, little data", Concat({{1}, LeWord(255), LeWord(257), LeWord(65535), Doubles({1})}), shortData},
        {"cut in the header", Bytes{1, 3, 0, 3}, shortData},
    };
    for (const Case& c : cases) {
        Matrix m;
        m.SetTranslation(SPoint(1, 2));
        EXPECT_EQ(c.cause, ArchiveCauseOf([&] { LoadBytes(c.bytes, [&](CArchive& ar) { m.Serialize(ar); }); }))
            << c.name;
        // The matrix keeps what it held.
        SPoint p(0, 0);
        p.Transform(m);
        EXPECT_EQ(SPoint(1, 2), p) << c.name;
    }
}

TEST(MatrixTest, TooLargeToStoreIsRefused)
{
    Matrix wide(1, 70000);
    EXPECT_EQ(CArchiveException::genericException,
              ArchiveCauseOf([&] { StoreBytes([&](CArchive& ar) { wide.Serialize(ar); }); }));
    Matrix tall(300, 300);
    EXPECT_EQ(CArchiveException::genericException,
              ArchiveCauseOf([&] { StoreBytes([&](CArchive& ar) { tall.Serialize(ar); }); }));
}

} // namespace
