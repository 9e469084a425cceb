/*
 * Turns a UTF-8 string into positioned, coloured glyph quads in three passes. The bytes are
 * decoded to code points, known tags are consumed while each remaining character gets its own
 * weight, colour and size, and Layout then breaks the characters into lines and places them from
 * the top line down. Lines are index ranges into one character array, so measuring, breaking and
 * drawing refer to the same indices. Nothing is kept between calls.
 */
#include "render/TextLayout.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace render {

namespace {

struct Char {
    uint32_t codepoint = 0;
    bool bold = false;
    glm::vec4 color{1.0f};
    float size = 0.0f; ///< line size of this character, local units
};

// Accepts exactly six or eight hex digits and leaves out untouched otherwise. Digits are read in
// pairs, so FF8000 gives 1, 128/255 = 0.502 and 0, with alpha 1 when there is no fourth pair.
bool ParseHexColour(std::string_view hex, glm::vec4& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    for (char c : hex)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    const auto channel = [&](size_t i) {
        return static_cast<float>(std::strtol(std::string(hex.substr(i, 2)).c_str(), nullptr, 16)) / 255.0f;
    };
    out = glm::vec4(channel(0), channel(2), channel(4), hex.size() == 8 ? channel(6) : 1.0f);
    return true;
}

// Turns text into characters with their own boldness and colour, removing known tags.
std::vector<Char> Parse(std::string_view text, const TextStyle& style) {
    const std::vector<uint32_t> cps = TextLayout::Decode(text);
    std::vector<Char> out;
    // Colours and sizes are stacks whose bottom entry is the style's own value. A closing tag
    // returns to the enclosing tag's value, and a surplus closing tag changes nothing.
    std::vector<glm::vec4> colours{style.color};
    std::vector<float> sizes{style.size};
    int boldDepth = 0;
    for (size_t i = 0; i < cps.size(); ++i) {
        if (style.richText && cps[i] == '<') {
            size_t end = i + 1;
            // The search for '>' gives up at another '<' or 24 characters on, so a stray '<' in
            // ordinary text costs little and stays visible.
            while (end < cps.size() && cps[end] != '>' && cps[end] != '<' && end - i < 24)
                ++end;
            if (end < cps.size() && cps[end] == '>') {
                std::string tag;
                for (size_t k = i + 1; k < end; ++k)
                    tag += static_cast<char>(cps[k] < 128 ? cps[k] : '?');
                bool known = true;
                glm::vec4 c{1.0f};
                // A tag's colour is multiplied by the style's alpha so that it fades with the rest
                // of the text: an alpha byte of 80 hex under a style alpha of 0.5 gives 0.251. A
                // size has one to four digits, which keeps stoi within range.
                if (tag == "b")
                    ++boldDepth;
                else if (tag == "/b")
                    boldDepth = std::max(0, boldDepth - 1);
                else if (tag.rfind("color=#", 0) == 0 && ParseHexColour(std::string_view(tag).substr(7), c))
                    colours.push_back(glm::vec4(c.x, c.y, c.z, c.w * style.color.w));
                else if (tag == "/color") {
                    if (colours.size() > 1) colours.pop_back();
                } else if (tag.rfind("size=", 0) == 0 && tag.size() > 5 && tag.size() < 10 &&
                           tag.find_first_not_of("0123456789", 5) == std::string::npos)
                    sizes.push_back(static_cast<float>(std::stoi(tag.substr(5))) * style.sizeTagUnit);
                else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else
                    known = false;
                // A known tag is skipped by moving to its '>'. For an unknown one the '<' is
                // output below and scanning resumes at the next character.
                if (known) {
                    i = end;
                    continue;
                }
            }
        }
        out.push_back({cps[i], style.bold || boldDepth > 0, colours.back(), sizes.back()});
    }
    return out;
}

} // namespace

// The lead byte tells how many continuation bytes follow, each adding six bits. E2 82 AC starts
// with 2, then 2 × 64 + 2 = 130, then 130 × 64 + 44 = 8364, which is U+20AC.
std::vector<uint32_t> TextLayout::Decode(std::string_view s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<uint8_t>(s[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (b < 0x80)
            cp = b;
        else if ((b & 0xE0) == 0xC0) {
            cp = b & 0x1Fu;
            extra = 1;
        } else if ((b & 0xF0) == 0xE0) {
            cp = b & 0x0Fu;
            extra = 2;
        } else if ((b & 0xF8) == 0xF0) {
            cp = b & 0x07u;
            extra = 3;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last byte of the sequence must lie inside the string; this also keeps the loop from
        // reading past the end.
        bool ok = i + static_cast<size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (c & 0x3Fu);
        }
        // Only the lead byte is given up, so a valid character after a cut-off sequence is still
        // decoded: C3 41 gives U+FFFD and then A.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

TextLayoutResult TextLayout::Layout(const Font& font, std::string_view text, const TextStyle& style,
                                    glm::vec2 origin, glm::vec2 size) {
    TextLayoutResult result;
    const std::vector<Char> chars = Parse(text, style);
    const auto scaleOf = [&](size_t i) { return chars[i].size / Font::BASE_SIZE; };
    // Used both for measuring lines and for moving the pen, so alignment agrees with what is
    // drawn.
    const auto advance = [&](size_t i) {
        float a = font.Find(chars[i].codepoint, chars[i].bold).advance;
        if (i + 1 < chars.size())
            a += font.Kerning(chars[i].codepoint, chars[i + 1].codepoint, chars[i].bold);
        return a * scaleOf(i);
    };

    // Break into lines [begin, end): at newlines, and before a word that would overflow.
    struct Line {
        size_t begin = 0, end = 0;
        float width = 0.0f;
    };
    std::vector<Line> lines;
    Line line;
    size_t lastSpace = SIZE_MAX;
    float widthAtSpace = 0.0f;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (chars[i].codepoint == '\n') {
            line.end = i;
            lines.push_back(line);
            line = Line{i + 1, i + 1, 0.0f};
            lastSpace = SIZE_MAX;
            continue;
        }
        const float a = advance(i);
        // A space may hang past the edge without causing a break. The test against line.begin
        // keeps at least one character on a line, even one wider than the rectangle.
        if (style.wrap && size.x > 0.0f && line.width + a > size.x && i > line.begin &&
            chars[i].codepoint != ' ') {
            // Breaking at a space drops that space and measures the part of the word already
            // passed again for the new line. With advances of 20 and a width of 120, "aaaa bbbb"
            // breaks at the second b: the first line is 80 wide and the new one starts with 20.
            if (lastSpace != SIZE_MAX && lastSpace > line.begin) {
                lines.push_back(Line{line.begin, lastSpace, widthAtSpace});
                line = Line{lastSpace + 1, lastSpace + 1, 0.0f};
                for (size_t k = line.begin; k < i; ++k)
                    line.width += advance(k);
            } else {
                // With no usable space the word itself is cut before character i.
                lines.push_back(Line{line.begin, i, line.width});
                line = Line{i, i, 0.0f};
            }
            lastSpace = SIZE_MAX;
        }
        if (chars[i].codepoint == ' ') {
            lastSpace = i;
            widthAtSpace = line.width;
        }
        line.width += a;
    }
    // The last line is added even when empty, so empty text still counts as one line.
    line.end = chars.size();
    lines.push_back(line);

    const int column = static_cast<int>(style.alignment) % 3; // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(style.alignment) / 3;    // 0 upper, 1 middle, 2 lower
    // A line is as tall as its largest character (an empty line as tall as the style's size).
    const auto lineScale = [&](const Line& l) {
        float s = l.begin < l.end ? 0.0f : style.size / Font::BASE_SIZE;
        for (size_t i = l.begin; i < l.end; ++i)
            s = std::max(s, scaleOf(i));
        return s;
    };
    float blockHeight = 0.0f;
    for (size_t i = 0; i < lines.size(); ++i) {
        const float s = lineScale(lines[i]);
        // The last line counts only from ascent to descent, so the gap below it does not shift
        // middle or lower aligned text.
        blockHeight += i + 1 < lines.size() ? font.LineHeight() * s : (font.Ascent() - font.Descent()) * s;
    }
    float top = origin.y + size.y;
    if (row == 1) top -= (size.y - blockHeight) * 0.5f;
    if (row == 2) top -= size.y - blockHeight;

    for (const Line& l : lines) {
        const float ls = lineScale(l);
        // Characters of different sizes share one baseline, set by the largest size in the line.
        const float baseline = top - font.Ascent() * ls;
        float pen = origin.x;
        if (column == 1) pen += (size.x - l.width) * 0.5f;
        if (column == 2) pen += size.x - l.width;
        for (size_t i = l.begin; i < l.end; ++i) {
            const Font::Glyph& g = font.Find(chars[i].codepoint, chars[i].bold);
            const float scale = scaleOf(i);
            if (g.visible)
                result.quads.push_back({{pen + g.x0 * scale, baseline + g.y0 * scale},
                                        {pen + g.x1 * scale, baseline + g.y1 * scale},
                                        g.uv,
                                        chars[i].color});
            pen += advance(i);
        }
        result.width = std::max(result.width, l.width);
        top -= font.LineHeight() * ls;
    }
    result.lines = static_cast<int>(lines.size());
    return result;
}

} // namespace render
