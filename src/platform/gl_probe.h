// Which OpenGL rasteriser this display would give us, asked of a short-lived
// copy of the program: a GL context in our own process would leave Mesa's
// software rasteriser behind (its threads and some 60 MB) even after it is
// destroyed, which is the very cost the probe is meant to avoid.
#pragma once

#include <string>

namespace vx {

// The GL_RENDERER string of a context on the current display ("" when there
// is no GL or the probe fails or takes too long).
std::string ProbeGlRenderer();

// In the copy started by ProbeGlRenderer: answers on stdout and returns true
// (main then ends with status 0). Anywhere else returns false at once.
bool AnswerGlProbe();

}  // namespace vx
