/*
 * Reads graphics sets and the shared pictures and fonts of the gfx folder into Assets, and steps
 * the tile animation that a set defines. A set is described by its config.txt, which a line cursor
 * walks strictly in order: the text colour, two fonts, ten tile blocks, the background, banners,
 * arrow and previews, then up to two optional entries. Shared files are listed in tables, each row
 * giving a file, its sizes and a function that picks its slot in Assets. Both routes load pictures
 * through one helper, and a failed picture ends the load with its message in the error string.
 */
#include "presentation/gfx_sets.h"

#include "core/state.h"
#include "presentation/game_plates.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <vector>

namespace vx {

namespace {

// The highest frame index a tile kind may use. GameFrame::Tile refuses frames above 16, so the two
// limits have to change together.
constexpr int kMaxFrames = 16;

// Strips blanks, tabs and carriage returns from both ends, so " 12\r" gives "12". A string of
// nothing else gives an empty one.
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
        // Opened as binary, so line ends arrive unconverted on every platform; the loop below
        // drops the carriage return itself.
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

    // Names the line read last, counted from 1, so it has to be called before another line is
    // taken.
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

    // Passes over a line whose content does not matter, such as a caption. The line must still
    // exist, since the entries are found by position alone.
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
        // from_chars takes no leading plus sign, hence the step above. The whole text has to be
        // used up: "5x" stops before last and is refused, as is a value too large for 32 bits.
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
    // Keyed pictures use pure magenta as their colour key.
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
        // The loader's message knows only the picture, so the config line that named it is put in
        // front.
        error = where + ": " + error;
        return false;
    }
    return true;
}

// Reads one block per tile kind, 1 to 10: the frame count n, n file names, the delay and one
// ignored line. A block of 4 frames therefore takes 7 lines, and a wrong count shifts everything
// read after it.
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
        // Frames are stored from index 1, as TileFrame counts them; index 0 is not filled here.
        for (int f = 1; f <= n; ++f)
            if (!LoadListed(a.TileImages[k][f], cfg, dir, 18, 18, 32, 32, true, error)) return false;
        int32_t delay = 0;
        if (!cfg.Number(delay, error)) return false;
        g.TileFrameDelay[k] = delay;
        // Each kind starts on its first frame with a full delay ahead, whatever the previous set
        // was showing.
        g.TileFrame[k] = 1;
        g.TileFrameCountdown[k] = delay;
        if (!cfg.Skip(error)) return false;
    }
    return true;
}

// The root for both kinds of files: shared ones lie directly in it, sets usually in a sub-folder
// named after them.
std::string GfxDir(const State& st) { return st.frame.ProgramDir + "/gfx"; }

}  // namespace

// Loads set `number`, counted from 1, over the one in use. Nothing is rolled back on failure: what
// was read before the failing line stays in st and a. Fonts that cannot be read do not fail the
// load; their messages go to fontProblems unless it is null.
bool LoadGfxSet(State& st, Assets& a, int number, std::string& error, std::vector<std::string>* fontProblems) {
    if (number < 1 || number >= static_cast<int>(st.frame.GfxSetNames.size())) {
        error = "There is no graphics set number " + std::to_string(number);
        return false;
    }
    const std::string& name = st.frame.GfxSetNames[number];
    // An unnamed set lies in the gfx folder itself.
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
        // Keeps the low byte only, so 256 becomes 0 and -1 becomes 255.
        st.gfx.TextColour[c] = static_cast<uint8_t>(v & 255);
    }

    // A font file that cannot be read is not an error: that font just draws nothing.
    std::string fontName;
    if (!cfg.Skip(error)) return false;
    // Both fonts are emptied before either is read, so that a face of the previous set cannot
    // stand in for one that fails here.
    a.PowerFont.UnloadFont();
    a.PowerFont2.UnloadFont();
    for (PowerFont* font : {&a.PowerFont, &a.PowerFont2}) {
        if (!cfg.Line(fontName, error)) return false;
        if (!font->LoadFont(dir + "/" + PortablePath(Trimmed(fontName))) && fontProblems)
            fontProblems->push_back(font->LoadMessage());
    }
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
    // Released even when the set has no such entry, or the previous set's plates would stay on
    // screen. Entries are told apart by position, so a set can only list plates after a trail.
    // TextPlate draws nothing while this picture is empty.
    a.PlatesImage.Release();
    if (cfg.HasEntry()) {
        if (!cfg.Skip(error)) return false;
        if (!LoadListed(a.PlatesImage, cfg, dir, plates::kPlatesWidth, plates::kPlatesHeight, plates::kPlatesWidth,
                        plates::kPlatesHeight, false, error))
            return false;
    }
    return true;
}

namespace {

// A picture of gfx itself: its file, pattern and texture sizes, whether it
// has a colour key, and its slot.
struct SharedPicture {
    const char* file;
    int pw, ph, tw, th;
    bool keyed;
    // A function instead of a pointer, because the tables exist before any Assets is at hand and
    // some slots are array elements.
    Picture& (*slot)(Assets&);
};
// The lambda captures nothing, so it converts to the plain function pointer in the table. The
// spelled-out return type matters: without it the lambda would return a Picture by value, not the
// slot.
#define VX_SLOT(expr) [](Assets& a) -> Picture& { return a.expr; }

// The title and ending pictures, read once per run.
const SharedPicture kTitlePictures[] = {
    {"torveklogo.tga", 800, 600, 1024, 1024, false, VX_SLOT(LogoImage)},
    {"titel.tga", 800, 600, 1024, 1024, false, VX_SLOT(TitleImage)},
    {"torveksez.tga", 800, 600, 1024, 1024, false, VX_SLOT(SezImage)},
    {"00.tga", 400, 300, 512, 512, false, VX_SLOT(HeightPictures[0])},
    {"01.tga", 400, 300, 512, 512, false, VX_SLOT(HeightPictures[1])},
    {"02.tga", 400, 300, 512, 512, false, VX_SLOT(HeightPictures[2])},
    {"03.tga", 400, 300, 512, 512, false, VX_SLOT(HeightPictures[3])},
    {"04.tga", 400, 300, 512, 512, false, VX_SLOT(HeightPictures[4])},
    {"congrats.tga", 800, 600, 1024, 1024, false, VX_SLOT(CongratsImage)},
    {"001.tga", 490, 365, 512, 512, false, VX_SLOT(TopPictures[1])},
    {"002.tga", 490, 365, 512, 512, false, VX_SLOT(TopPictures[2])},
    {"rocketplace.tga", 800, 600, 1024, 1024, false, VX_SLOT(RocketPlaceImage)},
    {"rocketpart.tga", 80, 82, 128, 128, false, VX_SLOT(RocketPartImage)},
    {"rocket1.tga", 50, 170, 64, 256, true, VX_SLOT(SmallRocketImage)},
    {"rocket2.tga", 50, 595, 64, 1024, true, VX_SLOT(BigRocketImage)},
    {"flame1.bmp", 37, 28, 64, 32, false, VX_SLOT(FlameImages[1])},
    {"flame2.bmp", 37, 28, 64, 32, false, VX_SLOT(FlameImages[2])},
    {"flame3.bmp", 37, 28, 64, 32, false, VX_SLOT(FlameImages[3])},
};

// The options screen's pictures, read on its first visit.
const SharedPicture kOptionsPictures[] = {
    {"mouse.tga", 40, 40, 64, 64, false, VX_SLOT(MouseImage)},
    {"optionsback.tga", 108, 108, 128, 128, true, VX_SLOT(OptionsBackImage)},
    {"hiscores.tga", 800, 600, 1024, 1024, true, VX_SLOT(HiscoresImage)},
    {"optscreen.tga", 800, 600, 1024, 1024, true, VX_SLOT(OptScreenImage)},
};
#undef VX_SLOT

// The options screen's fonts, read on its first visit too.
struct SharedFont {
    const char* file;
    PowerFont& (*font)(Assets&);
};
const SharedFont kOptionsFonts[] = {
    {"optfont.fnt", [](Assets& a) -> PowerFont& { return a.optionsFont; }},
    {"opttext.fnt", [](Assets& a) -> PowerFont& { return a.Powertext; }},
    {"launchtext.fnt", [](Assets& a) -> PowerFont& { return a.rocketfont; }},
};

bool LoadShared(const std::string& gfx, Assets& a, const SharedPicture& p, std::string& error) {
    return LoadInto(p.slot(a), gfx + "/" + p.file, p.pw, p.ph, p.tw, p.th, p.keyed, error);
}

}  // namespace

// Bare file names relative to the gfx folder, in table order. They come from the tables the
// loaders use, so a new row shows up here by itself; files of the single sets are not included.
std::vector<std::string> SharedFiles() {
    std::vector<std::string> files;
    for (const SharedPicture& p : kTitlePictures) files.push_back(p.file);
    for (const SharedPicture& p : kOptionsPictures) files.push_back(p.file);
    for (const SharedFont& f : kOptionsFonts) files.push_back(f.file);
    return files;
}

// Reads every picture anew on each call, with no check for filled slots, and stops at the first
// failure.
bool LoadTitlePictures(const State& st, Assets& a, std::string& error) {
    const std::string gfx = GfxDir(st);
    for (const SharedPicture& p : kTitlePictures)
        if (!LoadShared(gfx, a, p, error)) return false;
    return true;
}

// Can be called on every visit: only empty slots and unloaded fonts are read, so a call after a
// failure carries on with what is still lacking.
bool LoadOptionsPictures(const State& st, Assets& a, std::string& error) {
    const std::string gfx = GfxDir(st);
    for (const SharedPicture& p : kOptionsPictures)
        if (p.slot(a).Empty() && !LoadShared(gfx, a, p, error)) return false;
    // The result of LoadFont is not looked at, so a font that cannot be read does not keep the
    // screen from opening; it is tried again on the next call.
    for (const SharedFont& f : kOptionsFonts)
        if (PowerFont& font = f.font(a); !font.Loaded()) font.LoadFont(gfx + "/" + f.file);
    return LoadSetSkins(st, a, error);
}

bool LoadSetSkins(const State& st, Assets& a, std::string& error) {
    // Like the shared pictures, read on the first visit only; a set without
    // the files shows the shared screen.
    if (!a.SetSkins.empty()) return true;
    // One more than the number of sets, so that a set's number is its index. It also leaves the
    // list non-empty with no sets at all, which the check above relies on.
    a.SetSkins.resize(static_cast<size_t>(std::max(st.frame.GfxSetCount, 0)) + 1);
    for (int n = 1; n <= st.frame.GfxSetCount; ++n) {
        const std::string dir = GfxDir(st) + "/" + st.frame.GfxSetNames[n] + "/";
        Assets::OptionsSkin& skin = a.SetSkins[n];
        std::error_code ec;
        // The error_code form does not throw; a path that cannot be examined counts as absent.
        if (std::filesystem::exists(dir + "optionsback.tga", ec) &&
            !LoadInto(skin.back, dir + "optionsback.tga", 108, 108, 128, 128, true, error))
            return false;
        if (std::filesystem::exists(dir + "optscreen.tga", ec) &&
            !LoadInto(skin.screen, dir + "optscreen.tga", 800, 600, 1024, 1024, true, error))
            return false;
    }
    return true;
}

// Advances every tile kind by one tick. With a delay of 3, a freshly loaded set changes frame on
// ticks 4, 7 and 10.
void TileAnimationStep(State& st) {
    GfxState& g = st.gfx;
    for (int k = 1; k <= 10; ++k) {
        if (g.TileFrameCountdown[k] <= 0) {
            // The reload is followed by the decrement below in the same tick, which makes the
            // period exactly the delay. Delays of 0 and 1 both end up changing the frame on every
            // tick.
            g.TileFrameCountdown[k] = g.TileFrameDelay[k];
            if (++g.TileFrame[k] > g.TileFrameCount[k]) g.TileFrame[k] = 1;
        }
        if (g.TileFrameCountdown[k] > 0) --g.TileFrameCountdown[k];
    }
}

}  // namespace vx
