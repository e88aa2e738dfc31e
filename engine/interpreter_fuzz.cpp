// Fuzz target: random bytes as a compiled script file, or as the code of one script,
// run by the interpreter with a statement budget; the built-ins only read their
// arguments. Every outcome must be a normal end or
// the engine's own fatal error, never a read or write outside a buffer.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dosfile/lebytes.h"
#include "engine/buffers.h"
#include "engine/builtins.h"
#include "engine/fatal.h"
#include "engine/interpreter.h"
#include "engine/random.h"
#include "engine/scriptfile.h"

namespace {

std::vector<std::uint8_t> codebuffer(1 << 16);

void attempt(void (*run)()) {
  try {
    run();
  } catch (const kolma::FatalExit&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kolma;
  fatalthrows = true;
  builtinsargsonly = true;
  if (buffers.kcdatabuf.empty()) buffers.kcdatabuf.assign(256, 0);
  seedrandom(1);
  if (size == 0) return 0;

  // Odd first byte: the rest is a whole file. Even: the rest is the code of script 0.
  std::vector<std::uint8_t> file;
  if (data[0] & 1) {
    file.assign(data + 1, data + size);
  } else {
    dosfile::Writer w;
    w.u32(1);
    w.u32(0);
    w.bytes(data + 1, size - 1);
    file = w.out;
  }
  dosfile::Reader in(file);
  try {
    readscriptblock(in, startupscripts, codebuffer, "FUZZ.KCS");
  } catch (const FatalExit&) {
    return 0;
  }
  mapscripts = startupscripts;  // hooked events run from the same code
  for (std::uint16_t n = 0; n < 3; ++n) {
    static std::uint16_t script;
    script = n;
    stopscript = 0;
    statementbudget = 5000;
    attempt([] { runstartupscript(script); });
  }
  statementbudget = 5000;
  attempt([] { runstartup(); });
  statementbudget = 5000;
  attempt([] { runhookevent(0); });
  statementbudget = -1;
  return 0;
}
