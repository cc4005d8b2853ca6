#include "platform/sdl_graph.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "platform/gl_probe.h"

namespace vx {
namespace {

// SDL would otherwise put a window's own pixels on screen through a GL
// texture, bringing back the very cost the window-surface path avoids. The
// choice is made once, at the first window surface, so it is set before
// any window asks for one.
void UseNativeWindowPixels() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

}  // namespace

bool WindowSystemSize(SDL_Window* window, int& w, int& h) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a) && a.width > 0 && a.height > 0) {
            w = a.width;
            h = a.height;
            return true;
        }
    }
#endif
    (void)window;
    (void)w;
    (void)h;
    return false;
}

PresentPath PresentPathFromEnvironment() {
    const char* v = std::getenv("VENDRIX_RENDER");
    if (v && std::strcmp(v, "renderer") == 0) return PresentPath::Renderer;
    if (v && std::strcmp(v, "surface") == 0) return PresentPath::WindowSurface;
    return PresentPath::Auto;
}

bool IsSoftwareGl(const std::string& glRenderer) {
    std::string s = glRenderer;
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "software"})
        if (s.find(cpu) != std::string::npos) return true;
    return false;
}

SDL_Renderer* CreateBestRenderer(SDL_Window* window, bool& vsync) {
    SDL_Renderer* r = nullptr;
    if (PresentPathFromEnvironment() == PresentPath::Renderer)
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) {
        UseNativeWindowPixels();
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    vsync = false;
    SDL_RendererInfo info;
    if (r && SDL_GetRendererInfo(r, &info) == 0) vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    return r;
}

bool SdlPowerGraph::StartDevice(DisplayMode mode) {
    if (window_) return true;
    fullScreen_ = mode == DisplayMode::Fullscreen;
    const bool half = mode == DisplayMode::WindowHalf;
    const int w = half ? Surface::kWidth / 2 : Surface::kWidth;
    const int h = half ? Surface::kHeight / 2 : Surface::kHeight;
    // Desktop full screen keeps the desktop's mode: a real mode switch would
    // stay behind if the game crashed.
    // Hidden until the renderer exists: making one may replace the window
    // (to give it an OpenGL context), and only the final one should appear.
    Uint32 flags = SDL_WINDOW_HIDDEN | (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    if (!OpenWindow(flags, w, h)) return false;
    bool useRenderer = path_ == PresentPath::Renderer;
    if (path_ == PresentPath::Auto && fullScreen_) {
        const std::string gl = ProbeGlRenderer();
        useRenderer = !gl.empty() && !IsSoftwareGl(gl);
    }
    if (useRenderer) {
        if (!StartRenderer()) return false;
    } else {
        UseNativeWindowPixels();
        vsync_ = false;
    }
    SDL_AddEventWatch(&SdlPowerGraph::WatchWindow, this);
    repaintAll_ = true;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

bool SdlPowerGraph::OpenWindow(Uint32 flags, int w, int h) {
    window_ = SDL_CreateWindow("Vendrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("Cannot open the game window: ") + SDL_GetError();
        return false;
    }
    SetIcon();
    return true;
}

bool SdlPowerGraph::StartRenderer() {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    const bool known = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0;
    vsync_ = known && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    softwareRenderer_ = known && (info.flags & SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("Cannot draw in the game window: ") + SDL_GetError();
        StopDevice();
        return false;
    }
    // Linear filtering for the scaled picture; set before the texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Red in the lowest byte, as the surface keeps its pixels.
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING,
                                 Surface::kWidth, Surface::kHeight);
    if (!texture_) {
        error_ = std::string("Cannot make the game picture: ") + SDL_GetError();
        StopDevice();
        return false;
    }
    // The surface's alpha byte is drawing bookkeeping, not transparency.
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    return true;
}

void SdlPowerGraph::StopDevice() {
    SDL_DelEventWatch(&SdlPowerGraph::WatchWindow, this);
    shownTarget_ = nullptr;
    shownPixels_ = nullptr;
    if (staging_) SDL_FreeSurface(staging_);
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    staging_ = nullptr;
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlPowerGraph::SetFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    sizeUnknown_ = true;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPowerGraph::PresentFrame(const Surface& s) {
    NoteShownSize();
    if (renderer_) {
        PresentThroughRenderer(s);
    } else if (window_) {
        PresentToWindowSurface(s);
    }
}

void SdlPowerGraph::PresentThroughRenderer(const Surface& s) {
    SDL_UpdateTexture(texture_, nullptr, s.Pixels(), Surface::kWidth * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    const int sw = std::min(ow, shownW_ > 0 ? shownW_ : ow), sh = std::min(oh, shownH_ > 0 ? shownH_ : oh);
    Rect r = LetterboxRect(sw, sh);
    // GL counts rows from the bottom of the drawable SDL believes in; the
    // part the window really shows is the top of what SDL calls its bottom.
    if (!softwareRenderer_) r.y += oh - sh;
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
}

void SdlPowerGraph::PresentToWindowSurface(const Surface& s) {
    // SDL makes a new one after the window has changed size.
    SDL_Surface* ws = SDL_GetWindowSurface(window_);
    if (!ws) return;
    const Uint32 format = ws->format->format;
    const bool xrgb = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    const bool xbgr = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
    SDL_Surface* target = ws;
    if (!xrgb && !xbgr) {
        if (staging_ && (staging_->w != ws->w || staging_->h != ws->h)) {
            SDL_FreeSurface(staging_);
            staging_ = nullptr;
        }
        if (!staging_) staging_ = SDL_CreateRGBSurfaceWithFormat(0, ws->w, ws->h, 32, SDL_PIXELFORMAT_ABGR8888);
        if (!staging_) return;
        target = staging_;
    }
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
    PixelTarget t;
    t.pixels = static_cast<uint32_t*>(target->pixels);
    // Only what the window really shows (see NoteShownSize).
    t.width = std::min(target->w, shownW_ > 0 ? shownW_ : target->w);
    t.height = std::min(target->h, shownH_ > 0 ? shownH_ : target->h);
    t.pitchPixels = target->pitch / 4;
    t.swapRedBlue = xrgb;
    // The window's pixels stay as we left them unless SDL made new ones or
    // the window system lost what was on screen.
    const bool kept = !repaintAll_ && target == shownTarget_ && target->pixels == shownPixels_;
    scaler_.ScaleChanges(s, t, kept);
    repaintAll_ = false;
    shownTarget_ = target;
    shownPixels_ = target->pixels;
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    rects_.clear();
    for (const Rect& w : scaler_.Written()) rects_.push_back(SDL_Rect{w.x, w.y, w.w, w.h});
    if (rects_.empty()) return;  // nothing new to show
    if (target == staging_)
        for (SDL_Rect& rect : rects_) SDL_BlitSurface(staging_, &rect, ws, &rect);
    SDL_UpdateWindowSurfaceRects(window_, rects_.data(), static_cast<int>(rects_.size()));
}

void SdlPowerGraph::NoteShownSize() {
    // Asked of the window system now and then, and after every window event:
    // one round trip, and sizes change seldom.
    if (!fullScreen_) {
        shownW_ = shownH_ = 0;
        return;
    }
    if (sizeCheckCountdown_-- > 0 && !sizeUnknown_) return;
    sizeCheckCountdown_ = 25;
    sizeUnknown_ = false;
    int w = 0, h = 0;
    if (!WindowSystemSize(window_, w, h)) {
        shownW_ = shownH_ = 0;
        return;
    }
    if (w != shownW_ || h != shownH_) repaintAll_ = true;
    shownW_ = w;
    shownH_ = h;
}

int SdlPowerGraph::WatchWindow(void* self, SDL_Event* e) {
    auto* g = static_cast<SdlPowerGraph*>(self);
    if (e->type == SDL_WINDOWEVENT && g->window_ && e->window.windowID == SDL_GetWindowID(g->window_)) {
        switch (e->window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            g->repaintAll_ = true;
            g->sizeUnknown_ = true;
            break;
        default:
            break;
        }
    }
    return 1;
}

void SdlPowerGraph::SetIcon() {
    // The icon is optional data; a game folder without one keeps SDL's.
    for (const char* name : {"/gfx/icon.tga", "/gfx/icon.bmp"}) {
        Picture pic;
        std::string path = programDir_ + name;
        if (!LoadImage(pic, path, 1, 1, 0, 0) || pic.Empty()) continue;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pic.Pixels.data(), pic.Width, pic.Height, 32,
                                                              pic.Width * 4, SDL_PIXELFORMAT_ABGR8888);
        if (!icon) continue;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
        return;
    }
}

}  // namespace vx
