// The game window in the main loop: the game form's key events, its logic
// ticks and its drawing, until the form is closed or the battle connection
// is lost.
#pragma once

#include <functional>

#include "app/form/form1.h"
#include "app/main_loop.h"
#include "battle/battle_session.h"
#include "platform/sdl_graph.h"

namespace vx {

class GameWindow : public LoopWindow {
public:
    // `tick` is one logic tick of the program (the form's and what follows
    // it); `battle` may be null.
    GameWindow(TForm1& form, SdlPowerGraph& graph, BattleSession* battle, std::function<void()> tick)
        : form_(form), graph_(graph), battle_(battle), tick_(std::move(tick)) {}

    bool Event(const SDL_Event& e) override;
    void BeginPass(double elapsedSeconds, PowerTimer& timer) override;
    void Tick() override { tick_(); }
    bool MayTick() const override { return form_.st.frame.MayProcess; }
    void Draw() override;
    bool Done() const override { return form_.st.frame.Closed || lost_; }
    double ShortestPassSeconds() const override { return vx::ShortestPassSeconds(graph_.HasVsync()); }

private:
    TForm1& form_;
    SdlPowerGraph& graph_;
    BattleSession* battle_;
    std::function<void()> tick_;
    bool lost_ = false;
    unsigned menuPasses_ = 0;
};

}  // namespace vx
