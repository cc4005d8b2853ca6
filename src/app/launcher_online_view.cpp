/*
 * Draws the internet page over the dialog, from the top down: relay address, code, the host, join
 * and watch buttons, listed games and status. Text boxes edit the form's strings in place, while
 * the form's handlers for addresses, buttons and refreshing go into `later` and run after drawing.
 * Choosing a listed game is the exception and calls the form at once. While the form is busy most
 * controls are disabled, but hosting's button and Copy are not.
 */
#include "app/launcher_online_view.h"

#include <SDL.h>
#include <imgui_stdlib.h>

#include <string>

#include "relay/code.h"

namespace vx {

namespace {

#ifdef __EMSCRIPTEN__
// A page reaches the relay by WebSocket, on the relay's --ws-listen port.
constexpr const char* kRelayHint = "relay.example.org:47801";
constexpr bool kRelayCa = false;  // the browser checks a wss:// relay itself
#else
constexpr const char* kRelayHint = "host:port or tls://host:port";
// Also settles the width of the address box, which gives up room for the CA button.
constexpr bool kRelayCa = true;
#endif

// Any mode other than A is shown as C, and any state other than Waiting as playing.
std::string GameRow(const relay::ListedGame& g) {
    return relay::DisplayCode(g.code) + "  " + (g.room.mode == relay::Mode::A ? "A" : "C") + "  " +
           (g.room.state == relay::RoomState::Waiting ? "waiting" : "playing") + "  " + g.room.name + "  (" +
           g.room.version + ")";
}

}  // namespace

void DrawOnlinePage(TForm2& f, ImFont* titleFont, std::vector<std::function<void()>>& later) {
    // Asked once, so that the whole frame uses one answer even if a click below changes the form.
    const bool busy = f.OnlineBusy();
    ImGui::SetCursorPos(ImVec2(8, 6));
    ImGui::PushFont(titleFont);
    ImGui::TextUnformatted("Play over the internet");
    ImGui::PopFont();

    ImGui::SetCursorPos(ImVec2(8, 28));
    ImGui::TextUnformatted("Relay:");
    ImGui::SetCursorPos(ImVec2(58, 25));
    // Both widths end at 324: 58 + 266, or 58 + 230 + 4 + 32 with the gap and the CA button.
    ImGui::SetNextItemWidth(kRelayCa ? 230 : 266);
    ImGui::BeginDisabled(busy);
    ImGui::InputTextWithHint("##relay", kRelayHint, &f.RelayAddress);
    // True once, when the box is left after a change, so the handler does not run at each
    // keystroke. It asks about the last item and must directly follow the box.
    if (ImGui::IsItemDeactivatedAfterEdit()) later.push_back([&f] { f.RelayAddressChanged(); });
    // The certificates a tls:// relay is checked against, out of the way:
    // only a relay with a certificate of its own needs them.
    if (kRelayCa) {
        ImGui::SameLine(0, 4);
        if (ImGui::Button("CA##relayca", ImVec2(32, 0))) ImGui::OpenPopup("relayca");
        if (ImGui::IsItemHovered()) ImGui::SetTooltip("The certificates a tls:// relay is checked against");
        ImGui::SetNextWindowPos(ImVec2(8, 46));
        if (ImGui::BeginPopup("relayca")) {
            ImGui::TextUnformatted("tls:// relays are checked against:");
            ImGui::TextDisabled("a PEM file; empty: the system's");
            ImGui::SetNextItemWidth(296);
            ImGui::InputTextWithHint("##relaycafile", "/path/to/relay-cert.pem", &f.RelayCaFile);
            if (ImGui::IsItemDeactivatedAfterEdit()) later.push_back([&f] { f.RelayAddressChanged(); });
            ImGui::EndPopup();
        }
    }
    ImGui::EndDisabled();

    ImGui::SetCursorPos(ImVec2(8, 54));
    ImGui::TextUnformatted("Code:");
    ImGui::SetCursorPos(ImVec2(58, 51));
    ImGui::SetNextItemWidth(100);
    ImGui::BeginDisabled(busy);
    ImGui::InputTextWithHint("##code", "XXXX-XXXX", &f.OnlineCode);
    ImGui::EndDisabled();
    ImGui::SameLine();
    // Depends on there being a code and not on `busy`, so a code can be copied while hosting is
    // under way.
    ImGui::BeginDisabled(f.OnlineCode.empty());
    if (ImGui::Button("Copy##code")) SDL_SetClipboardText(f.OnlineCode.c_str());
    ImGui::EndDisabled();
    ImGui::SameLine();
    ImGui::BeginDisabled(busy);
    ImGui::Checkbox("Public", &f.OnlinePublic);
    ImGui::EndDisabled();

    ImGui::SetCursorPos(ImVec2(8, 78));
    // Stays usable while busy, unlike its neighbours, and takes its caption from the form.
    if (ImGui::Button((f.ButtonHostOnline.Caption + "##hostonline").c_str(), ImVec2(100, 24)))
        later.push_back([&f] { f.HostOnlineClick(); });
    ImGui::SameLine();
    // Watch code follows the enabled state of the form's join button too.
    ImGui::BeginDisabled(busy || !f.ButtonJoinCode.Enabled);
    if (ImGui::Button("Join code", ImVec2(100, 24))) later.push_back([&f] { f.JoinCodeClick(); });
    ImGui::SameLine();
    if (ImGui::Button("Watch code", ImVec2(100, 24))) later.push_back([&f] { f.WatchCodeClick(); });
    ImGui::EndDisabled();

    ImGui::SetCursorPos(ImVec2(8, 108));
    ImGui::TextUnformatted(TForm2::kOnlineGamesTitle);
    ImGui::SetCursorPos(ImVec2(8, 124));
    if (ImGui::BeginListBox("##onlinegames", ImVec2(316, 68))) {
        if (f.OnlineGames.empty()) ImGui::TextDisabled("(none listed)");
        for (int i = 0; i < static_cast<int>(f.OnlineGames.size()); ++i) {
            // Tells the rows apart, as they all carry the label "##row".
            ImGui::PushID(i);
            // The row's text is drawn as it is: nothing in a name is markup.
            const float left = ImGui::GetCursorPosX();
            if (ImGui::Selectable("##row", f.OnlineGameIndex == i, 0, ImVec2(0, ImGui::GetTextLineHeight()))) {
                f.OnlineGameIndex = i;
                // Row i is read again below to draw its text, so this handler must not shorten
                // OnlineGames.
                f.OnlineGameChosen();
            }
            ImGui::SameLine();
            ImGui::SetCursorPosX(left);
            ImGui::TextUnformatted(GameRow(f.OnlineGames[i]).c_str());
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }

    ImGui::SetCursorPos(ImVec2(8, 198));
    // Wraps at the list box's right edge, 8 + 316. A caption of dots alone, such as "...", or an
    // empty one gives way to the hint; "Joining..." would be shown as it is.
    ImGui::PushTextWrapPos(324);
    // The idle dots stand for "nothing under way": say what to do instead.
    if (f.status.Caption.find_first_not_of('.') == std::string::npos)
        ImGui::TextDisabled("Host online for an invite code, or type a friend's code and join");
    else
        ImGui::TextUnformatted(f.status.Caption.c_str());
    ImGui::PopTextWrapPos();

    ImGui::SetCursorPos(ImVec2(8, 226));
    ImGui::BeginDisabled(busy);
    if (ImGui::Button("Refresh", ImVec2(75, 25))) later.push_back([&f] { f.RefreshOnlineGames(); });
    ImGui::EndDisabled();
    ImGui::SetCursorPos(ImVec2(249, 226));
    ImGui::BeginDisabled(busy);
    // Clears a flag and nothing more, so it needs no place in `later`.
    if (ImGui::Button("Close##online", ImVec2(75, 25))) f.OnlineOpen = false;
    ImGui::EndDisabled();
}

}  // namespace vx
