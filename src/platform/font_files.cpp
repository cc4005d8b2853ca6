#include "platform/font_files.h"

#include <fontconfig/fontconfig.h>

#include <cstring>

namespace vx {

namespace {

std::string StringOf(FcPattern* p, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(p, object, 0, &value) != FcResultMatch || !value) return {};
    return reinterpret_cast<const char*>(value);
}

}  // namespace

std::string FindFontFile(const std::string& family, bool bold, bool* substituted) {
    if (substituted) *substituted = false;
    // A configuration of its own, loaded for this one question: the launcher
    // asks once a start, and FONTCONFIG_FILE set since the last one counts.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* want = FcPatternCreate();
    FcPatternAddString(want, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(want, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(want, FC_SLANT, FC_SLANT_ROMAN);
    // Dear ImGui reads TrueType outlines only, not the CFF of many .otf files.
    FcPatternAddString(want, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(config, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(config, want, &result);
    std::string file;
    if (found && result == FcResultMatch && StringOf(found, FC_FONTFORMAT) == "TrueType") {
        file = StringOf(found, FC_FILE);
        if (substituted) *substituted = StringOf(found, FC_FAMILY) != family;
    }
    if (found) FcPatternDestroy(found);
    FcPatternDestroy(want);
    FcConfigDestroy(config);
    return file;
}

}  // namespace vx
