// The launcher dialog's look: Dear ImGui over an SDL renderer, drawing
// TForm2's controls where the dialog has them and passing their clicks to
// its handlers. The window and its pace are the launcher window's.
#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "app/launcher/launcher.h"

namespace vx {

class GamesOnNetwork;

class LauncherView {
public:
    // Dear ImGui on the window's renderer, with the dialog's style, fonts
    // and logo. `games`, when given, is the list of games on the network
    // that the name box offers. The dialog keeps its 332x256 layout and is
    // drawn `scale` times as large, its lettering rasterised at that size.
    LauncherView(TForm2& form, SDL_Window* window, SDL_Renderer* renderer, const std::string& programDir,
                 GamesOnNetwork* games, float scale = 1);
    ~LauncherView();
    LauncherView(const LauncherView&) = delete;
    LauncherView& operator=(const LauncherView&) = delete;

    void Event(const SDL_Event& e);
    // A text box has the keyboard.
    bool TypingText() const;
    // Draws and presents one frame, then runs what its clicks asked for
    // that may open a message box. `buttonAt`: where a mouse button went
    // down or up in this pass's events, which the frame must see there.
    void Frame(bool keyReleased, const SDL_Point* buttonAt);

private:
    struct Parts;
    std::unique_ptr<Parts> p_;
    float scale_ = 1;
};

}  // namespace vx
