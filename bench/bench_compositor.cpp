// One typical game-screen frame drawn by our compositor and, for comparison,
// by SDL2's own software renderer with the nearest SDL blend modes on the
// same pictures. Prints nanoseconds per frame for both and their ratio.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "render/surface.h"

namespace vx {
namespace {

// A page has 16 columns and 6 rows, 96 cells for the characters 32 to 127. The font file and SDL's
// text loop both work out cells from these numbers, so they must change together.
constexpr int kGlyphW = 12, kGlyphH = 16, kPageColumns = 16;

// Calls texel row by row, so pixel (x, y) lands at y * w + x. The pattern size equals the picture
// size, which makes the whole picture pattern 0.
Picture Make(int w, int h, Colour (*texel)(int x, int y)) {
    Picture p;
    p.Width = p.PatternWidth = w;
    p.Height = p.PatternHeight = h;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) p.Pixels.push_back(texel(x, y));
    // Has to follow the loop, since it works on the finished pixels.
    p.FindRuns();  // as the loaders do
    return p;
}

struct Sprite {
    int x, y;
};

void WriteBenchFont(const Picture& page, int glyphW, int glyphH, const std::string& name, PowerFont& font);

// The pictures and the draw list of one frame, shared by both renderers.
struct Scene {
    Picture background = Make(800, 600, [](int x, int y) { return Rgb(x, y, x ^ y, 255); });
    // A keyed tile: opaque with transparent corners, as the sets draw them.
    Picture tile = Make(18, 18, [](int x, int y) {
        // True in four 2x2 squares, at x and y of 0, 1, 16 and 17.
        const bool corner = (x < 2 || x > 15) && (y < 2 || y > 15);
        return corner ? Colour{0} : Rgb(40 + 10 * x, 200 - 8 * y, 120, 255);
    });
    // A triangle pointing up: rows 0 and 1 stay empty, and row 49 reaches from x = 2 to 48.
    Picture arrow = Make(50, 50, [](int x, int y) { return std::abs(x - 25) < y / 2 ? Rgb(200, 200, 255, 255) : 0u; });
    // Glyph coverage as the font loader leaves it: grey level = alpha.
    Picture page = Make(kGlyphW * kPageColumns, kGlyphH * 6, [](int x, int y) {
        const int gx = x % kGlyphW - kGlyphW / 2, gy = y % kGlyphH - kGlyphH / 2;
        // Distance from a ring of radius 4.5 about the cell's centre. Coverage is full up to 0.5
        // away and falls to nothing at 1.5, so each cell holds the same soft-edged ring.
        const double d = std::fabs(std::sqrt(double(gx * gx + gy * gy)) - 4.5);
        const int c = std::clamp(static_cast<int>(255 * (1.5 - d)), 0, 255);
        return Rgb(c, c, c, c);
    });
    // texts and strings run in parallel: entry i of one belongs to entry i of the other.
    std::vector<Sprite> tiles, tinted, texts;
    std::vector<std::string> strings;
    PowerFont font;

    Scene() {
        // 30 tiles to a row: 23 full rows and 10 tiles in the last, which starts at y = 445.
        for (int i = 0; i < 700; ++i) tiles.push_back({131 + 18 * (i % 30), 31 + 18 * (i / 30)});
        // The offset of 180 is ten tiles, so this 10x10 block lies exactly on tiles already drawn
        // and adds to their colour.
        for (int i = 0; i < 100; ++i) tinted.push_back({131 + 18 * (i % 10) + 180, 31 + 18 * (i / 10) + 180});
        for (int i = 0; i < 30; ++i) {
            texts.push_back({40 + 25 * (i % 5), 40 + 18 * i});
            strings.push_back("SCORE " + std::to_string(1000 + 37 * i));
        }
        // The page is ready here because member initialisers run before the constructor's body.
        WriteFont();
    }

    void WriteFont() { WriteBenchFont(page, kGlyphW, kGlyphH, "vx_bench", font); }
};

// A BMFont description and its page, written where the loader reads them.
void WriteBenchFont(const Picture& page, int glyphW, int glyphH, const std::string& name, PowerFont& font) {
    // The name keeps the files of the two kinds of scene apart. The page is named in the
    // description without its folder.
    const std::string dir = "/tmp/", pageName = name + "_page.tga";
    // An 18-byte TGA header for an uncompressed true-colour picture. Width and height go low byte
    // first: 416 becomes 160, 1.
    std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int v : {page.Width, page.Height}) tga.push_back(v & 255), tga.push_back(v >> 8);
    tga.push_back(32);
    // 8 alpha bits and the top row first, matching the order of Pixels.
    tga.push_back(0x28);
    // Coverage goes into the alpha byte alone; the colour is plain white.
    for (Colour c : page.Pixels) tga.insert(tga.end(), {255, 255, 255, static_cast<uint8_t>(c >> 24)});
    std::ofstream(dir + pageName, std::ios::binary).write(reinterpret_cast<const char*>(tga.data()), tga.size());
    std::ofstream fnt(dir + name + ".fnt");
    fnt << "common lineHeight=" << glyphH << " base=" << glyphH - 3 << " scaleW=" << page.Width
        << " scaleH=" << page.Height << " pages=1\npage id=0 file=\"" << pageName << "\"\n";
    // Cells follow the character code: 'A' is 65, so cell 33, column 1 and row 2, which is x = 12,
    // y = 32 with 12x16 glyphs.
    for (int id = 32; id < 128; ++id)
        fnt << "char id=" << id << " x=" << (id - 32) % kPageColumns * glyphW
            << " y=" << (id - 32) / kPageColumns * glyphH << " width=" << glyphW << " height=" << glyphH
            << " xoffset=0 yoffset=0 xadvance=" << glyphW - 1 << " page=0 chnl=15\n";
    // Closing writes out what is still buffered, so that LoadFont reads a complete file. The
    // page's stream was a temporary and closed at the end of its own statement.
    fnt.close();
    font.LoadFont(dir + name + ".fnt");
}

// The list as the game screen draws it, less ClearFrame: the background
// covers the surface but for its top row and left column.
void DrawFrame(Surface& s, const Scene& scene, int frame) {
    // The order counts from here on: each blended draw depends on what lies below it, and the
    // multiply comes last to darken everything.
    s.DrawPattern(scene.background, 1, 1, 0, kCopy);
    for (const Sprite& t : scene.tiles) s.DrawPattern(scene.tile, t.x, t.y, 0, kBlend);
    for (const Sprite& t : scene.tinted) s.DrawPatternTinted(scene.tile, t.x, t.y, Grey(120), 0, kAddAlpha);
    for (size_t i = 0; i < scene.texts.size(); ++i)
        scene.font.DrawText(s, scene.strings[i], scene.texts[i].x, scene.texts[i].y, Rgb(250, 220, 90));
    // A full turn is 256 steps, hence the mask, and the scale is in 256ths: 500 is nearly double
    // size.
    s.DrawPatternRotated(scene.arrow, 393, 65, frame & 255, 500, Grey(200), 0, kAdd);
    s.FillRectangle(0, 0, 800, 600, Grey(128), kMultiply);
}

// The options screen: an opaque tile repeated over the surface, an 800x600
// keyed picture added on top with holes where the menu shows through, about
// twenty texts in a larger anti-aliased font at the menu's scales, and the
// pointer.
struct OptionsScene {
    // These hide the outer constants inside this struct, so its page is 416x180; the column count
    // stays the shared one.
    static constexpr int kGlyphW = 26, kGlyphH = 30;
    Picture back = Make(108, 108, [](int x, int y) { return Rgb(20 + x / 2, 10 + y / 3, 60 + (x ^ y) / 4, 255); });
    Picture screen = Make(800, 600, [](int x, int y) {
        // The first part opens a box in each 400 pixel half, x from 11 to 389 within it. The
        // second opens one wide band from x = 11 to the right edge.
        const bool hole = (y > 100 && y < 280 && x % 400 > 10 && x % 400 < 390) || (y > 290 && y < 480 && x > 10);
        return hole ? Colour{0} : Rgb(x / 8, 30, y / 6 + 20, 255);
    });
    // The part outside the triangle is opaque black, which adds nothing when the pointer is drawn
    // with kAdd.
    Picture pointer =
        Make(40, 40, [](int x, int y) { return x + y < 30 ? Rgb(200, 220, 255, 255) : Rgb(0, 0, 0, 255); });
    Picture page = Make(kGlyphW * kPageColumns, kGlyphH * 6, [](int x, int y) {
        const int gx = x % kGlyphW - kGlyphW / 2, gy = y % kGlyphH - kGlyphH / 2;
        const double d = std::fabs(std::sqrt(double(gx * gx + gy * gy)) - 8);
        // Full coverage up to 1.5 from the ring of radius 8, then a fade over two pixels to
        // nothing at 3.5.
        const int c = std::clamp(static_cast<int>(255 * (3.5 - d) / 2), 0, 255);
        return Rgb(c, c, c, c);
    });
    struct Text {
        std::string text;
        int x, y, scale;
    };
    // Drawn in this order, so the repeated "MODE - A" is drawn twice at one place.
    std::vector<Text> texts = {
        {"START", 320, 530, 400},
        {"FADING : ON", 67, 444, 300},
        {"BORDERLINE : OFF", 437, 444, 300},
        {"MODE - A", 102, 301, 300},
        {"MODE - A", 102, 301, 300},
        {"MODE - B", 327, 301, 300},
        {"LEVEL  :  0", 22, 371, 260},
        {"MODE - C", 552, 301, 300},
        {"HIGH  :  0", 240, 371, 260},
        {"RANDOM", 636, 371, 260},
        {"RANDOM", 423, 372, 240},
        {"MOVE-UP  :  UP", 18, 115, 260},
        {"MOVE-DOWN  :  DOWN", 18, 155, 260},
        {"MOVE-LEFT  :  LEFT", 18, 195, 260},
        {"MOVE-RIGHT  :  RIGHT", 18, 235, 260},
        {"TURN-LEFT  :  A", 418, 115, 260},
        {"TURN-RIGHT  :  S", 418, 155, 260},
        {"PAUSE  :  P", 418, 195, 260},
        {"NEXT  :  N", 418, 235, 260},
    };
    PowerFont font;

    OptionsScene() { WriteBenchFont(page, kGlyphW, kGlyphH, "vx_bench_options", font); }
};

// The scene is not const because each text sets the font's Scale before it is drawn.
void DrawOptionsFrame(Surface& s, OptionsScene& scene, int frame) {
    s.ClearFrame();
    // The tiles move one pixel up and left per frame. After 108 frames, the tile's own size, the
    // shift returns to 0 without a visible jump.
    const int pulse = frame % 108;
    for (int c = 0; c <= 9; ++c)
        for (int r = 0; r <= 7; ++r) s.DrawPattern(scene.back, 108 * c + 1 - pulse, 108 * r + 1 - pulse, 0, kBlend);
    s.DrawPattern(scene.screen, 1, 1, 0, kAdd);
    for (const OptionsScene::Text& t : scene.texts) {
        scene.font.Scale = t.scale;
        scene.font.DrawText(s, t.text, t.x, t.y, Rgb(0, 0, 140));
    }
    s.DrawPattern(scene.pointer, 300 + frame % 200, 200, 0, kAdd);
}

// Holds SDL copies of the same pictures, uploaded once so that a frame's time has no upload in it.
// It frees its raw pointers itself and so must not be copied.
struct SdlScene {
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture *background = nullptr, *tile = nullptr, *arrow = nullptr, *page = nullptr;

    SDL_Texture* Upload(const Picture& p, SDL_BlendMode mode) {
        // This format has red in the lowest byte and alpha in the highest, as Colour does, so
        // pixels go over unconverted. The pitch is in bytes, four per pixel.
        SDL_Texture* t =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, p.Width, p.Height);
        SDL_UpdateTexture(t, nullptr, p.Pixels.data(), p.Width * 4);
        SDL_SetTextureBlendMode(t, mode);
        return t;
    }
    explicit SdlScene(const Scene& scene) {
        // SDL reads this hint when a texture is created, so it has to come before the uploads.
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        target = SDL_CreateRGBSurfaceWithFormat(0, 800, 600, 32, SDL_PIXELFORMAT_ABGR8888);
        // The renderer draws straight into target, which must therefore outlive it.
        renderer = SDL_CreateSoftwareRenderer(target);
        background = Upload(scene.background, SDL_BLENDMODE_NONE);
        tile = Upload(scene.tile, SDL_BLENDMODE_BLEND);
        arrow = Upload(scene.arrow, SDL_BLENDMODE_ADD);
        page = Upload(scene.page, SDL_BLENDMODE_BLEND);
    }
    ~SdlScene() {
        // Textures go first, because destroying the renderer would free them too and leave these
        // pointers dangling.
        for (SDL_Texture* t : {background, tile, arrow, page}) SDL_DestroyTexture(t);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
};

void DrawFrame(SdlScene& sdl, const Scene& scene, int frame) {
    SDL_Renderer* r = sdl.renderer;
    SDL_Rect full = {1, 1, 800, 600};
    SDL_RenderCopy(r, sdl.background, nullptr, &full);
    // Colour and blend mode stay with a texture, and the tinted pass below left both changed in
    // the last frame.
    SDL_SetTextureColorMod(sdl.tile, 255, 255, 255);
    SDL_SetTextureBlendMode(sdl.tile, SDL_BLENDMODE_BLEND);
    for (const Sprite& t : scene.tiles) {
        SDL_Rect d = {t.x, t.y, 18, 18};
        SDL_RenderCopy(r, sdl.tile, nullptr, &d);
    }
    // SDL's additive mode weighs the source by its alpha, as effect 3 does.
    SDL_SetTextureColorMod(sdl.tile, 120, 120, 120);
    SDL_SetTextureBlendMode(sdl.tile, SDL_BLENDMODE_ADD);
    for (const Sprite& t : scene.tinted) {
        SDL_Rect d = {t.x, t.y, 18, 18};
        SDL_RenderCopy(r, sdl.tile, nullptr, &d);
    }
    SDL_SetTextureColorMod(sdl.page, 250, 220, 90);
    for (size_t i = 0; i < scene.texts.size(); ++i) {
        int x = scene.texts[i].x;
        for (unsigned char c : scene.strings[i]) {
            // 'S' is 83, so cell 51, column 3 and row 3, cut from x = 36, y = 48. Strings must
            // keep to the characters 32 to 127.
            SDL_Rect src = {(c - 32) % kPageColumns * kGlyphW, (c - 32) / kPageColumns * kGlyphH, kGlyphW, kGlyphH};
            SDL_Rect d = {x, scene.texts[i].y, kGlyphW, kGlyphH};
            SDL_RenderCopy(r, sdl.page, &src, &d);
            // The same step as the xadvance in the font file, so both renderers space the text
            // alike.
            x += kGlyphW - 1;
        }
    }
    SDL_SetTextureColorMod(sdl.arrow, 200, 200, 200);
    // 25000 / 256 gives 97. SDL places by the corner, so half of that, 48, is taken off the centre
    // (393, 65).
    const int size = 50 * 500 / 256;
    SDL_Rect d = {393 - size / 2, 65 - size / 2, size, size};
    // Turns the 256 steps into degrees: frame 64 gives 90.
    SDL_RenderCopyEx(r, sdl.arrow, nullptr, &d, (frame & 255) * 360.0 / 256, nullptr, SDL_FLIP_NONE);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_MOD);
    SDL_SetRenderDrawColor(r, 128, 128, 128, 255);
    SDL_RenderFillRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    // SDL may queue draw calls; without the flush, a frame's work could fall outside its measured
    // time.
    SDL_RenderFlush(r);
}

// Built on the first call and then shared, so both renderers draw the same pictures and lists.
Scene& TheScene() {
    static Scene scene;
    return scene;
}

void BM_CompositorFrame(benchmark::State& state) {
    Surface s;
    int frame = 0;
    for (auto _ : state) {
        DrawFrame(s, TheScene(), frame++);
        benchmark::DoNotOptimize(s.Pixels());
    }
}
BENCHMARK(BM_CompositorFrame)->Unit(benchmark::kMicrosecond);

void BM_OptionsFrame(benchmark::State& state) {
    static OptionsScene scene;
    // With an error set before it, the loop below runs no iterations.
    if (!scene.font.Loaded()) state.SkipWithError(scene.font.LoadMessage().c_str());
    Surface s;
    int frame = 0;
    for (auto _ : state) {
        DrawOptionsFrame(s, scene, frame++);
        benchmark::DoNotOptimize(s.Pixels());
    }
}
BENCHMARK(BM_OptionsFrame)->Unit(benchmark::kMicrosecond);

// While the options screen fades in or out, the whole surface is multiplied.
void BM_OptionsFadingFrame(benchmark::State& state) {
    static OptionsScene scene;
    Surface s;
    int frame = 0;
    for (auto _ : state) {
        DrawOptionsFrame(s, scene, frame++);
        // frame has already moved on, so the grey runs 1 to 255, then 0, and round again.
        s.FillRectangle(0, 0, 800, 600, Grey(frame & 255), kMultiply);
        benchmark::DoNotOptimize(s.Pixels());
    }
}
BENCHMARK(BM_OptionsFadingFrame)->Unit(benchmark::kMicrosecond);

void BM_SdlSoftwareFrame(benchmark::State& state) {
    SdlScene sdl(TheScene());
    int frame = 0;
    for (auto _ : state) {
        DrawFrame(sdl, TheScene(), frame++);
        benchmark::DoNotOptimize(sdl.target->pixels);
    }
}
BENCHMARK(BM_SdlSoftwareFrame)->Unit(benchmark::kMicrosecond);

// Median of several timed batches, so that one noisy batch does not decide.
template <typename Draw>
double NanosecondsPerFrame(Draw draw) {
    std::vector<double> batches;
    for (int batch = 0; batch < 9; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        // Frame numbers run on from 0 to 449, so both renderers draw the same arrow angles.
        for (int i = 0; i < 50; ++i) draw(batch * 50 + i);
        batches.push_back(std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
                          50);
    }
    std::sort(batches.begin(), batches.end());
    // Nine batches, so index 4 has four on either side.
    return batches[batches.size() / 2];
}

}  // namespace
}  // namespace vx

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    using namespace vx;
    // Concerns only our side: the SDL frame cuts its glyphs from the uploaded page and needs no
    // font file.
    if (!TheScene().font.Loaded()) std::printf("warning: %s\n", TheScene().font.LoadMessage().c_str());
    Surface s;
    SdlScene sdl(TheScene());
    const double ours = NanosecondsPerFrame([&](int f) { DrawFrame(s, TheScene(), f); });
    const double theirs = NanosecondsPerFrame([&](int f) { DrawFrame(sdl, TheScene(), f); });
    // A ratio below 1 means our compositor took less time.
    std::printf(
        "compositor %.0f ns/frame, SDL software renderer %.0f ns/frame, "
        "ratio %.2f\n",
        ours, theirs, ours / theirs);
    return 0;
}
