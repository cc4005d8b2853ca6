// The main loop's pass over a scripted window: the order of a pass, the
// ticks it owes, a window finishing and the next taking over.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "app/main_loop.h"

namespace vx {
namespace {

struct ScriptedWindow : LoopWindow {
    std::vector<std::string>* log;  // shared by the windows of a test
    std::string name;
    bool done = false;
    bool mayTick = true;
    bool paced = true;
    int ticks = 0;
    int holdAfterTick = 0;  // the tick of that number holds the rest
    int stopEventsAt = -1;  // the event type that leaves the queue for the next pass
    int doneAtEvent = -1;

    ScriptedWindow(std::vector<std::string>& l, std::string n) : log(&l), name(std::move(n)) {}
    void Note(const std::string& what) { log->push_back(name + " " + what); }
    bool Event(const SDL_Event& e) override {
        Note("event " + std::to_string(e.type));
        if (static_cast<int>(e.type) == doneAtEvent) done = true;
        return static_cast<int>(e.type) != stopEventsAt;
    }
    void BeginPass(double, PowerTimer&) override { Note("begin"); }
    void Tick() override {
        Note("tick");
        if (++ticks == holdAfterTick) mayTick = false;
    }
    bool MayTick() const override { return mayTick; }
    void Draw() override { Note("draw"); }
    bool Done() const override { return done; }
    bool PacedByTicks() const override { return paced; }
    double ShortestPassSeconds() const override { return 0.25; }
};

struct Loop {
    std::vector<std::string>& log;
    std::deque<SDL_Event> queue;
    std::deque<ScriptedWindow*> windows;
    MainLoop loop{[this]() -> LoopWindow* {
                      if (windows.empty()) return nullptr;
                      ScriptedWindow* w = windows.front();
                      windows.pop_front();
                      return w;
                  },
                  [this](SDL_Event& e) {
                      if (queue.empty()) return false;
                      e = queue.front();
                      queue.pop_front();
                      return true;
                  }};
    Loop(std::vector<std::string>& l, std::initializer_list<ScriptedWindow*> ws) : log(l), windows(ws) {}
    void Queue(std::initializer_list<Uint32> types) {
        for (Uint32 t : types) {
            SDL_Event e{};
            e.type = t;
            queue.push_back(e);
        }
    }
    std::vector<std::string> Take() { return std::exchange(log, {}); }
};

using Lines = std::vector<std::string>;

TEST(MainLoop, APassIsEventsThenTheOwedTicksThenOneDrawing) {
    std::vector<std::string> log;
    ScriptedWindow w(log, "w");
    Loop l(log, {&w});
    // The first pass of a window owes nothing, whatever came before it.
    l.Queue({1, 2});
    ASSERT_TRUE(l.loop.Pass(5.0));
    EXPECT_EQ(l.Take(), (Lines{"w event 1", "w event 2", "w begin", "w draw"}));
    // 50 ms at 50 ticks a second: two and a half, the half carried.
    ASSERT_TRUE(l.loop.Pass(0.05));
    EXPECT_EQ(l.Take(), (Lines{"w begin", "w tick", "w tick", "w draw"}));
    ASSERT_TRUE(l.loop.Pass(0.05));
    EXPECT_EQ(w.ticks, 5);
    l.Take();
    // An event can leave the rest of the queue to the next pass.
    w.stopEventsAt = 7;
    l.Queue({7, 8});
    l.loop.Pass(0);
    l.loop.Pass(0);
    EXPECT_EQ(l.Take(), (Lines{"w event 7", "w begin", "w draw", "w event 8", "w begin", "w draw"}));
}

TEST(MainLoop, ATickThatHoldsTheTicksEndsThemButTheWindowIsStillDrawn) {
    std::vector<std::string> log;
    ScriptedWindow w(log, "w");
    w.holdAfterTick = 2;
    Loop l(log, {&w});
    l.loop.Pass(0);
    l.loop.Pass(0.1);  // five were owed
    EXPECT_EQ(w.ticks, 2);
    l.Take();
    // Held: the desktop wakes at the window's own pace, not for a tick.
    EXPECT_DOUBLE_EQ(l.loop.SecondsToNextPass(), 0.25);
    l.loop.Pass(0.1);
    EXPECT_EQ(l.Take(), (Lines{"w begin", "w draw"}));
    w.mayTick = true;
    EXPECT_LE(l.loop.SecondsToNextPass(), 0.02 + 1e-5);
    w.paced = false;
    EXPECT_DOUBLE_EQ(l.loop.SecondsToNextPass(), 0.25);
}

TEST(MainLoop, AFinishedWindowGivesWayToTheNextAndTheLastEndsTheLoop) {
    std::vector<std::string> log;
    ScriptedWindow a(log, "a"), never(log, "never"), b(log, "b");
    never.done = true;  // could not open: skipped
    a.doneAtEvent = 3;
    Loop l(log, {&a, &never, &b});
    l.loop.Pass(0);
    l.Take();
    // Done in its events: nothing more of that pass, not even the rest of the queue.
    l.Queue({3, 4});
    EXPECT_TRUE(l.loop.Pass(1.0));
    EXPECT_EQ(l.Take(), (Lines{"a event 3"}));
    // The next window starts afresh: the time its opening took earns no ticks.
    EXPECT_TRUE(l.loop.Pass(1.0));
    EXPECT_EQ(l.Take(), (Lines{"b event 4", "b begin", "b draw"}));
    b.done = true;
    EXPECT_FALSE(l.loop.Pass(0.02));
    EXPECT_FALSE(l.loop.Pass(0.02));
    EXPECT_TRUE(l.Take().empty());
}

}  // namespace
}  // namespace vx
