/*
 * Turns a score into text: 2500 becomes 0002500, while negatives and millions stay unpadded.
 */
#include "core/score_text.h"

#include <cstdio>

namespace vx {

std::string ScoreText(int32_t score) {
    if (score < 0 || score >= 1000000) return std::to_string(score);
    char buf[8];
    std::snprintf(buf, sizeof buf, "%07d", score);
    return buf;
}

}  // namespace vx
