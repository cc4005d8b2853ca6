// PowerGraph over SDL: the game window and the scaled, letterboxed present
// of the finished 800x600 surface. Two ways to the screen: the window's own
// pixels (our scaler, then a shared-memory put; no GL), or an SDL renderer
// with one streaming texture.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "render/graph_device.h"
#include "render/present_scale.h"

namespace vx {

enum class PresentPath { Auto, WindowSurface, Renderer };

// VENDRIX_RENDER=surface or VENDRIX_RENDER=renderer forces a path; without
// it (Auto) a window uses its own surface and full screen uses the renderer
// when GL runs on a GPU (asked of a probe process, see gl_probe.h). On a
// machine without one the renderer is software GL, whose threads cost a core
// and whose code and buffers take some 60 MB for a picture this small, so
// full screen then scales with our own scaler into the window's pixels too.
PresentPath PresentPathFromEnvironment();

// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that
// runs on the CPU (Mesa's llvmpipe, softpipe, swrast and the like).
bool IsSoftwareGl(const std::string& glRenderer);

// The size the window system really gave `window` (X11); false where it
// cannot be asked. SDL takes a full-screen request as carried out, but with
// no window manager to do it the window keeps its old size.
bool WindowSystemSize(SDL_Window* window, int& w, int& h);

class SdlPowerGraph : public GraphDevice {
public:
    // `path` is the caller's to choose (PresentPathFromEnvironment for the program's windows).
    SdlPowerGraph(std::string programDir, PresentPath path)
        : programDir_(std::move(programDir)), path_(path) {}
    ~SdlPowerGraph() override { StopDevice(); }

    bool StartDevice(DisplayMode mode) override;
    void StopDevice() override;
    void SetFullScreen(bool on) override;
    void PresentFrame(const Surface& s) override;

    SDL_Window* Window() const { return window_; }
    bool FullScreen() const { return fullScreen_; }
    // Whether the picture goes through an SDL renderer (else our scaler).
    bool UsesRenderer() const { return renderer_ != nullptr; }
    // Whether presenting waits for the display.
    bool HasVsync() const { return vsync_; }
    // Why StartDevice failed.
    const std::string& Error() const { return error_; }

private:
    bool OpenWindow(Uint32 flags, int w, int h);
    bool StartRenderer();
    void PresentThroughRenderer(const Surface& s);
    void PresentToWindowSurface(const Surface& s);
    void SetIcon();
    // In full screen, the part of SDL's window the window system really
    // shows: the picture is fitted to that and follows it when it changes.
    void NoteShownSize();
    // Notes the window events after which the whole picture is put anew.
    static int WatchWindow(void* self, SDL_Event* e);

    std::string programDir_;
    PresentPath path_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    // For a window whose pixels are neither XRGB nor XBGR: scaled here,
    // then converted by SDL.
    SDL_Surface* staging_ = nullptr;
    PresentScaler scaler_;
    // What the scaler last wrote into, and whether it must all be put again.
    SDL_Surface* shownTarget_ = nullptr;
    void* shownPixels_ = nullptr;
    bool repaintAll_ = true;
    std::vector<SDL_Rect> rects_;
    bool fullScreen_ = false;
    int shownW_ = 0, shownH_ = 0;  // 0: as SDL says
    int sizeCheckCountdown_ = 0;
    bool sizeUnknown_ = true;
    bool softwareRenderer_ = false;
    bool vsync_ = false;
    std::string error_;
};

// A renderer for a dialog window (ImGui needs one). On the window-surface
// path it is SDL's software renderer, which draws into the window's pixels
// without GL; on the renderer path accelerated with vsync where the driver
// has it, else software. `vsync` tells whether presenting waits.
SDL_Renderer* CreateBestRenderer(SDL_Window* window, bool& vsync);

}  // namespace vx
