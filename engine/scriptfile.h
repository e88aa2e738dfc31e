// Compiled script containers: the three system script files and a map's event block,
// each a count, that many code offsets and the code itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "bytecode/opcodes.h"
#include "dosfile/lebytes.h"

namespace kolma {

// One loaded container. The code lies in one of the engine's code buffers; only its
// first `codesize` bytes were loaded, and nothing past them is ever executed.
struct scriptblock {
  std::string name;                   // the file, for messages ("STARTUP.KCS", "TOWN.MAP")
  std::vector<std::uint8_t>* buffer = nullptr;  // the code buffer it was loaded into
  std::uint32_t codesize = 0;         // bytes of code loaded
  std::uint32_t count = 0;            // scripts in the block
  std::array<std::uint32_t, bytecode::maxscripts> ofs{};  // start of script k in the code

  const std::uint8_t* code() const { return buffer ? buffer->data() : nullptr; }
};

// effectofs/effectcode, startupofs/startupcode, enemyofs/enemycode, and the current
// map's mapeventofs/mapeventcount/mapcode.
extern scriptblock effectscripts;
extern scriptblock startupscripts;
extern scriptblock enemyscripts;
extern scriptblock mapscripts;

// Reads a container at the reader's position: the count, the offsets and at most
// buffer.size() bytes of code (fewer when the data ends first). A count above 1024 or a
// count or offset table cut short ends the engine through fatal, naming `name`; no data
// at all is a block without scripts (a map whose events were never compiled).
void readscriptblock(dosfile::Reader& in, scriptblock& into, std::vector<std::uint8_t>& buffer,
                     const std::string& name);

// Reads a whole compiled script file; a file that cannot be opened ends the engine with
// `openfailure`.
void loadscriptfile(const std::string& file, scriptblock& into,
                    std::vector<std::uint8_t>& buffer, const std::string& openfailure);

// "EFFECTS.KCS", "STARTUP.KCS" and "ENEMIES.KCS", in this order, into the engine's
// effect, start-up and enemy code buffers.
void loadsystemscripts();

}  // namespace kolma
