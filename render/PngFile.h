#pragma once
// Writes images as PNG files (screenshots, art previews).
#include "render/art/Image.h"

#include <string>

namespace render {

class PngFile {
  public:
    /// Returns an empty string on success, else what went wrong (naming the path).
    static std::string Write(const std::string& path, const Image& image);
    /// Reads a PNG as RGBA; on failure returns an empty image and sets error.
    static Image Read(const std::string& path, std::string& error);
};

} // namespace render
