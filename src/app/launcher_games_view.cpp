/*
 * Draws the list of games and the button that opens it, once a frame, from what GamesOnNetwork
 * holds. Selecting, opening and closing take effect at once, while Choose is put into `later` for
 * the caller to run after drawing.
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
            // An empty label with the row's own id, and the text beside it
            // as it is: nothing in a name is taken for a label's markup.
            ImGui::PushID(static_cast<int>(row.id));
            const float left = ImGui::GetCursorPosX();
            // Width 0 lets the row take all the room there is; the height is given because the
            // label is empty.
            const ImVec2 size(0, ImGui::GetTextLineHeight());
            if (ImGui::Selectable("##row", games.Selected(row.id), ImGuiSelectableFlags_AllowDoubleClick, size)) {
                games.Select(row.id);
                // The row was selected just above, so Choose finds it when it runs. If the game
                // has gone by then, Choose does nothing.
                if (ImGui::IsMouseDoubleClicked(0)) later.push_back([&games] { games.Choose(); });
            }
            ImGui::SameLine();
            // Back to the row's start, so that the text lies over the selectable instead of beside
            // it.
            ImGui::SetCursorPosX(left);
            if (row.secondSource) ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.75f, 0.3f, 1.0f));
            ImGui::TextUnformatted(row.text.c_str());
            if (row.secondSource) ImGui::PopStyleColor();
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
    // A disabled item does not count as hovered without this flag, and the tooltip would be
    // missing just when the button is greyed.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", GamesOnNetwork::kTitle);
    ImGui::EndDisabled();
}

}  // namespace vx
