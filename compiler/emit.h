// The code emitters: bytes, 32-bit values and strings appended to the code buffer.
#pragma once

#include <string>

#include "compiler/session.h"

namespace kcc {

void emitbyte(session& s, std::uint32_t value);  // its low 8 bits
void emitdword(session& s, std::uint32_t value);
void emitstring(session& s, const std::string& text);  // the bytes and a NUL
// Overwrites 4 bytes already emitted (a skip offset or a GOTO target).
void patchdword(session& s, std::size_t pos, std::uint32_t value);
std::int32_t codeoffset(const session& s);

}  // namespace kcc
