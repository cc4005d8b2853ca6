// The launcher's charts: a caption above the plot, a value scale on the
// left and the run of the x axis below it, the points, the player's best
// and average marked, and the value under the pointer in a tooltip.
#pragma once

#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

namespace vx {

struct ChartSeries {
    std::vector<float> values;
    const char* name = "";  // in the tooltip: "sent 4"
    ImU32 colour = 0;       // 0: the chart's own
    const char* key = "";   // beside the caption, in the line's colour, where a chart has two lines
};

struct ChartSpec {
    std::string title;
    std::vector<ChartSeries> series;  // the first one's best and average are marked
    // What the x axis runs over, as its two ends are labelled ("0:00" ..
    // "3:12", "game 1" .. "12"), and what point i is called in the tooltip.
    std::string xFirst, xLast;
    std::function<std::string(int)> pointName;
    int decimals = 0;        // of the values
    bool markBest = false;   // a gold line at the best value, its point ringed
    bool markAverage = false;
    bool points = false;     // a dot at every value (few values: one a game)
};

// Drawn at the cursor, `size` including the caption and the axis labels;
// `small` is the font of the labels.
void DrawChart(const char* id, const ChartSpec& spec, ImVec2 size, ImFont* small);

// The top of a chart's value scale: the values' largest rounded up to 1, 2
// or 5 times a power of ten (at least `floor`).
float NiceTop(float largest, float floor = 1);

// A value as the chart shows it: "4247", "12.5k", "1.25".
std::string ChartNumber(float v, int decimals);

}  // namespace vx
