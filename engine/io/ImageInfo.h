// ImageInfo: the pixel size of a PNG or JPEG picture read from its header (PNG's IHDR chunk, a
// JPEG's start-of-frame segment) without decoding it. The headless engine has no decoder, yet
// sprites need their pictures' sizes for content sizes and bounding boxes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ImageSize {
  int width = 0;
  int height = 0;
  constexpr bool operator==(const ImageSize&) const = default;
};

class ImageInfo {
 public:
  // The picture `name` found through FileUtils (an absolute path works too). nullopt when it is
  // missing, neither PNG nor JPEG, cut short before its size, or of zero size.
  static std::optional<ImageSize> sizeOfFile(const std::string& name);
  // The same for the picture's bytes (all of them, or at least its leading part).
  static std::optional<ImageSize> sizeOfData(std::string_view bytes);
};

}  // namespace engine
