/*
 * Asks the platform's font search for DejaVu Sans and returns what it finds, substitute or empty;
 * regular and bold share one flag, so stderr gets at most one notice.
 */
#include "app/launcher_fonts.h"

#include <cstdio>

#include "platform/font_files.h"

namespace vx {

std::string LauncherFontFile(bool bold) {
    static bool told = false;
    bool substituted = false;
    const std::string file = FindFontFile("DejaVu Sans", bold, &substituted);
    if ((file.empty() || substituted) && !told) {
        told = true;
        std::fprintf(stderr, "vendrix: the launcher's font DejaVu Sans is not installed (fonts-dejavu-core); %s\n",
                     file.empty() ? "its labels may be cut" : ("it uses \"" + file + "\" instead").c_str());
    }
    return file;
}

}  // namespace vx
