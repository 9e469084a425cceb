// Paints the page's app icons with the game's own art, at build time: a drill of the top
// level on the page's theme colour, full bleed, so that a phone may cut any shape out of it
// (the drill keeps to the middle, which every shape keeps). Runs under Node.js.
//   ironbore-icons DIR SIZE...   writes DIR/icon-SIZE.png for each size (16 to 1024)
#include "render/PngFile.h"
#include "render/art/IconArt.h"
#include "render/art/Painter.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr render::Rgba THEME = render::Opaque(0x1a, 0x1a, 0x21); // the manifest's background colour
constexpr render::Rgba GLOW = render::Rgba{0xff, 0xd9, 0x4d, 0x38};
constexpr int DRILL_LEVEL = 12;
constexpr int MIN_SIZE = 16, MAX_SIZE = 1024;

render::Image Icon(int size) {
    render::Image icon(size, size, THEME);
    render::Painter painter(icon, true);
    const float middle = static_cast<float>(size) / 2.0f;
    painter.Disc({middle, middle}, static_cast<float>(size) * 0.36f, GLOW);
    // Whole pixels of the art, as the interface scales it, inside the middle 60 %.
    const render::Image drill = render::IconArt::Drill(DRILL_LEVEL);
    const int factor = std::max(1, size * 6 / 10 / drill.Width());
    const render::Image big = drill.ScaledNearest(factor);
    const int at = (size - big.Width()) / 2;
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x)
            icon.Blend(at + x, at + y, big.At(x, y));
    return icon;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: ironbore-icons DIR SIZE...\n");
        return 2;
    }
    const std::string dir = argv[1];
    for (int i = 2; i < argc; ++i) {
        const std::string_view text = argv[i];
        int size = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (error != std::errc() || end != text.data() + text.size() || size < MIN_SIZE || size > MAX_SIZE) {
            std::fprintf(stderr, "ironbore-icons: the size \"%s\" is not a whole number from %d to %d\n",
                         argv[i], MIN_SIZE, MAX_SIZE);
            return 2;
        }
        const std::string file = dir + "/icon-" + std::to_string(size) + ".png";
        if (const std::string e = render::PngFile::Write(file, Icon(size)); !e.empty()) {
            std::fprintf(stderr, "ironbore-icons: %s\n", e.c_str());
            return 1;
        }
    }
    return 0;
}
