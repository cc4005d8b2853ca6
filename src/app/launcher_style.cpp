/*
 * Sets the launcher's colours and frame shapes in the global ImGui style, and gives the hand-drawn
 * parts of the dialog their line colours and port text. The colour helpers read that same style
 * back, so lines drawn by hand follow the widgets' palette.
 */
#include "app/launcher_style.h"

#include "battle/battle_net.h"

namespace vx {

namespace {
// Channels run 0 to 255 but alpha is already 0 to 1: Rgb(70, 90, 180, 0.6f) is 60% opaque.
ImVec4 Rgb(int r, int g, int b, float a = 1) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }
}  // namespace

// Fields and colours not set here keep what ClassicStyle gave them, so it has to run first.
void ApplyLauncherStyle() {
    ImGuiStyle& s = ImGui::GetStyle();
    s.FrameRounding = 3;
    s.GrabRounding = 3;
    s.PopupRounding = 3;
    s.ScrollbarRounding = 3;
    s.FrameBorderSize = 1;
    s.PopupBorderSize = 1;
    s.DisabledAlpha = 0.4f;
    ImVec4* c = s.Colors;
    const ImVec4 night = Rgb(14, 18, 46), deep = Rgb(6, 8, 24), panel = Rgb(30, 40, 92), edge = Rgb(80, 100, 190);
    const ImVec4 gold = Rgb(255, 210, 60), light = Rgb(226, 232, 255);
    c[ImGuiCol_Text] = light;
    c[ImGuiCol_TextDisabled] = Rgb(120, 130, 170);
    c[ImGuiCol_WindowBg] = night;
    c[ImGuiCol_ChildBg] = night;
    c[ImGuiCol_PopupBg] = deep;
    c[ImGuiCol_Border] = edge;
    // Zero alpha leaves the one-pixel borders without a shadow line.
    c[ImGuiCol_BorderShadow] = Rgb(0, 0, 0, 0);
    c[ImGuiCol_FrameBg] = deep;
    c[ImGuiCol_FrameBgHovered] = Rgb(20, 28, 70);
    c[ImGuiCol_FrameBgActive] = Rgb(28, 38, 96);
    c[ImGuiCol_Button] = panel;
    c[ImGuiCol_ButtonHovered] = Rgb(46, 62, 140);
    c[ImGuiCol_ButtonActive] = Rgb(70, 90, 180);
    c[ImGuiCol_CheckMark] = gold;
    c[ImGuiCol_SliderGrab] = gold;
    c[ImGuiCol_SliderGrabActive] = Rgb(255, 236, 150);
    c[ImGuiCol_Header] = Rgb(46, 62, 140);
    c[ImGuiCol_HeaderHovered] = Rgb(56, 74, 160);
    c[ImGuiCol_HeaderActive] = Rgb(70, 90, 180);
    c[ImGuiCol_Separator] = edge;
    c[ImGuiCol_ScrollbarBg] = deep;
    c[ImGuiCol_ScrollbarGrab] = panel;
    c[ImGuiCol_ScrollbarGrabHovered] = Rgb(46, 62, 140);
    c[ImGuiCol_ScrollbarGrabActive] = Rgb(70, 90, 180);
    c[ImGuiCol_TextSelectedBg] = Rgb(70, 90, 180, 0.6f);
    c[ImGuiCol_NavHighlight] = gold;
}

// GetColorU32 also applies the style's current alpha, so lines drawn inside a disabled block come
// out fainter.
ImU32 LauncherLineColour() { return ImGui::GetColorU32(ImGuiCol_Border); }

ImU32 LauncherTickColour(bool enabled) { return ImGui::GetColorU32(enabled ? ImGuiCol_Text : ImGuiCol_TextDisabled); }

std::string RealPortText(int position) { return "TCP " + std::to_string(TcpPortFor(position, PortBaseFromEnvironment())); }

}  // namespace vx
