// How much memory a piece of the engine takes while it runs, for the tests that show a
// reader takes no more of a file than its kind needs.
#pragma once

#include <sys/resource.h>

#include <functional>

namespace kolma {

// How much the process's peak of resident memory grew while body ran, in bytes.
inline long long peakgrowth(const std::function<void()>& body) {
  rusage before{}, after{};
  ::getrusage(RUSAGE_SELF, &before);
  body();
  ::getrusage(RUSAGE_SELF, &after);
  return (after.ru_maxrss - before.ru_maxrss) * 1024ll;
}

}  // namespace kolma
