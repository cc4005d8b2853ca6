#include "app/launcher_view.h"

#include "app/launcher_fonts.h"
#include "app/launcher_games_view.h"
#include "app/launcher_online_view.h"
#include "app/launcher_replays.h"
#include "app/launcher_style.h"
#include "app/startup_timing.h"

#include <SDL.h>
#include <imgui.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <vector>

#include "render/surface.h"

namespace vx {
namespace {

struct Fonts {
    ImFont* normal = nullptr;  // the dialog's 8 pt
    ImFont* bold10 = nullptr;  // START, "Game"
    ImFont* bold12 = nullptr;  // Host, Join
    ImFont* small = nullptr;   // "Let others watch", which must stay clear of "Game"
};

// Sizes are the layout's; each face is rasterised `scale` times as large
// and drawn back at 1/scale, which the renderer then scales up again.
float g_scale = 1;

ImFont* AddFont(const std::string& path, float px) {
    if (path.empty()) return nullptr;
    return ImGui::GetIO().Fonts->AddFontFromFileTTF(path.c_str(), px * g_scale);
}

// A font's size in the layout's units, for drawing through the draw list.
float Px(const ImFont* font) { return font->FontSize * ImGui::GetIO().FontGlobalScale; }

Fonts LoadFonts() {
    const std::string regular = LauncherFontFile(false), bold = LauncherFontFile(true);
    Fonts f;
    f.normal = AddFont(regular, 11.0f);
    if (!f.normal) {
        ImFontConfig c;
        c.SizePixels = 13 * g_scale;
        f.normal = ImGui::GetIO().Fonts->AddFontDefault(&c);
    }
    f.bold10 = AddFont(bold, 13.0f);
    f.bold12 = AddFont(bold, 16.0f);
    if (!f.bold10) f.bold10 = f.normal;
    if (!f.bold12) f.bold12 = f.normal;
    // Rasterised at its own size: a scaled-down 11 px font loses the tops
    // of its letters.
    f.small = AddFont(regular, 10.0f);
    if (!f.small) f.small = f.normal;
    return f;
}

void ClassicStyle() {
    ImGui::StyleColorsLight();
    ImGuiStyle& s = ImGui::GetStyle();
    s.WindowPadding = ImVec2(0, 0);
    s.WindowRounding = 0;
    s.WindowBorderSize = 0;
    s.FrameRounding = 0;
    s.FrameBorderSize = 1;
    s.GrabMinSize = 14;  // the track bar's thumb length
    s.GrabRounding = 0;
    s.ItemSpacing = ImVec2(4, 2);
    s.ItemInnerSpacing = ImVec2(4, 2);
    s.DisabledAlpha = 0.45f;
    ImVec4* c = s.Colors;
    c[ImGuiCol_WindowBg] = ImVec4(0.925f, 0.914f, 0.847f, 1);
    c[ImGuiCol_Button] = ImVec4(0.96f, 0.96f, 0.94f, 1);
    c[ImGuiCol_ButtonHovered] = ImVec4(0.88f, 0.92f, 1.0f, 1);
    c[ImGuiCol_ButtonActive] = ImVec4(0.76f, 0.84f, 0.96f, 1);
    c[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
    c[ImGuiCol_Border] = ImVec4(0.5f, 0.5f, 0.5f, 1);
}

// A picture of ours as a texture; null when there is none.
SDL_Texture* LoadLogo(SDL_Renderer* r, const std::string& programDir, int& w, int& h) {
    Picture pic;
    if (!LoadImage(pic, programDir + "/gfx/logo.tga", 1, 1, 0, 0) || pic.Empty()) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, pic.Width, pic.Height);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, pic.Pixels.data(), pic.Width * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    w = pic.Width;
    h = pic.Height;
    return t;
}

// A panel's or separator's edge: one line in the launcher's line colour.
void Bevel(ImVec2 a, ImVec2 b) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRect(a, ImVec2(b.x + 1, b.y + 1), LauncherLineColour());
}

// A group frame with its caption set into the top line.
void GroupFrame(ImVec2 pos, ImVec2 size, const char* caption, ImFont* font) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    float top = pos.y + 7;
    dl->AddRect(ImVec2(pos.x, top), ImVec2(pos.x + size.x - 1, pos.y + size.y - 1), LauncherLineColour(), 4);
    if (!caption) return;
    ImVec2 ts = font->CalcTextSizeA(Px(font), FLT_MAX, 0, caption);
    ImVec2 at(pos.x + 10, pos.y);
    // The line stops a letter's gap short of the caption on both sides.
    dl->AddRectFilled(ImVec2(at.x - 4, top - 2), ImVec2(at.x + ts.x + 4, top + 2),
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
    dl->AddText(font, Px(font), at, ImGui::GetColorU32(ImGuiCol_Text), caption);
}

// The status line's placeholder dots stand for "nothing under way": in
// their place the line says what the player can do next.
std::string StatusText(const TForm2& f) {
    const std::string& caption = f.status.Caption;
    if (caption.empty() || caption.find_first_not_of('.') != std::string::npos) return caption;
    if (f.grupp.ItemIndex == 0) return "Press START to play, or choose 2 Player for a battle";
    return "Host a battle, or type the host's computer name and Join";
}

// A second caption set into a frame's top line at its right end.
void PortLegend(ImVec2 box, float width, const std::string& text, bool enabled) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    const ImVec2 ts = ImGui::CalcTextSize(text.c_str());
    const ImVec2 at(box.x + width - 10 - ts.x, box.y + 7 - ts.y / 2);
    dl->AddRectFilled(ImVec2(at.x - 4, box.y + 5), ImVec2(at.x + ts.x + 4, box.y + 9),
                      ImGui::GetColorU32(ImGuiCol_WindowBg));
    dl->AddText(at, LauncherTickColour(enabled), text.c_str());
}

class Dialog {
public:
    Dialog(TForm2& form, Fonts fonts, SDL_Texture* logo, int logoW, int logoH, GamesOnNetwork* games)
        : f_(form), fonts_(fonts), logo_(logo), logoW_(logoW), logoH_(logoH), games_(games) {}

    // Draws one frame; what a click asks for that may open a message box
    // is queued in `later` and run after the frame is shown.
    void Draw(bool keyReleased, std::vector<std::function<void()>>& later) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(TForm2::kClientWidth, TForm2::kClientHeight));
        ImGui::Begin("##launcher", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoScrollWithMouse);
        // Edges smoothed over one of the screen's pixels, not one of the
        // layout's: at twice the size they would blur over two.
        ImGui::GetWindowDrawList()->_FringeScale = 1 / g_scale;
        if (f_.ReplaysOpen) {
            replays_.Draw(f_, fonts_.bold10, fonts_.small, later);
            ImGui::End();
            return;
        }
        if (f_.OnlineOpen) {
            DrawOnlinePage(f_, fonts_.bold10, later);
            ImGui::End();
            return;
        }
        if (games_ && games_->ListOpen()) {
            DrawGamesList(*games_, fonts_.bold10, later);
            ImGui::End();
            return;
        }
        ImGui::BeginDisabled(!f_.Enabled);

        // START
        ImGui::SetCursorPos(ImVec2(108, 14));
        ImGui::PushFont(fonts_.bold10);
        ImGui::BeginDisabled(!f_.Button1.Enabled);
        if (ImGui::Button(f_.Button1.Caption.c_str(), ImVec2(75, 25))) f_.Button1Click();
        ImGui::EndDisabled();
        ImGui::PopFont();

        // "Mute Sfx"
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, 2));
        ImGui::SetCursorPos(ImVec2(16, 8));
        ImGui::BeginDisabled(!f_.CheckBox2.Enabled);
        ImGui::Checkbox("Mute Sfx", &f_.CheckBox2.Checked);
        ImGui::EndDisabled();
        // "Let others watch" under START, a little smaller to stay clear of "Game".
        ImGui::SetCursorPos(ImVec2(101, 42));
        ImGui::PushFont(fonts_.small);
        ImGui::BeginDisabled(!f_.CheckWatch.Enabled);
        ImGui::Checkbox(TForm2::kLetWatchCaption, &f_.CheckWatch.Checked);
        ImGui::EndDisabled();
        ImGui::PopFont();

        if (RadioGroup(ImVec2(194, 0), ImVec2(133, 51), "Game", TForm2::kGameItems, 2, f_.grupp))
            f_.gruppClick();
        RadioGroup(ImVec2(4, 28), ImVec2(93, 61), nullptr, TForm2::kDisplayItems, 3, f_.RadioGroup1);
        ImGui::PopStyleVar();

        Logo(later);
        ImGui::SetCursorPos(ImVec2(101, 62));
        ImGui::BeginDisabled(!f_.ButtonReplays.Enabled);
        if (ImGui::Button((f_.ButtonReplays.Caption + "##ButtonReplays").c_str(), ImVec2(48, 24)))
            f_.ButtonReplaysClick();
        ImGui::EndDisabled();
        // Beside the logo: the page for games through a relay.
        ImGui::SetCursorPos(ImVec2(280, 62));
        ImGui::PushFont(fonts_.small);
        ImGui::BeginDisabled(!f_.ButtonInternet.Enabled);
        if (ImGui::Button((f_.ButtonInternet.Caption + "##ButtonInternet").c_str(), ImVec2(48, 24)))
            f_.ButtonInternetClick();
        ImGui::EndDisabled();
        ImGui::PopFont();
        TwoPlayerBox(keyReleased, later);

        ImGui::EndDisabled();
        ImGui::End();
    }

private:
    ImVec2 Screen(ImVec2 local) const {
        ImVec2 w = ImGui::GetWindowPos();
        return ImVec2(w.x + local.x, w.y + local.y);
    }

    // Items spread evenly below the caption, as the dialog's radio groups lay them out.
    bool RadioGroup(ImVec2 pos, ImVec2 size, const char* caption, const char* const* items, int n,
                    LauncherRadioGroup& group) {
        GroupFrame(Screen(pos), size, caption, fonts_.bold10);
        ImGui::BeginDisabled(!group.Enabled);
        const float top = caption ? 15.0f : 9.0f;
        const float row = (size.y - top - 4) / n;
        bool changed = false;
        for (int i = 0; i < n; ++i) {
            float rowH = ImGui::GetFrameHeight();
            ImGui::SetCursorPos(ImVec2(pos.x + 8, pos.y + top + row * i + (row - rowH) / 2));
            ImGui::PushID(items[i]);
            if (ImGui::RadioButton(items[i], group.ItemIndex == i) && group.ItemIndex != i) {
                group.ItemIndex = i;
                changed = true;
            }
            ImGui::PopID();
        }
        ImGui::EndDisabled();
        return changed;
    }

    void Logo(std::vector<std::function<void()>>& later) {
        const ImVec2 pos(152, 62);
        ImVec2 size = logo_ ? ImVec2(static_cast<float>(logoW_), static_cast<float>(logoH_)) : ImVec2(125, 24);
        ImGui::SetCursorPos(pos);
        if (ImGui::InvisibleButton("##Image1", size)) later.push_back([this] { f_.Image1Click(); });
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImVec2 a = Screen(pos), b(a.x + size.x, a.y + size.y);
        if (logo_) {
            dl->AddImage(logo_, a, b);
            return;
        }
        // No logo in the data: the name, drawn.
        const char* text = "VENDRIX";
        ImFont* font = fonts_.bold12;
        ImVec2 ts = font->CalcTextSizeA(Px(font), FLT_MAX, 0, text);
        ImVec2 at(a.x + (size.x - ts.x) / 2, a.y + (size.y - ts.y) / 2);
        dl->AddRectFilled(a, b, IM_COL32(24, 32, 72, 255));
        dl->AddText(font, Px(font), ImVec2(at.x + 1, at.y + 1), IM_COL32(0, 0, 0, 255), text);
        dl->AddText(font, Px(font), at, IM_COL32(255, 210, 60, 255), text);
    }

    void TwoPlayerBox(bool keyReleased, std::vector<std::function<void()>>& later) {
        const ImVec2 box(4, 92);
        auto at = [&](float x, float y) { return ImVec2(box.x + x, box.y + y); };
        GroupFrame(Screen(box), ImVec2(323, 159), "2 Player", fonts_.bold10);

        // portbar: 1..99 with a tick at every position below the bar.
        ImGui::SetCursorPos(at(16, 14));
        ImGui::BeginDisabled(!f_.portbar.Enabled);
        ImGui::SetNextItemWidth(213);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 3));
        int pos = f_.portbar.Position;
        if (ImGui::SliderInt("##portbar", &pos, LauncherTrackBar::kMin, LauncherTrackBar::kMax, "",
                             ImGuiSliderFlags_AlwaysClamp) &&
            pos != f_.portbar.Position) {
            f_.portbar.Position = pos;
            f_.portbarChange();
        }
        ImGui::PopStyleVar();
        ImVec2 bar0 = ImGui::GetItemRectMin(), bar1 = ImGui::GetItemRectMax();
        ImGui::EndDisabled();
        ImDrawList* dl = ImGui::GetWindowDrawList();
        const float grab = ImGui::GetStyle().GrabMinSize;
        const float x0 = bar0.x + grab / 2, span = (bar1.x - bar0.x) - grab;
        ImU32 tick = LauncherTickColour(f_.portbar.Enabled);
        for (int p = LauncherTrackBar::kMin; p <= LauncherTrackBar::kMax; ++p) {
            float x = x0 + span * (p - LauncherTrackBar::kMin) / (LauncherTrackBar::kMax - LauncherTrackBar::kMin);
            dl->AddLine(ImVec2(x, bar1.y + 2), ImVec2(x, bar1.y + 5), tick);
        }

        // The position and what it is on the network read as one line: the
        // label where the dialog has it, the real port beside it in the
        // frame's top line, right-aligned, in the label's colour.
        ImGui::SetCursorPos(at(242, 16));
        ImGui::BeginDisabled(!f_.Label1.Enabled);
        ImGui::TextUnformatted(f_.Label1.Caption.c_str());
        ImGui::EndDisabled();
        PortLegend(Screen(box), 323, RealPortText(f_.portbar.Position), f_.Label1.Enabled);

        Bevel(Screen(at(14, 40)), Screen(at(14 + 289 - 1, 40 + 5 - 1)));   // Panel1
        ImGui::SetCursorPos(at(16, 52));
        ImGui::TextUnformatted("ComputerName to Join :");
        Bevel(Screen(at(158, 50)), Screen(at(158 + 5 - 1, 50 + 81 - 1)));  // Panel2

        // Edit1: the host name, written to "hostname.dat" at every key release.
        ImGui::SetCursorPos(at(14, 66));
        ImGui::BeginDisabled(!f_.Edit1.Enabled);
        ImGui::SetNextItemWidth(121);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(3, (21 - ImGui::GetFontSize()) / 2));
        ImGui::InputText("##Edit1", &f_.Edit1.Text);
        if (keyReleased && (ImGui::IsItemActive() || ImGui::IsItemDeactivated()))
            later.push_back([this] { f_.Edit1KeyDown(); });
        ImGui::PopStyleVar();
        ImGui::EndDisabled();
        if (games_) DrawGamesButton(*games_, at(138, 66), ImVec2(18, 21));

        ImGui::PushFont(fonts_.bold12);
        // Host level with the name box across, clear of vs Computer below.
        ImGui::SetCursorPos(at(200, 62));
        ImGui::BeginDisabled(!f_.Button2.Enabled);
        if (ImGui::Button((f_.Button2.Caption + "##Button2").c_str(), ImVec2(85, 28))) f_.Button2Click();
        ImGui::EndDisabled();
        ComputerOpponent(at);
        ImGui::SetCursorPos(at(30, 94));
        ImGui::BeginDisabled(!f_.Button3.Enabled);
        if (ImGui::Button((f_.Button3.Caption + "##Button3").c_str(), ImVec2(62, 25))) f_.Button3Click();
        ImGui::EndDisabled();
        ImGui::SetCursorPos(at(96, 94));
        ImGui::BeginDisabled(!f_.ButtonWatch.Enabled);
        if (ImGui::Button((f_.ButtonWatch.Caption + "##ButtonWatch").c_str(), ImVec2(62, 25))) f_.ButtonWatchClick();
        ImGui::EndDisabled();
        ImGui::PopFont();

        // status: a lowered panel with its caption centred; a caption too long
        // for it (a failure and its reason) keeps its start in view.
        ImVec2 s0 = Screen(at(6, 136)), s1 = Screen(at(6 + 311 - 1, 136 + 19 - 1));
        Bevel(s0, s1);
        const std::string text = StatusText(f_);
        ImVec2 ts = ImGui::CalcTextSize(text.c_str());
        const float x = std::max((s0.x + s1.x - ts.x) / 2, s0.x + 4);
        dl->PushClipRect(s0, s1, true);
        const bool hint = text != f_.status.Caption;
        dl->AddText(ImVec2(x, (s0.y + s1.y - ts.y) / 2), ImGui::GetColorU32(hint ? ImGuiCol_TextDisabled : ImGuiCol_Text),
                    text.c_str());
        dl->PopClipRect();
    }

    // "vs Computer" under Host, with the opponent's strength beside it in the
    // same font and height; the open list says what each strength is.
    template <typename At>
    void ComputerOpponent(At at) {
        static constexpr const char* kStrengthNames[4] = {"1  beginner", "2  average", "3  strong", "4  expert"};
        static_assert(std::size(kStrengthNames) == std::size(TForm2::kStrengthItems));
        ImGui::SetCursorPos(at(165, 94));
        ImGui::BeginDisabled(!f_.ButtonBot.Enabled);
        if (ImGui::Button((f_.ButtonBot.Caption + "##ButtonBot").c_str(), ImVec2(110, 25))) f_.ButtonBotClick();
        Tip("Play the computer at the strength beside");
        ImGui::EndDisabled();
        ImGui::SetCursorPos(at(278, 94));
        ImGui::BeginDisabled(!f_.botStrength.Enabled);
        ImGui::SetNextItemWidth(40);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(6, (25 - ImGui::GetFontSize()) / 2));
        ImGui::SetNextWindowSizeConstraints(ImVec2(120, 0), ImVec2(FLT_MAX, FLT_MAX));
        int& chosen = f_.botStrength.ItemIndex;
        // The open list in the dialog's own lettering, its rows clear of its frame.
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 4));
        const bool open = ImGui::BeginCombo("##botStrength", TForm2::kStrengthItems[chosen]);
        ImGui::PopStyleVar();
        if (open) {
            ImGui::PushFont(fonts_.normal);
            ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(4, 4));
            for (int i = 0; i < static_cast<int>(std::size(kStrengthNames)); ++i)
                if (ImGui::Selectable(kStrengthNames[i], i == chosen)) chosen = i;
            ImGui::PopStyleVar();
            ImGui::PopFont();
            ImGui::EndCombo();
        }
        ImGui::PopStyleVar();
        Tip("Strength of the computer: 1 beginner .. 4 expert");
        ImGui::EndDisabled();
    }

    // A tooltip for the last item in the dialog's own small font.
    void Tip(const char* text) {
        if (!ImGui::IsItemHovered()) return;
        ImGui::PushFont(fonts_.normal);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
        ImGui::SetTooltip("%s", text);
        ImGui::PopStyleVar();
        ImGui::PopFont();
    }

    TForm2& f_;
    Fonts fonts_;
    SDL_Texture* logo_;
    int logoW_, logoH_;
    GamesOnNetwork* games_;
    ReplaysPanel replays_;
};

}  // namespace

struct LauncherView::Parts {
    Parts(TForm2& form, SDL_Renderer* renderer, const std::string& programDir, GamesOnNetwork* games)
        : renderer(renderer),
          fonts(LoadFonts()),
          logo(LoadLogo(renderer, programDir, logoW, logoH)),
          dialog(form, fonts, logo, logoW, logoH, games) {}
    SDL_Renderer* renderer;
    Fonts fonts;
    int logoW = 0, logoH = 0;
    SDL_Texture* logo;
    Dialog dialog;
    std::vector<std::function<void()>> later;
};

LauncherView::LauncherView(TForm2& form, SDL_Window* window, SDL_Renderer* renderer, const std::string& programDir,
                           GamesOnNetwork* games, float scale) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGui::GetIO().IniFilename = nullptr;  // nothing of the dialog is remembered but the host name
    g_scale = scale_ = scale;
    ImGui::GetIO().FontGlobalScale = 1 / scale;
    ClassicStyle();
    ApplyLauncherStyle();
    // The fonts are loaded with the context, before the back ends build their atlas.
    p_ = std::make_unique<Parts>(form, renderer, programDir, games);
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    ImGui_ImplSDLRenderer_Init(renderer);
}

LauncherView::~LauncherView() {
    if (p_->logo) SDL_DestroyTexture(p_->logo);
    ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void LauncherView::Event(const SDL_Event& e) { ImGui_ImplSDL2_ProcessEvent(&e); }

bool LauncherView::TypingText() const { return ImGui::GetIO().WantTextInput; }

void LauncherView::Frame(bool keyReleased, const SDL_Point* buttonAt) {
    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The layout's units are the window's pixels over the scale: the back
    // end gives the window's, and the renderer scales the drawing back up.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(io.DisplaySize.x / scale_, io.DisplaySize.y / scale_);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    if (buttonAt) io.MousePos = ImVec2(static_cast<float>(buttonAt->x), static_cast<float>(buttonAt->y));
    if (io.MousePos.x > -FLT_MAX / 2) io.MousePos = ImVec2(io.MousePos.x / scale_, io.MousePos.y / scale_);
    ImGui::NewFrame();
    p_->dialog.Draw(keyReleased, p_->later);
    ImGui::Render();
    SDL_SetRenderDrawColor(p_->renderer, 0, 0, 0, 255);
    SDL_RenderClear(p_->renderer);
    // Only while drawing: the pointer's events stay in the window's pixels.
    SDL_RenderSetScale(p_->renderer, scale_, scale_);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderSetScale(p_->renderer, 1, 1);
    SDL_RenderPresent(p_->renderer);
    timing::FirstTime("launcher-frame", timing::ProcessStart());
    // Moved out first: an action may open a message box, or ask for more.
    std::vector<std::function<void()>> later;
    later.swap(p_->later);
    for (auto& action : later) action();
}

}  // namespace vx
