#include "engine/fatal.h"

#include <cstdlib>

#include "dosfile/printable.h"

namespace kolma {

std::string exitmessage = "Abnormal termination: shutting down KOLMA\n";
bool fatalthrows = false;

void fatal(const std::string& message) {
  // Names and words from the data go into messages: none may drive the terminal.
  exitmessage = dosfile::printable(message) + " \n";
  if (fatalthrows) throw FatalExit{exitmessage};
  std::exit(255);
}

}  // namespace kolma
