// PNG output of RGB pictures, and reading them back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {

// Writes width x height pixels of 3 bytes (R, G, B), row after row; false on failure.
bool writepng(const std::string& path, const std::uint8_t* rgb, int width, int height);

// Reads an 8-bit RGB picture (as writepng writes them) into rgb; false when the file is
// missing or of another kind.
bool readpng(const std::string& path, std::vector<std::uint8_t>& rgb, int& width, int& height);

}  // namespace machine
