// A number with its noun in the right form: "1 game", "2 games".
#pragma once

#include <string>

namespace vx {

inline std::string Counted(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace vx
