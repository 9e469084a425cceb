/*
 * Saves and loads RGBA images as PNG through the stb libraries, reporting failures as text that
 * names the path.
 */
#include "render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace render {

std::string PngFile::Write(const std::string& path, const Image& image) {
    if (image.Empty()) return fmt::format("cannot write {}: the image is empty", path);
    // Cleared so that a stale value from an earlier call is not reported as the cause of this
    // failure.
    errno = 0;
    const int ok =
        stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Bytes(), image.Width() * 4);
    if (!ok) return fmt::format("cannot write {}: {}", path, errno ? std::strerror(errno) : "encoder failed");
    return {};
}

} // namespace render

namespace render {

Image PngFile::Read(const std::string& path, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // Asking for 4 channels makes stb convert grey or RGB files, so a pixel takes 4 bytes whatever
    // `channels` reports.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = fmt::format("cannot read {}: {}", path, stbi_failure_reason());
        return {};
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // With w = 10, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
            const unsigned char* p =
                data + (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
            out.Set(x, y, Rgba{p[0], p[1], p[2], p[3]});
        }
    stbi_image_free(data);
    return out;
}

} // namespace render
