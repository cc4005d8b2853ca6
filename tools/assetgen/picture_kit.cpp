#include "picture_kit.h"

#include "tga_writer.h"

namespace vx::assetgen {

void DrawBlock(Canvas& c, double x, double y, double size, Rgba colour) {
    double e = size > 12 ? size / 8 : 1;
    c.RoundRect(x, y, size, size, size / 8, Shade(colour, 0.5));
    c.RoundRect(x + e, y + e, size - 2 * e, size - 2 * e, size / 10, colour);
    // A faint top light as on the menu panels, not a gloss: the shared
    // screens' blocks belong with the sets' matt tiles.
    c.RoundRect(x + e, y + e, size - 2 * e, (size - 2 * e) * 0.35, size / 10, RgbaOf(255, 255, 255, 36));
}

Canvas ScreenCanvas(Rgba fill) { return Canvas(801, 601, fill); }
Canvas FromScreen(const Canvas& screen) { return screen.Crop(1, 1, 800, 600); }

Canvas FramedFromScreen(Canvas screen) {
    screen.FillRect(799, 0, 1, screen.Height(), RgbaOf(0, 0, 0));
    screen.FillRect(0, 599, screen.Width(), 1, RgbaOf(0, 0, 0));
    return FromScreen(screen);
}

Rgba PieceColour(int kind) {
    // The classic set's kinds.
    static const Rgba kColours[7] = {RgbaOf(53, 244, 243), RgbaOf(191, 2, 75), RgbaOf(220, 98, 0),
                                     RgbaOf(255, 255, 0),  RgbaOf(9, 90, 242), RgbaOf(154, 50, 160),
                                     RgbaOf(163, 255, 166)};
    return kColours[(kind - 1) % 7];
}

void DrawCrossEmblem(Canvas& c, double cx, double cy, double size, double alpha) {
    // A 5 x 5 cross of blocks, each arm in its own colour.
    for (int j = -2; j <= 2; ++j)
        for (int i = -2; i <= 2; ++i) {
            if (i != 0 && j != 0 && (i * i > 1 || j * j > 1)) continue;
            int kind = j < -1 ? 1 : j > 1 ? 2 : i < -1 ? 3 : i > 1 ? 7 : 4;
            Rgba col = PieceColour(kind);
            col.a = static_cast<uint8_t>(255 * alpha);
            DrawBlock(c, cx + (i - 0.5) * size, cy + (j - 0.5) * size, size - 1, col);
        }
}

void SaveKeyed(const std::string& path, Canvas c) {
    c.FlattenToKey();
    // Mostly key colour: run-length coded, they take a fraction of the room.
    WriteTgaRle(path, c);
}

void SaveOpaque(const std::string& path, Canvas c, Rgba background) {
    c.FlattenOnto(background);
    WriteTga(path, c);
}

}  // namespace vx::assetgen
