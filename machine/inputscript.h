// The input script of KOLMA_INPUT: key presses, screenshots and the end of a run, each at
// a timer tick.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace machine {

struct scriptevent {
  enum kind { down, up, shot, end } what = down;
  std::int64_t tick = 0;  // timer ticks since the timer started
  int code = 0;           // scan code of down and up
  std::string file;       // the PNG of shot
};

// The events in tick order (events at one tick in file order), or an error naming the
// line: "KOLMA_INPUT line 3: ...".
struct parsedscript {
  std::vector<scriptevent> events;
  std::string error;
};
parsedscript parseinputscript(const std::string& text);

}  // namespace machine
