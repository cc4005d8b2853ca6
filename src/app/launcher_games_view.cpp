/*
 * Draws the games list and the button that opens it with ImGui, reading its state from
 * GamesOnNetwork every frame. Choosing is queued in the later list for the caller to run, while
 * selecting, opening and closing act at once. The queued calls hold a reference to games, which
 * must live until they have run.
 */
#include "app/launcher_games_view.h"

#include <string>

namespace vx {

void DrawGamesList(GamesOnNetwork& games, ImFont* titleFont, std::vector<std::function<void()>>& later) {
    ImGui::SetCursorPos(ImVec2(8, 6));
    ImGui::PushFont(titleFont);
    ImGui::TextUnformatted(GamesOnNetwork::kTitle);
    ImGui::PopFont();
    ImGui::SetCursorPos(ImVec2(8, 24));
    const std::vector<GamesOnNetwork::Row> rows = games.Rows();
    if (ImGui::BeginListBox("##games", ImVec2(316, 190))) {
        if (rows.empty()) ImGui::TextDisabled("%s", games.Status().c_str());
        for (const GamesOnNetwork::Row& row : rows) {
            // The instance number keeps two rows with the same text apart for ImGui.
            ImGui::PushID(static_cast<int>(row.instance));
            if (ImGui::Selectable(row.text.c_str(), games.Selected(row.instance),
                                  ImGuiSelectableFlags_AllowDoubleClick)) {
                // Selecting comes first, so the queued Choose finds this row selected.
                games.Select(row.instance);
                if (ImGui::IsMouseDoubleClicked(0)) later.push_back([&games] { games.Choose(); });
            }
            ImGui::PopID();
        }
        ImGui::EndListBox();
    }
    ImGui::SetCursorPos(ImVec2(8, 222));
    ImGui::BeginDisabled(!games.CanChoose());
    if (ImGui::Button("Choose", ImVec2(75, 25))) later.push_back([&games] { games.Choose(); });
    ImGui::EndDisabled();
    ImGui::SetCursorPos(ImVec2(249, 222));
    if (ImGui::Button("Close##games", ImVec2(75, 25))) games.CloseList();
}

void DrawGamesButton(GamesOnNetwork& games, ImVec2 at, ImVec2 size) {
    ImGui::SetCursorPos(at);
    ImGui::BeginDisabled(!games.CanOpen());
    if (ImGui::Button("...##games", size)) games.OpenList(SteadySeconds());
    // ImGui reports no hover on a disabled item without this flag, and the tooltip should show
    // then too.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", GamesOnNetwork::kTitle);
    ImGui::EndDisabled();
}

}  // namespace vx
