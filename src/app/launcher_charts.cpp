/*
 * Draws a line chart straight into the current ImGui window, anew on each call and with nothing
 * kept in between. DrawChart works from the outside in: caption, value scale, axes, average and
 * best marks, the lines, and last the pointer's tooltip. NiceTop fixes the top of the scale before
 * anything is placed, and the lambda `place` then turns a value into a screen point for lines,
 * marks and pointer alike, so they agree. ChartNumber words the numbers of the caption, scale and
 * tooltip.
 */
#include "app/launcher_charts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vx {

namespace {

// Stands in for a series whose colour is 0, in its line and its key alike.
constexpr ImU32 kLine = IM_COL32(120, 170, 255, 255);
constexpr ImU32 kGold = IM_COL32(255, 210, 60, 255);
constexpr ImU32 kAverage = IM_COL32(150, 200, 150, 255);

// The size text is really drawn at, global scale included. TextSize and Text both use it, so
// right-aligned labels end where they were measured to end.
float FontPx(const ImFont* f) { return f->FontSize * ImGui::GetIO().FontGlobalScale; }

ImVec2 TextSize(ImFont* f, const std::string& t) { return f->CalcTextSizeA(FontPx(f), FLT_MAX, 0, t.c_str()); }

void Text(ImDrawList* dl, ImFont* f, ImVec2 at, ImU32 c, const std::string& t) {
    dl->AddText(f, FontPx(f), ImVec2(std::floor(at.x), std::floor(at.y)), c, t.c_str());
}

// Axes, grid and marks as one-unit-wide filled strips, which land on whole
// pixels at every scale (a thin line is smoothed across two rows).
void HLine(ImDrawList* dl, float x0, float x1, float y, ImU32 c) {
    y = std::floor(y);
    dl->AddRectFilled(ImVec2(x0, y), ImVec2(x1, y + 1), c);
}

void VLine(ImDrawList* dl, float x, float y0, float y1, ImU32 c) {
    x = std::floor(x);
    dl->AddRectFilled(ImVec2(x, y0), ImVec2(x + 1, y1), c);
}

// Dashes of 3 units with gaps of 3, the last one cut at `right`: from 10 to 24 they cover 10-13,
// 16-19 and 22-24.
void Dashed(ImDrawList* dl, ImVec2 a, float right, ImU32 c) {
    for (float x = a.x; x < right; x += 6) HLine(dl, x, std::min(x + 3, right), a.y, c);
}

}  // namespace

// For 37, p is 10 and the first step that holds it is 5, so the top is 50. `floor` must be above
// 0, as it keeps log10 away from zero when the values are all 0. The factor 1.0001 lets a value
// that rounding put a hair above a step still take that step.
float NiceTop(float largest, float floor) {
    const float v = std::max(largest, floor);
    const float p = std::pow(10.0f, std::floor(std::log10(v)));
    for (float m : {1.0f, 2.0f, 5.0f, 10.0f})
        if (v <= m * p * 1.0001f) return m * p;
    return 10 * p;
}

// With no decimals, 12000 is first printed "12.0k" and 123456 "123k". The limits test the value
// before rounding, so 99999 takes the one-decimal form, "100.0k", and ends as "100k".
std::string ChartNumber(float v, int decimals) {
    char t[32];
    if (decimals == 0 && std::fabs(v) >= 100000)
        std::snprintf(t, sizeof t, "%.0fk", v / 1000);
    else if (decimals == 0 && std::fabs(v) >= 10000)
        std::snprintf(t, sizeof t, "%.1fk", v / 1000);
    else
        std::snprintf(t, sizeof t, "%.*f", decimals, v);
    std::string s = t;
    // "12.0k" reads as "12k".
    if (const auto k = s.find(".0k"); k != std::string::npos) s.erase(k, 2);
    return s;
}

void DrawChart(const char* id, const ChartSpec& spec, ImVec2 size, ImFont* small) {
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImU32 text = ImGui::GetColorU32(ImGuiCol_Text), dim = ImGui::GetColorU32(ImGuiCol_TextDisabled);
    const ImU32 edge = ImGui::GetColorU32(ImGuiCol_Border), grid = ImGui::GetColorU32(ImGuiCol_Border, 0.35f);
    const std::vector<float>* first = spec.series.empty() ? nullptr : &spec.series[0].values;

    // The caption above the plot, the best and average at its right.
    const float captionH = FontPx(font) + 1;
    Text(dl, font, origin, text, spec.title);
    // The scale covers all series, so that a second line fits too, while best and average come
    // from the first series alone.
    float largest = 0, best = 0, sum = 0;
    for (const ChartSeries& s : spec.series)
        for (float v : s.values) largest = std::max(largest, v);
    if (first && !first->empty()) {
        best = *std::max_element(first->begin(), first->end());
        for (float v : *first) sum += v;
    }
    const float average = first && !first->empty() ? sum / first->size() : 0;
    std::string facts;
    if (first && !first->empty()) {
        if (spec.markBest) facts += "best " + ChartNumber(best, spec.decimals);
        if (spec.markAverage) facts += std::string(facts.empty() ? "" : "   ") + "avg " + ChartNumber(average, spec.decimals);
    }
    // Best and average share one place with the keys: a chart that marks either shows no keys.
    if (!facts.empty()) {
        const ImVec2 fs = TextSize(small, facts);
        Text(dl, small, ImVec2(origin.x + size.x - fs.x, origin.y + captionH - fs.y - 1), dim, facts);
    } else if (spec.series.size() > 1) {
        // Which line is which, right-aligned: the last key last.
        float x = origin.x + size.x;
        // Goes backwards because x moves left: with keys "out" and "in", "in" ends at the right
        // edge and "out" 5 units before it.
        for (auto it = spec.series.rbegin(); it != spec.series.rend(); ++it) {
            const ImVec2 ks = TextSize(small, it->key);
            x -= ks.x;
            Text(dl, small, ImVec2(x, origin.y + captionH - ks.y - 1), it->colour ? it->colour : kLine, it->key);
            x -= 5;
        }
    }

    // The plot, with room for the value scale at its left and the x axis's
    // two ends below it.
    const float top = NiceTop(largest, spec.decimals > 0 ? 0.5f : 1);
    const std::string topText = ChartNumber(top, spec.decimals > 0 && top < 10 ? 1 : 0);
    const float labelH = FontPx(small);
    // One gutter for every chart up to four digits, so that charts stacked in
    // a column start their plots on one line whatever their scales.
    const float gutter = std::max(TextSize(small, topText).x, TextSize(small, "0000").x) + 5;
    // Half a label's height is left free above the plot, because the scale's top number is centred
    // on p0.y.
    const ImVec2 p0(origin.x + gutter, origin.y + captionH + labelH / 2 + 1);
    const ImVec2 p1(origin.x + size.x - 1, origin.y + size.y - labelH - 1);
    dl->AddRectFilled(p0, p1, ImGui::GetColorU32(ImGuiCol_FrameBg), 2);
    HLine(dl, p0.x, p1.x, (p0.y + p1.y) / 2, grid);
    VLine(dl, p0.x, p0.y, p1.y + 1, edge);
    HLine(dl, p0.x, p1.x, p1.y, edge);
    Text(dl, small, ImVec2(p0.x - 3 - TextSize(small, topText).x, p0.y - labelH / 2), dim, topText);
    Text(dl, small, ImVec2(p0.x - 3 - TextSize(small, "0").x, p1.y - labelH / 2 - 1), dim, "0");
    Text(dl, small, ImVec2(p0.x + 2, p1.y + 1), dim, spec.xFirst);
    Text(dl, small, ImVec2(p1.x - TextSize(small, spec.xLast).x, p1.y + 1), dim, spec.xLast);

    const float inset = spec.points ? 4.0f : 1.0f;  // dots clear of the axes
    // A lone value sits in the middle of the width. Values keep 2 units clear of both edges: in a
    // plot 44 high with a top of 50, 25 lands 2 + 0.5 * 40 = 22 above the bottom.
    auto place = [&](size_t i, size_t n, float v) {
        const float fx = n > 1 ? static_cast<float>(i) / (n - 1) : 0.5f;
        return ImVec2(p0.x + inset + fx * (p1.x - p0.x - 2 * inset), p1.y - 2 - (v / top) * (p1.y - p0.y - 4));
    };

    if (first && !first->empty()) {
        // Just the height is taken from `place` here. The marks come before the lines, so the
        // lines lie over them.
        if (spec.markAverage) Dashed(dl, ImVec2(p0.x + 1, place(0, 1, average).y), p1.x, kAverage);
        if (spec.markBest) Dashed(dl, ImVec2(p0.x + 1, place(0, 1, best).y), p1.x, kGold);
    }
    for (size_t k = 0; k < spec.series.size(); ++k) {
        const ChartSeries& s = spec.series[k];
        const ImU32 c = s.colour ? s.colour : kLine;
        std::vector<ImVec2> pts;
        for (size_t i = 0; i < s.values.size(); ++i) pts.push_back(place(i, s.values.size(), s.values[i]));
        // A line needs two points, so a single value gets a dot even where `points` is off.
        if (pts.size() > 1) dl->AddPolyline(pts.data(), static_cast<int>(pts.size()), c, 0, 1.5f);
        if (spec.points || pts.size() == 1)
            for (const ImVec2& p : pts) dl->AddCircleFilled(p, 2.0f, c);
        if (k == 0 && spec.markBest && !pts.empty()) {
            // Of equal best values the earliest is ringed: 3, 7, 7 rings the second point.
            const size_t at = std::max_element(s.values.begin(), s.values.end()) - s.values.begin();
            dl->AddCircle(pts[at], 3.5f, kGold, 0, 1.5f);
        }
    }

    // The value under the pointer.
    ImGui::SetCursorScreenPos(p0);
    // Gives the plot an item that can be hovered. ImGui asserts on a zero size, hence the minimum
    // of 1.
    ImGui::InvisibleButton(id, ImVec2(std::max(1.0f, p1.x - p0.x), std::max(1.0f, p1.y - p0.y)));
    if (first && !first->empty() && ImGui::IsItemHovered()) {
        const size_t n = first->size();
        const float fx = (ImGui::GetIO().MousePos.x - p0.x - inset) / std::max(1.0f, p1.x - p0.x - 2 * inset);
        // The reverse of `place`, to the nearest point: with 5 points and the pointer at 0.6 of
        // the width, 2.4 becomes point 2. The clamp is for a pointer in the inset, outside the
        // first or last point.
        const size_t i = n > 1 ? static_cast<size_t>(std::clamp(std::lround(fx * (n - 1)), 0L, static_cast<long>(n - 1))) : 0;
        const ImVec2 at = place(i, n, (*first)[i]);
        VLine(dl, at.x, p0.y, p1.y, grid);
        dl->AddCircle(at, 3.5f, text, 0, 1.5f);
        std::string tip = spec.pointName ? spec.pointName(static_cast<int>(i)) : std::to_string(i + 1);
        for (const ChartSeries& s : spec.series)
            if (i < s.values.size())
                tip += std::string(tip.empty() ? "" : "\n") + (*s.name ? std::string(s.name) + " " : std::string()) +
                       ChartNumber(s.values[i], spec.decimals);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
        ImGui::SetTooltip("%s", tip.c_str());
        ImGui::PopStyleVar();
    }
    // The button covered just the plot, so the cursor is moved below the axis labels as well.
    ImGui::SetCursorScreenPos(ImVec2(origin.x, origin.y + size.y));
}

}  // namespace vx
