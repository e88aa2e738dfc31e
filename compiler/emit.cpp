// The code emitters; the code buffer's size is checked on every byte.
#include "compiler/emit.h"

#include "dosfile/lebytes.h"

namespace kcc {

// Appends code at emitptr, with room asked for the whole of a byte, dword or string before any of
// it is written. patchdword differs: it overwrites at a given position and leaves emitptr where it
// is.
static void room(session& s, std::size_t n) {
  if (s.codebuf.size() < codesize) s.codebuf.resize(codesize);
  // Comparing with the space left lets an exact fit pass.
  if (codesize - s.emitptr < n) compileerror(s, "error: Code buffer full.");
}

void emitbyte(session& s, std::uint32_t value) {
  room(s, 1);
  s.codebuf[s.emitptr++] = static_cast<std::uint8_t>(value);
}

void emitdword(session& s, std::uint32_t value) {
  room(s, 4);
  dosfile::put32(s.codebuf.data() + s.emitptr, value);
  s.emitptr += 4;
}

void emitstring(session& s, const std::string& text) {
  room(s, text.size() + 1);
  for (char c : text) s.codebuf[s.emitptr++] = static_cast<std::uint8_t>(c);
  s.codebuf[s.emitptr++] = 0;
}

void patchdword(session& s, std::size_t pos, std::uint32_t value) {
  dosfile::put32(s.codebuf.data() + pos, value);
}

std::int32_t codeoffset(const session& s) { return static_cast<std::int32_t>(s.emitptr); }

}  // namespace kcc
