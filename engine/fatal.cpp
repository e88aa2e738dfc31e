/*
 * Stores the message before leaving, because the exit handler prints it while std::exit runs.
 */
#include "engine/fatal.h"

#include <cstdlib>

namespace kolma {

std::string exitmessage = "Abnormal termination: shutting down KOLMA\n";
bool fatalthrows = false;

void fatal(const std::string& message) {
  exitmessage = message + " \n";
  if (fatalthrows) throw FatalExit{exitmessage};
  std::exit(255);
}

}  // namespace kolma
