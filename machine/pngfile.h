// PNG output of RGB pictures.
#pragma once

#include <cstdint>
#include <string>

namespace machine {

// Writes width x height pixels of 3 bytes (R, G, B), row after row; false on failure.
bool writepng(const std::string& path, const std::uint8_t* rgb, int width, int height);

}  // namespace machine
