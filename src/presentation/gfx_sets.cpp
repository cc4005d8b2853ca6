#include "presentation/gfx_sets.h"

#include "core/state.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vx {

namespace {

constexpr int kMaxFrames = 16;

std::string Trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

// Sets written on the other platform name sub-folders with backslashes.
std::string PortablePath(std::string name) {
    for (char& c : name)
        if (c == '\\') c = '/';
    return name;
}

// config.txt, one value a line. Every failure names the file and the line so
// that a set author can find the fault.
class ConfigReader {
public:
    bool Open(const std::string& path, std::string& error) {
        path_ = path;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "Cannot open \"" + path + "\"";
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines_.push_back(line);
        }
        return true;
    }

    // Whether a caption and a file name still follow.
    bool HasEntry() const { return next_ + 2 <= static_cast<int>(lines_.size()); }

    std::string Where() const { return path_ + ", line " + std::to_string(next_); }

    bool Line(std::string& out, std::string& error) {
        ++next_;
        if (next_ > static_cast<int>(lines_.size())) {
            error = Where() + ": the file ends here";
            return false;
        }
        out = lines_[next_ - 1];
        return true;
    }

    bool Skip(std::string& error) {
        std::string ignored;
        return Line(ignored, error);
    }

    bool Number(int32_t& out, std::string& error) {
        std::string raw;
        if (!Line(raw, error)) return false;
        std::string t = Trimmed(raw);
        const char* first = t.data();
        const char* last = t.data() + t.size();
        if (first != last && *first == '+') ++first;  // "+5" is still a decimal integer
        auto [end, ec] = std::from_chars(first, last, out);
        if (t.empty() || ec != std::errc() || end != last) {
            error = Where() + ": \"" + raw + "\" is not a whole number";
            return false;
        }
        return true;
    }

private:
    std::string path_;
    std::vector<std::string> lines_;
    int next_ = 0;  // number of the line read last
};

// Loads into a scratch picture first, so that a slot whose file fails keeps
// its old picture like every slot after it.
bool LoadInto(Picture& slot, const std::string& file, int pw, int ph, int tw, int th, bool keyed,
              std::string& error) {
    Picture fresh;
    LoadResult r = keyed ? LoadKeyedImage(fresh, file, pw, ph, tw, th, Rgb(255, 0, 255))
                         : LoadImage(fresh, file, pw, ph, tw, th);
    if (!r) {
        error = r.message.empty() ? "Cannot read \"" + file + "\"" : r.message;
        return false;
    }
    slot = std::move(fresh);
    return true;
}

// Reads a picture's file name from the next line and loads it from the set folder.
bool LoadListed(Picture& slot, ConfigReader& cfg, const std::string& dir, int pw, int ph, int tw, int th,
                bool keyed, std::string& error) {
    std::string name;
    if (!cfg.Line(name, error)) return false;
    std::string where = cfg.Where();
    std::string file = dir + "/" + PortablePath(Trimmed(name));
    if (!LoadInto(slot, file, pw, ph, tw, th, keyed, error)) {
        error = where + ": " + error;
        return false;
    }
    return true;
}

bool LoadTileBlocks(State& st, Assets& a, ConfigReader& cfg, const std::string& dir, std::string& error) {
    GfxState& g = st.gfx;
    for (int k = 1; k <= 10; ++k) {
        int32_t n = 0;
        if (!cfg.Number(n, error)) return false;
        if (n > kMaxFrames) {
            error = cfg.Where() + ": tile kind " + std::to_string(k) + " has " + std::to_string(n) +
                    " frames, at most " + std::to_string(kMaxFrames) + " are allowed";
            return false;
        }
        g.TileFrameCount[k] = n;
        for (int f = 1; f <= n; ++f)
            if (!LoadListed(a.TileImages[k][f], cfg, dir, 18, 18, 32, 32, true, error)) return false;
        int32_t delay = 0;
        if (!cfg.Number(delay, error)) return false;
        g.TileFrameDelay[k] = delay;
        g.TileFrame[k] = 1;
        g.TileFrameCountdown[k] = delay;
        if (!cfg.Skip(error)) return false;
    }
    return true;
}

std::string GfxDir(const State& st) { return st.frame.ProgramDir + "/gfx"; }

}  // namespace

bool LoadGfxSet(State& st, Assets& a, int number, std::string& error) {
    if (number < 1 || number >= static_cast<int>(st.frame.GfxSetNames.size())) {
        error = "There is no graphics set number " + std::to_string(number);
        return false;
    }
    const std::string& name = st.frame.GfxSetNames[number];
    std::string dir = name.empty() ? GfxDir(st) : GfxDir(st) + "/" + name;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "The graphics set folder \"" + dir + "\" is missing";
        return false;
    }
    ConfigReader cfg;
    if (!cfg.Open(dir + "/config.txt", error)) return false;

    for (int c = 0; c < 3; ++c) {
        int32_t v = 0;
        if (!cfg.Number(v, error)) return false;
        st.gfx.TextColour[c] = static_cast<uint8_t>(v & 255);
    }

    // A font file that cannot be read is not an error: that font just draws nothing.
    std::string fontName;
    if (!cfg.Skip(error)) return false;
    a.PowerFont.UnloadFont();
    a.PowerFont2.UnloadFont();
    if (!cfg.Line(fontName, error)) return false;
    a.PowerFont.LoadFont(dir + "/" + PortablePath(Trimmed(fontName)));
    if (!cfg.Line(fontName, error)) return false;
    a.PowerFont2.LoadFont(dir + "/" + PortablePath(Trimmed(fontName)));
    if (!cfg.Skip(error)) return false;

    if (!LoadTileBlocks(st, a, cfg, dir, error)) return false;

    if (!LoadListed(a.BackgroundImage, cfg, dir, 800, 600, 1024, 1024, false, error)) return false;
    if (!cfg.Skip(error)) return false;
    for (Picture& banner : a.ClearBanner)
        if (!LoadListed(banner, cfg, dir, 180, 50, 256, 64, true, error)) return false;
    if (!cfg.Skip(error)) return false;
    if (!LoadListed(a.ArrowImage, cfg, dir, 50, 50, 64, 64, true, error)) return false;
    if (!cfg.Skip(error)) return false;
    for (int kind = 1; kind <= 7; ++kind)
        if (!LoadListed(a.PreviewImages[kind], cfg, dir, 40, 20, 64, 32, true, error)) return false;
    // Older sets end with the previews; their fade trail draws the tiles.
    a.TrailImage.Release();
    if (cfg.HasEntry()) {
        if (!cfg.Skip(error)) return false;
        if (!LoadListed(a.TrailImage, cfg, dir, 18, 18, 32, 32, true, error)) return false;
    }
    return true;
}

namespace {

bool LoadShared(const std::string& gfx, Picture& slot, const std::string& file, int pw, int ph, int tw,
                int th, bool keyed, std::string& error) {
    return LoadInto(slot, gfx + "/" + file, pw, ph, tw, th, keyed, error);
}

}  // namespace

bool LoadTitlePictures(const State& st, Assets& a, std::string& error) {
    const std::string gfx = GfxDir(st);
    auto load = [&](Picture& slot, const std::string& file, int pw, int ph, int tw, int th, bool keyed) {
        return LoadShared(gfx, slot, file, pw, ph, tw, th, keyed, error);
    };
    if (!load(a.LogoImage, "torveklogo.tga", 800, 600, 1024, 1024, false)) return false;
    if (!load(a.TitleImage, "titel.tga", 800, 600, 1024, 1024, false)) return false;
    if (!load(a.SezImage, "torveksez.tga", 800, 600, 1024, 1024, false)) return false;
    for (int h = 0; h <= 4; ++h)
        if (!load(a.HeightPictures[h], "0" + std::to_string(h) + ".tga", 400, 300, 512, 512, false))
            return false;
    if (!load(a.CongratsImage, "congrats.tga", 800, 600, 1024, 1024, false)) return false;
    if (!load(a.TopPictures[1], "001.tga", 490, 365, 512, 512, false)) return false;
    if (!load(a.TopPictures[2], "002.tga", 490, 365, 512, 512, false)) return false;
    if (!load(a.RocketPlaceImage, "rocketplace.tga", 800, 600, 1024, 1024, false)) return false;
    if (!load(a.RocketPartImage, "rocketpart.tga", 80, 82, 128, 128, false)) return false;
    if (!load(a.SmallRocketImage, "rocket1.tga", 50, 170, 64, 256, true)) return false;
    if (!load(a.BigRocketImage, "rocket2.tga", 50, 595, 64, 1024, true)) return false;
    for (int f = 1; f <= 3; ++f)
        if (!load(a.FlameImages[f], "flame" + std::to_string(f) + ".bmp", 37, 28, 64, 32, false)) return false;
    return true;
}

bool LoadOptionsPictures(const State& st, Assets& a, std::string& error) {
    const std::string gfx = GfxDir(st);
    auto load = [&](Picture& slot, const std::string& file, int pw, int ph, int tw, int th, bool keyed) {
        return !slot.Empty() || LoadShared(gfx, slot, file, pw, ph, tw, th, keyed, error);
    };
    if (!load(a.MouseImage, "mouse.tga", 40, 40, 64, 64, false)) return false;
    if (!load(a.OptionsBackImage, "optionsback.tga", 108, 108, 128, 128, true)) return false;
    if (!load(a.HiscoresImage, "hiscores.tga", 800, 600, 1024, 1024, true)) return false;
    if (!load(a.OptScreenImage, "optscreen.tga", 800, 600, 1024, 1024, true)) return false;
    for (auto [font, file] : {std::pair{&a.optionsFont, "optfont.fnt"}, std::pair{&a.Powertext, "opttext.fnt"},
                              std::pair{&a.rocketfont, "launchtext.fnt"}})
        if (!font->Loaded()) font->LoadFont(gfx + "/" + file);
    return true;
}

void TileAnimationStep(State& st) {
    GfxState& g = st.gfx;
    for (int k = 1; k <= 10; ++k) {
        if (g.TileFrameCountdown[k] <= 0) {
            g.TileFrameCountdown[k] = g.TileFrameDelay[k];
            if (++g.TileFrame[k] > g.TileFrameCount[k]) g.TileFrame[k] = 1;
        }
        if (g.TileFrameCountdown[k] > 0) --g.TileFrameCountdown[k];
    }
}

}  // namespace vx
