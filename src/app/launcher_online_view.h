// Drawing the launcher's "Internet" page: the relay's address, the invite
// code with its copy button, Host online, Join code, Watch code and the
// relay's "Games on the internet".
#pragma once

#include <imgui.h>

#include <functional>
#include <vector>

#include "app/launcher/launcher.h"

namespace vx {

// Over the whole dialog, as the replay list is; what may open a message box
// goes into `later`.
void DrawOnlinePage(TForm2& f, ImFont* titleFont, std::vector<std::function<void()>>& later);

}  // namespace vx
