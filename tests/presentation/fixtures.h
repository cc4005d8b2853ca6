// Synthetic pictures and fonts for the presentation tests, so that the
// reference pictures do not depend on the game's data generator.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/surface.h"
#include "presentation/assets.h"

namespace vx::test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

Picture MakePicture(int w, int h, const std::function<Colour(int x, int y)>& pixel);
// Stripes of `base` and its half, a white frame; `holes` cuts transparent
// squares (alpha 0, black) as a colour key would.
Picture PatternPicture(int w, int h, Colour base, bool holes);

// Uncompressed 32-bit TGA, rows stored bottom-up.
void WriteTga(const std::string& path, const Picture& pic);
// Uncompressed 24-bit Windows bitmap (alpha dropped).
void WriteBmp(const std::string& path, const Picture& pic);
void WriteFile(const std::string& path, const std::string& text);

// A bitmap font of blocky glyphs for the printable ASCII characters, as a
// text description plus one TGA page; `variant` changes the glyph shapes and
// width. Returns the path of the description.
std::string WriteFixtureFont(const std::string& dir, const std::string& name, int variant);

// Every slot of Assets filled with a synthetic picture and every font loaded.
// The fonts are written once per test program into a temporary folder.
void FillFixtureAssets(Assets& a);

// Colour of tile kind k in the fixtures.
Colour TileColour(int kind);

}  // namespace vx::test
