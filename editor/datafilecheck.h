// The icon datafile looked through before Allegro loads it: the library's loader trusts
// every count and size it reads, and a short or damaged file crashes it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kwsp {

// True when the bytes (a datafile's stream after its packing magic, that is from "ALL.")
// hold every object their counts and sizes promise, and each object is one the loader
// reads safely: a bitmap whose pixels are all there, raw data or the grabber's info,
// nested datafiles of those. Objects packed one by one are refused.
bool datafile_stream_whole(const std::uint8_t* bytes, std::size_t length);

// The file through Allegro's packed-file reader (packed or not), then the test above.
bool datafile_whole(const std::string& path);

}  // namespace kwsp
