#include "app/watch_window.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/counted.h"
#include "app/form/form1.h"
#include "app/launcher_fonts.h"
#include "app/watch_layout.h"
#include "app/launcher/live_side.h"
#include "battle/battle_net.h"
#include "battle/watch_server.h"
#include "frontend/sound.h"
#include "replay/format.h"
#include "platform/bass_audio.h"
#include "platform/sdl_graph.h"

namespace vx {

namespace {

// The host side's sound, held at zero volume until the watcher turns it on;
// the game's own volume changes (its fades) are kept and apply once it is on.
class WatchAudio : public BassAudio {
public:
    ~WatchAudio() {
        Stop();
        Free();
    }
    void SetGlobalVolumes(int music, int sample) override {
        music_ = music;
        sample_ = sample;
        Apply();
    }
    void GetGlobalVolumes(int& music, int& sample) override {
        music = music_;
        sample = sample_;
    }
    void Toggle() {
        on_ = !on_;
        Apply();
    }
    bool On() const { return on_; }

private:
    void Apply() { BassAudio::SetGlobalVolumes(on_ ? music_ : 0, on_ ? sample_ : 0); }
    bool on_ = false;
    int music_ = 100, sample_ = 100;
};

struct WatchSide {
    AudioOps silence;
    Ui quiet;
    std::unique_ptr<TForm1> form;
    std::unique_ptr<LiveSide> live;
};

// What a watcher reads about the end: which way the battle ended, and the
// tally and last game of each side.
std::string EndText(const watch::WatchClient& client) {
    if (client.EndedBy() == "joiner") return "The joiner left: the battle is over";
    if (client.EndedBy() == "host") return "The host ended the battle";
    if (client.HostWent()) return "The host has gone: the battle is over";
    return "The battle is over";
}

std::string ResultText(const WatchSide sides[2]) {
    if (!sides[0].live->LastEnd() && !sides[1].live->LastEnd()) return "No game was finished";
    return "Games won: host " + std::to_string(sides[0].live->Wins()) + ", joiner " +
           std::to_string(sides[1].live->Wins());
}

// Under a side: its last game's numbers, or why it is not shown.
std::string SideText(const LiveSide& live, bool host) {
    if (!live.Problem().empty()) return std::string(host ? "Host" : "Joiner") + " not shown: " + live.Problem();
    if (live.Playing()) return {};
    if (const replay::End* e = live.LastEnd())
        return "Last game: " + Counted(e->Score, "point", "points") + ", " + Counted(e->Lines, "line", "lines");
    return host ? "Waiting for the host's game" : "Waiting for the joiner's game";
}

}  // namespace

// The launcher's faces for every word of the window: the same lettering
// whatever graphics set the host plays in.
struct WatchFonts {
    ImFont *text = nullptr, *small = nullptr, *name = nullptr, *tally = nullptr, *banner = nullptr;
    float unit = 0;
};

void LoadWatchFonts(WatchFonts& f, float unit) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    atlas->Clear();
    const std::string regular = LauncherFontFile(false), bold = LauncherFontFile(true);
    auto add = [&](const std::string& file, float px) {
        if (!file.empty())
            if (ImFont* font = atlas->AddFontFromFileTTF(file.c_str(), std::round(px * unit))) return font;
        ImFontConfig c;
        c.SizePixels = std::round(px * unit);
        return atlas->AddFontDefault(&c);
    };
    f.text = add(regular, 19);
    f.small = add(regular, 15);
    f.name = add(bold, 28);
    f.tally = add(bold, 50);
    f.banner = add(bold, 32);
    f.unit = unit;
}

struct WatchWindow::Parts {
    ~Parts() {
        for (SDL_Texture* t : fields)
            if (t) SDL_DestroyTexture(t);
        if (imgui) {
            ImGuiContext* was = ImGui::GetCurrentContext();
            ImGui::SetCurrentContext(imgui);
            ImGui_ImplSDLRenderer_Shutdown();
            ImGui::DestroyContext(imgui);
            ImGui::SetCurrentContext(was == imgui ? nullptr : was);
        }
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
    }
    // Only the host side is heard: two games' tunes at once would be noise.
    WatchAudio sound;
    WatchSide sides[2];
    watch::WatchClient client;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* fields[2] = {nullptr, nullptr};
    // A context of its own: the launcher's may be alive behind this window.
    ImGuiContext* imgui = nullptr;
    WatchFonts fonts;
};

WatchWindow::WatchWindow(const std::string& host, int position, const std::string& programDir,
                         const std::string& saveDir, SdlUi& ui, const std::string& relay)
    : p_(std::make_unique<Parts>()), host_(host), ui_(ui) {
    const int port = watch::WatchPortFor(TcpPortFor(position, PortBaseFromEnvironment()));
    if (relay.empty()) p_->client.Start(host, static_cast<uint16_t>(port));
    else p_->client.StartRelay(relay, host);

    for (int i = 0; i < 2; ++i) {
        WatchSide& side = p_->sides[i];
        AudioOps* audio = i == 0 ? static_cast<AudioOps*>(&p_->sound) : &side.silence;
        side.form = std::make_unique<TForm1>(audio, nullptr, &side.quiet);
        TForm1& f = *side.form;
        f.st.frame.SaveDir = saveDir;
        f.FormCreate(programDir, 1);
        f.StartSequence("Window Full");
        // The tunes are loaded as the title loads them; the volumes stay at
        // zero until the watcher presses M.
        if (i == 0) StartAudio(f.st, f.svc);
        f.Initoptions();
        side.live = std::make_unique<LiveSide>(f);
    }
    if (!OpenWindow()) {
        status_ = 1;
        return;
    }
    ui.SetParent(p_->window);
    statusText_ = "Connecting to " + host + " ...";
}

WatchWindow::~WatchWindow() = default;

bool WatchWindow::OpenWindow() {
    SDL_Rect usable{0, 0, 1280, 1024};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 0, h = 0;
    DefaultWatchSize(usable.w, usable.h, w, h);
    p_->window = SDL_CreateWindow("Vendrix", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    bool vsync = false;
    if (p_->window) p_->renderer = CreateBestRenderer(p_->window, vsync);
    if (!p_->renderer) {
        ui_.ShowMessage(std::string("Cannot open the watching window: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(p_->window, 640, 400);
    SDL_ShowWindow(p_->window);  // only now: making the renderer may have replaced the window
    // The fields are scaled down smoothly, not by dropping rows.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    for (SDL_Texture*& t : p_->fields) {
        t = SDL_CreateTexture(p_->renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STREAMING, Surface::kWidth,
                              Surface::kHeight);
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    }
    ImGuiContext* was = ImGui::GetCurrentContext();
    p_->imgui = ImGui::CreateContext();
    ImGui::SetCurrentContext(p_->imgui);
    ImGui::GetIO().IniFilename = nullptr;
    ImGui_ImplSDLRenderer_Init(p_->renderer);
    ImGui::SetCurrentContext(was);
    return true;
}

bool WatchWindow::Event(const SDL_Event& e) {
    if (e.type == SDL_QUIT) End(0);
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) End(0);
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return true;
    if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) End(0);
    if (e.key.keysym.scancode == SDL_SCANCODE_M) p_->sound.Toggle();
    return true;
}

void WatchWindow::BeginPass(double, PowerTimer&) {
    std::vector<watch::Record> recs;
    const auto st = p_->client.Poll(recs);
    WatchSide* sides = p_->sides;
    for (const watch::Record& r : recs) sides[r.side == watch::Side::Host ? 0 : 1].live->Take(r);
    if (st == watch::WatchClient::Status::Failed) {
        ui_.ShowMessage("Cannot watch " + host_ + ": " + p_->client.Failure());
        End(1);
        return;
    }
    if (st == watch::WatchClient::Status::Watching)
        statusText_ = sides[0].live->Playing() || sides[1].live->Playing() ? "" : "Waiting for a game to begin ...";
    // The end stays on the screen until the watcher closes the window.
    if (st == watch::WatchClient::Status::Ended && !over_) over_ = true;
    resultText_.clear();
    if (over_) {
        statusText_ = EndText(p_->client);
        resultText_ = ResultText(sides);
    }
}

void WatchWindow::Tick() {
    NoteWinner();
    for (WatchSide& s : p_->sides) {
        // Far behind: the game so far at speed, then one tick at a time.
        int n = s.live->Behind() > 50 ? kCatchUpTicks : 1;
        while (n-- > 0 && s.live->Step()) {}
    }
}

namespace {

constexpr ImU32 kGold = IM_COL32(236, 196, 120, 255);
constexpr ImU32 kPale = IM_COL32(214, 200, 178, 255);
constexpr ImU32 kDim = IM_COL32(150, 132, 110, 255);
constexpr ImU32 kEdge = IM_COL32(150, 104, 56, 255);
constexpr ImU32 kPlate = IM_COL32(22, 14, 10, 255);

float Px(const ImFont* f) { return f->FontSize; }

void Plate(ImDrawList* dl, ImVec2 a, ImVec2 b, ImU32 edge, float unit, ImU32 fill = kPlate) {
    dl->AddRectFilled(a, b, fill, 6 * unit);
    dl->AddRect(a, b, edge, 6 * unit, 0, std::max(1.0f, 1.5f * unit));
}

// Centred on `centre` by the text's measured width.
void Centred(ImDrawList* dl, ImFont* font, const std::string& text, float centre, float y, ImU32 c) {
    const ImVec2 ts = font->CalcTextSizeA(Px(font), FLT_MAX, 0, text.c_str());
    dl->AddText(font, Px(font), ImVec2(std::round(centre - ts.x / 2), std::round(y)), c, text.c_str());
}

float Width(ImFont* font, const std::string& text) {
    return font->CalcTextSizeA(Px(font), FLT_MAX, 0, text.c_str()).x;
}

// A side's name in the header: the player's name, else its role.
std::string SideName(const LiveSide& live, bool host) {
    if (!live.Name().empty()) return live.Name().substr(0, 16);
    return host ? "Host" : "Joiner";
}

// The header's line under a name: the game under way, or the last one.
std::string SideScore(const TForm1& f, const LiveSide& live) {
    if (live.Playing())
        return Counted(f.st.game.Score, "point", "points") + "   " + Counted(f.st.game.Lines, "line", "lines");
    if (const replay::End* e = live.LastEnd())
        return Counted(e->Score, "point", "points") + "   " + Counted(e->Lines, "line", "lines");
    return "";
}

}  // namespace

void WatchWindow::NoteWinner() {
    const LiveSide& host = *p_->sides[0].live;
    const LiveSide& joiner = *p_->sides[1].live;
    const int wins[2] = {host.Wins(), joiner.Wins()};
    for (int i = 0; i < 2; ++i) {
        if (wins[i] <= wins_[i]) continue;
        winner_ = i;
        bannerTicks_ = kBannerTicks;
    }
    wins_[0] = wins[0];
    wins_[1] = wins[1];
    // The battle's last banner stays with the end of the battle.
    if (bannerTicks_ > 0 && !over_) --bannerTicks_;
}

void WatchWindow::Draw() {
    if (!p_->renderer) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(p_->renderer, &w, &h);
    const WatchLayout l = LayOutWatch(w, h);
    const float u = l.unit;

    ImGuiContext* was = ImGui::GetCurrentContext();
    ImGui::SetCurrentContext(p_->imgui);
    // Lettering rasterised for the window's size: again once it has changed.
    if (std::fabs(p_->fonts.unit - u) > 0.01f) {
        ImGui_ImplSDLRenderer_DestroyFontsTexture();
        LoadWatchFonts(p_->fonts, u);
    }
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(w), static_cast<float>(h));
    io.DeltaTime = 1.0f / 60;
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const WatchFonts& f = p_->fonts;
    const float mid = w / 2.0f;

    // One scoreboard over both sides: names and games won facing each other.
    const float hy = l.headerTop;
    Plate(dl, ImVec2(l.left, hy), ImVec2(l.right, l.headerBottom), kEdge, u);
    for (int i = 0; i < 2; ++i) {
        const LiveSide& live = *p_->sides[i].live;
        const float centre = l.side[i].x + l.side[i].w / 2;
        Centred(dl, f.name, SideName(live, i == 0), centre, hy + 8 * u, kGold);
        Centred(dl, f.small, i == 0 ? "host" : "joiner", centre, hy + 40 * u, kDim);
        Centred(dl, f.text, SideScore(*p_->sides[i].form, live), centre, hy + 58 * u, kPale);
    }
    Centred(dl, f.tally, std::to_string(wins_[0]) + " : " + std::to_string(wins_[1]), mid, hy + 6 * u,
            IM_COL32(255, 255, 255, 255));
    Centred(dl, f.small, "games won", mid, hy + 62 * u, kDim);

    for (int i = 0; i < 2; ++i) {
        WatchSide& side = p_->sides[i];
        TForm1& form = *side.form;
        const WatchRect r = l.side[i];
        const ImVec2 a(r.x, r.y), b(r.x + r.w, r.y + r.h);
        const LiveSide& live = *side.live;
        // A side with no game under way is a frame with a word in it (its
        // last game's numbers, or what it waits for), not black.
        if (live.Playing() && p_->fields[i]) {
            form.PowerTimerRender(form.Screen);
            SDL_UpdateTexture(p_->fields[i], nullptr, form.Screen.Pixels(), Surface::kWidth * 4);
            dl->AddImage(p_->fields[i], a, b);
        } else {
            dl->AddRectFilled(a, b, IM_COL32(12, 12, 12, 255));
        }
        dl->AddRect(ImVec2(a.x - 1, a.y - 1), ImVec2(b.x + 1, b.y + 1), IM_COL32(70, 52, 36, 255));
        if (const std::string line = SideText(live, i == 0); !line.empty()) {
            const std::string shown = line.substr(0, 60);
            const float tw = std::min(Width(f.text, shown) + 32 * u, r.w - 16 * u);
            const float y = r.y + r.h / 2 - 18 * u;
            Plate(dl, ImVec2(r.x + (r.w - tw) / 2, y), ImVec2(r.x + (r.w + tw) / 2, y + 36 * u), IM_COL32(90, 80, 70, 255),
                  u, IM_COL32(22, 14, 10, 225));
            Centred(dl, f.text, shown, r.x + r.w / 2, y + 7 * u, IM_COL32(220, 220, 220, 255));
        }
    }
    const float fieldsTop = l.side[0].y, fieldsBottom = l.side[0].y + l.side[0].h;

    // Who took the game that just ended, across both sides.
    if (bannerTicks_ > 0 && winner_ >= 0) {
        // With the role: both players may well go by the same name.
        const std::string who = SideName(*p_->sides[winner_].live, winner_ == 0) +
                                (winner_ == 0 ? " (host)" : " (joiner)") + " wins the game";
        const float bw = std::max(420 * u, Width(f.banner, who) + 80 * u), bh = 84 * u;
        const float y = fieldsTop + (fieldsBottom - fieldsTop) * 0.36f - bh / 2;
        Plate(dl, ImVec2(mid - bw / 2, y), ImVec2(mid + bw / 2, y + bh), kGold, u, IM_COL32(22, 14, 10, 240));
        Centred(dl, f.banner, who, mid, y + 10 * u, kGold);
        Centred(dl, f.text, std::to_string(wins_[0]) + " : " + std::to_string(wins_[1]), mid, y + 50 * u, kPale);
    }

    // How the watching stands (connecting, waiting, the end and its tally).
    if (!statusText_.empty()) {
        const float tw = std::max(Width(f.text, statusText_), Width(f.text, resultText_)) + 48 * u;
        const float th = (resultText_.empty() ? 36 : 60) * u;
        const float y = fieldsTop + (fieldsBottom - fieldsTop) * 0.7f - th / 2;
        Plate(dl, ImVec2(mid - tw / 2, y), ImVec2(mid + tw / 2, y + th), kEdge, u, IM_COL32(22, 14, 10, 235));
        Centred(dl, f.text, statusText_, mid, y + 7 * u, IM_COL32(255, 255, 255, 255));
        if (!resultText_.empty()) Centred(dl, f.text, resultText_, mid, y + 32 * u, kPale);
    }

    // The sound's state as a lit or dark lamp with its key, not only a hint.
    const bool on = p_->sound.On();
    const std::string sound = on ? "SOUND ON   M: off" : "SOUND OFF   M: on";
    const float sw = Width(f.text, sound) + 44 * u, fy = l.footerTop + 2 * u, fh = 30 * u;
    Plate(dl, ImVec2(l.right - sw, fy), ImVec2(l.right, fy + fh), on ? kGold : IM_COL32(90, 80, 70, 255), u);
    const ImVec2 lamp(l.right - sw + 16 * u, fy + fh / 2);
    dl->AddCircleFilled(lamp, 5 * u, on ? IM_COL32(120, 230, 110, 255) : IM_COL32(70, 60, 54, 255));
    dl->AddText(f.text, Px(f.text), ImVec2(std::round(lamp.x + 14 * u), std::round(fy + (fh - Px(f.text)) / 2)),
                on ? kGold : kDim, sound.c_str());
    dl->AddText(f.text, Px(f.text), ImVec2(std::round(l.left + 8 * u), std::round(fy + (fh - Px(f.text)) / 2)), kDim,
                over_ ? "Esc: close" : "Esc: stop watching");

    ImGui::Render();
    SDL_SetRenderDrawColor(p_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(p_->renderer);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(p_->renderer);
    ImGui::SetCurrentContext(was);
}

void WatchWindow::End(int status) {
    if (status_ >= 0) return;
    ui_.SetParent(nullptr);
    status_ = status;
}

}  // namespace vx
