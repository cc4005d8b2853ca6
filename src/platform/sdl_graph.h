// PowerGraph over SDL: the game window, one streaming texture that the
// finished 800x600 surface is uploaded into every frame, and the scaled,
// letterboxed present.
#pragma once

#include <SDL.h>

#include <string>

#include "platform/graph_device.h"

namespace vx {

class SdlPowerGraph : public GraphDevice {
public:
    explicit SdlPowerGraph(std::string programDir = ".") : programDir_(std::move(programDir)) {}
    ~SdlPowerGraph() override { StopDevice(); }

    bool StartDevice(DisplayMode mode) override;
    void StopDevice() override;
    void SetFullScreen(bool on) override;
    void PresentFrame(const Surface& s) override;

    SDL_Window* Window() const { return window_; }
    bool FullScreen() const { return fullScreen_; }
    // Whether presenting waits for the display (the loop then sleeps less).
    bool HasVsync() const { return vsync_; }
    // Why StartDevice failed.
    const std::string& Error() const { return error_; }

private:
    void SetIcon();

    std::string programDir_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool fullScreen_ = false;
    bool vsync_ = false;
    std::string error_;
};

// A renderer for `window`: accelerated with vsync where the driver has it,
// else SDL's software renderer. `vsync` tells which one came.
SDL_Renderer* CreateBestRenderer(SDL_Window* window, bool& vsync);

}  // namespace vx
