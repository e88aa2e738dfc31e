// The engine's one way out: every error and every ordinary ending goes through fatal().
#pragma once

#include <string>

namespace kolma {

// Printed by the exit handler after the return to text mode.
extern std::string exitmessage;

// Thrown by fatal() instead of exiting when fatalthrows is set, so that tests can run
// engine code in-process and look at the message.
struct FatalExit {
  std::string message;  // the stored exit message, with its " \n"
};
extern bool fatalthrows;

// Stores message + " \n" as the exit message and exits with status 255.
[[noreturn]] void fatal(const std::string& message);

}  // namespace kolma
