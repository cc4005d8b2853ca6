// Scores as every table shows them: seven digits with leading zeros below a
// million, the plain number from a million on.
#pragma once

#include <cstdint>
#include <string>

namespace vx {

std::string ScoreText(int32_t score);

}  // namespace vx
