/*
 * Finds two font files, renders their glyphs as distance fields into one square atlas, and answers
 * glyph and kerning lookups from tables. Loading runs from LoadDefault through Locate and Load to
 * Bake, which fills the atlas, the line metrics and both tables together. Find and Kerning only
 * read those tables, so a load has to succeed before they give real glyphs. Regular and bold share
 * the tables, told apart by a bit in the key.
 */
#include "render/Font.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <iterator>

namespace render {

namespace {

// The display face: heavy and round, for headings, buttons and numbers (Debian's fonts-lato).
constexpr const char* DISPLAY_FACE = "Lato-Black.ttf";

// Everything the game writes: ASCII, Latin-1 and a few symbols.
std::vector<uint32_t> BakedCodepoints() {
    std::vector<uint32_t> out;
    for (uint32_t c = 32; c < 127; ++c)
        out.push_back(c);
    for (uint32_t c = 160; c < 256; ++c)
        out.push_back(c);
    for (uint32_t c :
         {0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu, 0x201Du, 0x2022u, 0x2026u, 0x20ACu, 0x2190u, 0x2191u,
          0x2192u, 0x2193u, 0x2605u, 0x2606u, 0x2713u, 0x2715u, 0x221Eu, 0x00D7u})
        out.push_back(c);
    return out;
}

// The face sits in bit 32, above any 32-bit code point, so the two faces cannot collide: a bold
// 'A' is 65 plus 2^32.
uint64_t Key(uint32_t codepoint, bool bold) {
    return codepoint | (static_cast<uint64_t>(bold) << 32);
}

// An empty file counts as unreadable.
bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !out.empty();
}

} // namespace

// Locate takes the first hit, so the order decides which copy of a face wins. An unset or empty
// variable adds no directory.
std::vector<std::string> Font::SearchDirectories() {
    std::vector<std::string> dirs;
    if (const char* own = std::getenv("IRONBORE_FONT_DIR"); own && *own) dirs.emplace_back(own);
    for (const char* d :
         {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/lato", "/usr/share/fonts/TTF",
          "/usr/share/fonts/dejavu", "/usr/share/fonts/truetype", "/usr/local/share/fonts", "/usr/share/fonts"})
        dirs.emplace_back(d);
    if (const char* home = std::getenv("HOME"); home && *home) {
        dirs.push_back(std::string(home) + "/.local/share/fonts");
        dirs.push_back(std::string(home) + "/.fonts");
    }
    return dirs;
}

// Looks directly in each directory, not below it, which is why font subfolders are listed on their
// own. The error code overload makes a missing or closed directory count as no match instead of
// throwing.
std::string Font::Locate(const std::string& fileName) {
    std::error_code ec;
    for (const std::string& dir : SearchDirectories()) {
        const std::filesystem::path p = std::filesystem::path(dir) / fileName;
        if (std::filesystem::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool Font::LoadDefault(std::string& error) {
    const std::string regular = Locate("DejaVuSans.ttf");
    // Only the regular face is required; a missing bold face falls back further down.
    if (regular.empty()) {
        std::string dirs;
        for (const std::string& d : SearchDirectories())
            dirs += (dirs.empty() ? "" : ", ") + d;
        error =
            fmt::format("the interface font DejaVuSans.ttf was not found (searched {}); install the Debian "
                        "package fonts-dejavu-core or point IRONBORE_FONT_DIR at a folder that holds it",
                        dirs);
        return false;
    }
    std::string bold = Locate(DISPLAY_FACE);
    if (bold.empty()) bold = Locate("DejaVuSans-Bold.ttf");
    return Load(regular, bold.empty() ? regular : bold, error);
}

// Both files are read before Bake starts, so a read failure leaves the font as it was.
bool Font::Load(const std::string& regularPath, const std::string& boldPath, std::string& error) {
    std::vector<uint8_t> regular, bold;
    if (!ReadFile(regularPath, regular)) {
        error = fmt::format("cannot read the font file {}", regularPath);
        return false;
    }
    if (!ReadFile(boldPath, bold)) {
        error = fmt::format("cannot read the font file {}", boldPath);
        return false;
    }
    return Bake(regular, bold, error);
}

// Renders every glyph first, then finds an atlas size that holds them, then copies them in,
// because texture coordinates depend on the final size. If a face cannot be parsed, the earlier
// atlas and tables stay in place.
bool Font::Bake(const std::vector<uint8_t>& regular, const std::vector<uint8_t>& bold, std::string& error) {
    // stb_truetype reads from the caller's bytes through a pointer, so the data is stored before
    // the faces are opened.
    _fontData[0] = regular;
    _fontData[1] = bold;
    stbtt_fontinfo info[2];
    for (int f = 0; f < 2; ++f)
        if (!stbtt_InitFont(&info[f], _fontData[f].data(),
                            stbtt_GetFontOffsetForIndex(_fontData[f].data(), 0))) {
            error = "the font file is not a TrueType font stb_truetype can read";
            return false;
        }
    const float scale[2] = {stbtt_ScaleForPixelHeight(&info[0], BASE_SIZE),
                            stbtt_ScaleForPixelHeight(&info[1], BASE_SIZE)};
    int ascent = 0, descent = 0, gap = 0;
    // Line metrics come from the regular face alone, so a line is equally high in either face.
    stbtt_GetFontVMetrics(&info[0], &ascent, &descent, &gap);
    _ascent = static_cast<float>(ascent) * scale[0];
    _descent = static_cast<float>(descent) * scale[0];
    _lineGap = static_cast<float>(gap) * scale[0];

    // A rendered glyph waiting for its place. The pixels belong to stb_truetype until the copy
    // loop frees them, and stay null for a glyph without an outline.
    struct Bitmap {
        uint64_t key = 0;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* pixels = nullptr;
        Glyph glyph;
    };
    std::vector<Bitmap> bitmaps;
    const std::vector<uint32_t> codepoints = BakedCodepoints();
    // 128 on the outline, falling by 128 / SDF_PADDING per pixel outwards.
    const float distanceScale = 128.0f / static_cast<float>(SDF_PADDING);
    for (int f = 0; f < 2; ++f)
        for (uint32_t cp : codepoints) {
            const int index = stbtt_FindGlyphIndex(&info[f], static_cast<int>(cp));
            // Index 0 means the face lacks the symbol. Leaving it out lets Find turn to the other
            // face; the space is kept regardless, since its advance is needed.
            if (index == 0 && cp != ' ') continue;
            Bitmap b;
            b.key = Key(cp, f == 1);
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&info[f], index, &advance, &bearing);
            b.glyph.advance = static_cast<float>(advance) * scale[f];
            // The field falls by about 21.3 per pixel, so a point 3 pixels outside the outline
            // reads 64 and one 6 pixels out reads 0.
            b.pixels = stbtt_GetGlyphSDF(&info[f], scale[f], index, SDF_PADDING, 128, distanceScale, &b.w,
                                         &b.h, &b.xoff, &b.yoff);
            bitmaps.push_back(b);
        }
    // Shelf-pack into the smallest square that holds them.
    int size = 256;
    // Fills shelves from left to right, with a free pixel after each glyph so neighbours do not
    // bleed into each other. At size 256, a glyph 20 wide at x = 240 would need 261 and opens a
    // new shelf. A size that is too small is doubled and packing starts over, since each uv is
    // divided by the size.
    for (;; size *= 2) {
        int x = 0, y = 0, shelf = 0;
        bool fits = true;
        for (Bitmap& b : bitmaps) {
            if (!b.pixels) continue;
            if (x + b.w + 1 > size) {
                x = 0;
                y += shelf;
                shelf = 0;
            }
            if (y + b.h + 1 > size) {
                fits = false;
                break;
            }
            b.glyph.uv = glm::vec4(x, y, x + b.w, y + b.h) / static_cast<float>(size);
            x += b.w + 1;
            shelf = std::max(shelf, b.h + 1);
        }
        if (fits || size >= 4096) break;
    }
    _atlasSize = size;
    _atlas.assign(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    _glyphs.clear();
    for (Bitmap& b : bitmaps) {
        if (b.pixels) {
            // Turns the uv back into whole pixels; rounding guards against a division that came
            // out just below an integer.
            const int ax = static_cast<int>(std::lround(b.glyph.uv.x * size));
            const int ay = static_cast<int>(std::lround(b.glyph.uv.y * size));
            for (int yy = 0; yy < b.h; ++yy)
                std::copy_n(b.pixels + yy * b.w, b.w,
                            _atlas.begin() + static_cast<ptrdiff_t>((ay + yy) * size + ax));
            b.glyph.visible = true;
            b.glyph.x0 = static_cast<float>(b.xoff);
            b.glyph.x1 = static_cast<float>(b.xoff + b.w);
            // stb_truetype counts y downwards from the baseline, so the sign flips: an offset of
            // -30 with height 36 gives y from -6 to 30.
            b.glyph.y0 = -static_cast<float>(b.yoff + b.h);
            b.glyph.y1 = -static_cast<float>(b.yoff);
            stbtt_FreeSDF(b.pixels, nullptr);
        }
        // Glyphs without pixels are stored too, for their advance.
        _glyphs[b.key] = b.glyph;
    }
    _missing = _glyphs.count(Key('?', false)) ? _glyphs[Key('?', false)] : Glyph{};
    // Kerning between the printable ASCII letters, the pairs that show.
    _kerning.clear();
    for (int f = 0; f < 2; ++f)
        for (uint32_t a = 32; a < 127; ++a)
            for (uint32_t b = 32; b < 127; ++b) {
                const int k =
                    stbtt_GetCodepointKernAdvance(&info[f], static_cast<int>(a), static_cast<int>(b));
                // The right letter takes the low 16 bits, the left one the bits above, the face
                // bit 48. Kerning must build its key the same way. Pairs without kerning are not
                // stored.
                if (k != 0) _kerning[Key(a, f == 1) << 16 | b] = static_cast<float>(k) * scale[f];
            }
    return true;
}

// Tries the wanted face, then the regular one, then the question mark. The reference points into
// the font's own tables, so do not hold it across another load.
const Font::Glyph& Font::Find(uint32_t codepoint, bool bold) const {
    if (auto it = _glyphs.find(Key(codepoint, bold)); it != _glyphs.end()) return it->second;
    if (auto it = _glyphs.find(Key(codepoint, false)); it != _glyphs.end()) return it->second;
    return _missing;
}

float Font::Kerning(uint32_t left, uint32_t right, bool bold) const {
    // Only ASCII pairs were stored, and the bound also keeps the right letter from spilling into
    // the left one's bits.
    if (left >= 127 || right >= 127) return 0.0f;
    const auto it = _kerning.find(Key(left, bold) << 16 | right);
    return it == _kerning.end() ? 0.0f : it->second;
}

} // namespace render
