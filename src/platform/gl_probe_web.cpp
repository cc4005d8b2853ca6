// A page has one GL, the browser's WebGL, and no second copy of itself to
// ask: the probe answers that it knows nothing, so the game draws through
// the window surface (the canvas's own pixels), as it does without GL.
#include "platform/gl_probe.h"

namespace vx {

std::string ProbeGlRenderer() { return ""; }

bool AnswerGlProbe() { return false; }

}  // namespace vx
