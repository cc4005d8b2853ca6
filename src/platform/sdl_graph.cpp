#include "platform/sdl_graph.h"

namespace vx {

SDL_Renderer* CreateBestRenderer(SDL_Window* window, bool& vsync) {
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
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
    window_ = SDL_CreateWindow("Vendrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window_) {
        error_ = std::string("Cannot open the game window: ") + SDL_GetError();
        return false;
    }
    SetIcon();
    renderer_ = CreateBestRenderer(window_, vsync_);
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
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    return true;
}

void SdlPowerGraph::StopDevice() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
}

void SdlPowerGraph::SetFullScreen(bool on) {
    if (on == fullScreen_) return;
    fullScreen_ = on;
    if (window_) SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPowerGraph::PresentFrame(const Surface& s) {
    if (!renderer_) return;
    SDL_UpdateTexture(texture_, nullptr, s.Pixels(), Surface::kWidth * 4);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    Rect r = LetterboxRect(ow, oh);
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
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
