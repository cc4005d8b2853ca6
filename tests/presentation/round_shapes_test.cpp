// The rounded plates and rings: what they cover, what they leave.
#include <gtest/gtest.h>

#include "presentation/round_shapes.h"

namespace vx {
namespace {

constexpr Colour kGround = Rgb(10, 20, 30);
constexpr Colour kPaint = Rgb(200, 100, 50, 255);

Surface Ground() {
    Surface s;
    s.FillRectangle(0, 0, Surface::kWidth, Surface::kHeight, kGround, kCopy);
    return s;
}
// The mask drops the top byte, so two pixels match on colour whatever their alpha.
bool Painted(const Surface& s, int x, int y) { return (s.At(x, y) & 0xFFFFFF) == (kPaint & 0xFFFFFF); }
bool Untouched(const Surface& s, int x, int y) { return (s.At(x, y) & 0xFFFFFF) == (kGround & 0xFFFFFF); }

TEST(RoundShapes, PlateCoversItsInsideAndLeavesItsCornersAndOutside) {
    Surface s = Ground();
    // Covers x 100 to 159 and y 100 to 129; the points below probe just inside and just outside
    // those limits.
    draw::FillRoundRect(s, 100, 100, 60, 30, 8, kPaint);
    for (auto [x, y] : {std::pair{130, 115}, {101, 115}, {158, 115}, {130, 100}, {130, 129}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(Painted(s, x, y));
    }
    for (auto [x, y] : {std::pair{100, 100}, {159, 100}, {100, 129}, {159, 129}, {99, 115}, {160, 115}, {130, 130}}) {
        SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
        EXPECT_TRUE(Untouched(s, x, y));
    }
    // The rounded edge is smoothed: part way between ground and paint.
    const int red = s.At(102, 102) & 255;
    // Red is 10 in the ground and 200 in the paint, so a value strictly between shows blending.
    EXPECT_GT(red, 10);
    EXPECT_LT(red, 200);
}

TEST(RoundShapes, RingPaintsItsBandOnlyAndHalfOpacityBlends) {
    Surface s = Ground();
    // The band is 2 thick, measured inwards: rows 100 and 101 are painted, 102 is not.
    draw::RoundRing(s, 100, 100, 60, 30, 8, 2, kPaint);
    EXPECT_TRUE(Painted(s, 130, 100));
    EXPECT_TRUE(Painted(s, 130, 101));
    EXPECT_TRUE(Untouched(s, 130, 102));
    EXPECT_TRUE(Untouched(s, 130, 115));
    EXPECT_TRUE(Painted(s, 159, 115));
    EXPECT_TRUE(Untouched(s, 157, 115));
    Surface half = Ground();
    draw::FillRoundRect(half, 0, 0, 20, 20, 4, Rgb(210, 20, 30, 128));
    // 10 + (210 - 10) * 128 / 255 is about 110.
    EXPECT_NEAR(half.At(10, 10) & 255, 110, 2);
}

TEST(RoundShapes, ShapesPastTheSurfaceEdgeAreClipped) {
    Surface s = Ground();
    // The plate spans x -20 to 829 and y -20 to 629, past each edge, and its rounded corners fall
    // outside the surface, so (0, 0) is solid paint.
    draw::FillRoundRect(s, -20, -20, 850, 650, 12, kPaint);
    draw::RoundRing(s, 790, 590, 40, 40, 6, 3, kPaint);
    EXPECT_TRUE(Painted(s, 0, 0));
    EXPECT_TRUE(Painted(s, 799, 599));
}

}  // namespace
}  // namespace vx
