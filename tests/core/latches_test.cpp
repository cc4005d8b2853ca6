/*
 * Checks how one 16-bit code stands for a key, a joystick button or a stick direction, and how a
 * latch makes a held input fire once. The snapshot in InputState says what is down now, while the
 * latches remember what has already fired. A caller runs ReleaseLatches on the new snapshot, asks
 * Fires, then calls SetLatch; BindableInput goes the other way, from a snapshot to a code.
 */
#include <gtest/gtest.h>

#include "core/latches.h"
#include "harness.h"

namespace vx::test {
namespace {

// The high byte is the joystick number counted from 1, the low byte a button or one of the stick
// zones 200, 210, 220 and 230. Pad(1, 200) is 456, so it cannot be mistaken for scan code 200.
uint16_t Pad(int j, int low) { return static_cast<uint16_t>(j << 8 | low); }

InputSnapshot WithStick(int32_t x, int32_t y) {
    InputSnapshot s;
    s.Joysticks.resize(1);
    s.Joysticks[0].X = x;
    s.Joysticks[0].Y = y;
    return s;
}

TEST(Latches, HeldKeyFiresOnceAndAgainAfterRelease) {
    InputState in;
    int fired = 0;
    // Releasing comes before the Fires test, so a latch is dropped on the tick that sees the key
    // up. The run below fires on its first and fifth ticks.
    auto tick = [&](bool down) {
        in.Snap.Keys[57] = down ? 0x80 : 0;
        ReleaseLatches(in);
        if (Fires(in, 57)) {
            ++fired;
            SetLatch(in, 57);
        }
    };
    for (bool down : {true, true, true, false, true, true}) tick(down);
    EXPECT_EQ(fired, 2);
}

// The last two rows push the stick to its limits and check that the opposite zone stays off.
TEST(Latches, StickZonesAreStrictAtFifteenThousand) {
    struct Case {
        int32_t x, y;
        int low;
        bool pressed;
    } cases[] = {
        {0, -15000, 200, false}, {0, -15001, 200, true}, {0, 15000, 210, false}, {0, 15001, 210, true},
        {-15000, 0, 220, false}, {-15001, 0, 220, true}, {15000, 0, 230, false}, {15001, 0, 230, true},
        {0, -32768, 210, false}, {32767, 0, 220, false},
    };
    for (const Case& c : cases) {
        InputState in;
        in.Snap = WithStick(c.x, c.y);
        EXPECT_EQ(IsPressed(in, Pad(1, c.low)), c.pressed) << c.x << "," << c.y << " " << c.low;
    }
}

// At exactly -15000 the zone is not pressed, yet its latch holds; it lets go only from -14999
// inwards. A stick resting on the line therefore cannot fire again and again.
TEST(Latches, StickLatchHoldsAtTheZoneEdgeAndLetsGoInside) {
    struct Case {
        int32_t y;
        bool stillLatched;
    } cases[] = {{-15000, true}, {-20000, true}, {-14999, false}, {0, false}};
    for (const Case& c : cases) {
        InputState in;
        SetLatch(in, Pad(1, 200));
        in.Snap = WithStick(0, c.y);
        ReleaseLatches(in);
        EXPECT_EQ(IsLatched(in, Pad(1, 200)), c.stillLatched) << c.y;
    }
}

TEST(Latches, ButtonLatchesPerJoystickAndFourthJoystickIgnored) {
    InputState in;
    in.Snap.Joysticks.resize(4);
    in.Snap.Joysticks[1].Buttons[5] = 1;
    in.Snap.Joysticks[3].Buttons[5] = 1;
    EXPECT_TRUE(IsPressed(in, Pad(2, 5)));
    EXPECT_FALSE(IsPressed(in, Pad(1, 5)));
    EXPECT_FALSE(IsPressed(in, Pad(4, 5)));
    SetLatch(in, Pad(2, 5));
    SetLatch(in, Pad(4, 5));  // no latch record: nothing happens
    EXPECT_TRUE(IsLatched(in, Pad(2, 5)));
    EXPECT_FALSE(IsLatched(in, Pad(1, 5)));
    ReleaseLatches(in);
    EXPECT_TRUE(IsLatched(in, Pad(2, 5)));
    in.Snap.Joysticks[1].Buttons[5] = 0;
    ReleaseLatches(in);
    EXPECT_FALSE(IsLatched(in, Pad(2, 5)));
}

// Keys are scanned upwards, then buttons, then the stick, and each hit replaces the one before; 0
// means nothing was hit. Escape, scan code 1, is passed over, which the row with escape alone
// proves.
TEST(BindableInput, LastHitInScanOrderWins) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        int button;        // joystick 1 button, -1 none
        int32_t x, y;      // joystick 1 stick
        uint16_t expected;
    } cases[] = {
        {"higher scan code", {30, 48}, -1, 0, 0, 48},
        {"joystick beats keys", {200}, 3, 0, 0, Pad(1, 3)},
        {"stick beats buttons", {}, 3, 20000, 0, Pad(1, 230)},
        {"right beats up", {}, -1, 20000, -20000, Pad(1, 230)},
        {"escape is no binding", {1, 16}, -1, 0, 0, 16},
        {"escape alone is nothing", {1}, -1, 0, 0, 0},
        {"a stick on the line is nothing", {}, -1, 15000, -15000, 0},
    };
    for (const Case& c : cases) {
        Harness h;
        InputSnapshot s = WithStick(c.x, c.y);
        for (int k : c.keys) s.Keys[k] = 0x80;
        if (c.button >= 0) s.Joysticks[0].Buttons[c.button] = 1;
        h.st.input.Snap = s;
        EXPECT_EQ(BindableInput(h.st.input), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vx::test
