// SDL's scan codes (USB usage numbers) as the PC keyboard's set-1 scan codes.
#pragma once

#include <cstdint>

namespace machine {

struct pckey {
  std::uint8_t code = 0;  // 0: no PC key
  bool extended = false;  // sent after an 0xE0 prefix byte
};

pckey pcscancode(int sdlscancode);

}  // namespace machine
