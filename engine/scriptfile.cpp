// Readers of the compiled script files and of a map's event block.
#include "engine/scriptfile.h"

#include <algorithm>

#include "engine/gamefile.h"
#include "engine/fatal.h"

namespace kolma {

scriptblock effectscripts;
scriptblock startupscripts;
scriptblock enemyscripts;
scriptblock mapscripts;

void readscriptblock(dosfile::Reader& in, scriptblock& into, std::vector<std::uint8_t>& buffer,
                     const std::string& name) {
  into.name = name;
  into.buffer = &buffer;
  into.codesize = 0;
  into.count = 0;
  // Nothing at all where the block begins: a map never compiled. It has no scripts.
  if (in.pos >= in.size) return;
  std::uint32_t count = in.u32();
  if (in.bad) fatal("*error* " + name + ": script count missing.");
  if (count > static_cast<std::uint32_t>(bytecode::maxscripts))
    fatal("*error* " + name + ": too many scripts (" + std::to_string(count) + ").");
  into.ofs.fill(0);
  for (std::uint32_t k = 0; k < count; ++k) into.ofs[k] = in.u32();
  if (in.bad) fatal("*error* " + name + ": script offsets cut short.");
  into.count = count;
  std::size_t n = std::min(buffer.size(), in.size - in.pos);
  in.bytes(buffer.data(), n);
  into.codesize = static_cast<std::uint32_t>(n);
}

void loadscriptfile(const std::string& file, scriptblock& into,
                    std::vector<std::uint8_t>& buffer, const std::string& openfailure) {
  // The reader takes the count, the offsets and at most a buffer of code: bytes behind
  // them are never read.
  auto bytes = gamefile::readall(file, 4 + 4 * std::uint64_t{bytecode::maxscripts} + buffer.size());
  if (!bytes) fatal(gamefile::unopened(openfailure, file));
  dosfile::Reader in(*bytes);
  readscriptblock(in, into, buffer, file);
}

}  // namespace kolma
