#include <gtest/gtest.h>

#include "relay/limits.h"

namespace vx::relay {
namespace {

TEST(RelayLimits, WrongCodesWaitLongerAndLongerThenAreForgiven) {
    Limits lim;  // 5 free, then 1, 2, 4 ... 30 s
    AttemptLimiter a(lim);
    double t = 100;
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(a.DelayFor("10.0.0.1", t), 0) << i;
        a.Failed("10.0.0.1", t);
    }
    struct Step {
        double delay;
    } steps[] = {{1}, {2}, {4}, {8}, {16}, {30}, {30}};
    for (const Step& s : steps) {
        EXPECT_DOUBLE_EQ(a.DelayFor("10.0.0.1", t), s.delay);
        EXPECT_DOUBLE_EQ(a.DelayFor("10.0.0.1", t + s.delay / 2), s.delay / 2);
        t += s.delay;
        EXPECT_EQ(a.DelayFor("10.0.0.1", t), 0);
        a.Failed("10.0.0.1", t);
    }
    // Another address guesses freely; its neighbour's count is its own.
    EXPECT_EQ(a.DelayFor("10.0.0.2", t), 0);
    // A quiet minute forgets it all.
    EXPECT_EQ(a.DelayFor("10.0.0.1", t + 60), 0);
    a.Failed("10.0.0.1", t + 60);
    EXPECT_EQ(a.DelayFor("10.0.0.1", t + 60), 0);
    a.Prune(t + 200);
    EXPECT_EQ(a.Tracked(), 0u);
}

TEST(RelayLimits, AddressesHoldOnlyTheirShare) {
    AddressCount c(2);
    EXPECT_TRUE(c.Take("a"));
    EXPECT_TRUE(c.Take("a"));
    EXPECT_FALSE(c.Take("a"));
    EXPECT_TRUE(c.Take("b"));
    c.Give("a");
    EXPECT_TRUE(c.Take("a"));
    c.Give("zz");  // never taken: nothing happens
    EXPECT_EQ(c.Of("a"), 2u);
}

TEST(RelayLimits, TheByteRateLetsABurstThroughThenPaces) {
    RateBucket b(1000, 4000);
    EXPECT_EQ(b.Spend(4000, 0), 0);
    EXPECT_DOUBLE_EQ(b.Spend(500, 0), 0.5);  // half a second's worth overdrawn
    EXPECT_DOUBLE_EQ(b.Spend(0, 0.5), 0);
    EXPECT_EQ(b.Spend(1000, 10), 0);         // refilled, never beyond the burst
    EXPECT_DOUBLE_EQ(b.Spend(3500, 10), 0.5);
}

}  // namespace
}  // namespace vx::relay
