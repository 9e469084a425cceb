#include "render/PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO_UNUSED
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>
#include <fmt/format.h>

namespace render {

std::string PngFile::Write(const std::string& path, const Image& image) {
    if (image.Empty()) return fmt::format("cannot write {}: the image is empty", path);
    errno = 0;
    const int ok = stbi_write_png(path.c_str(), image.Width(), image.Height(), 4, image.Bytes(), image.Width() * 4);
    if (!ok) return fmt::format("cannot write {}: {}", path, errno ? std::strerror(errno) : "encoder failed");
    return {};
}

} // namespace render
