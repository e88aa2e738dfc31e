// The statement and expression compiler: scripts, statements, conditions, expressions,
// labels and GOTOs, emitted in one pass.
#pragma once

#include "compiler/session.h"

namespace kcc {

// Compiles the whole text in s.sourcebuf into s.codebuf and patches the GOTOs.
void compileall(session& s);
void compileexpr(session& s);
// One statement of a body; false when the token read starts none.
bool compilestatement(session& s);
// The call of built-in position index (routine index + 1), its ";" included.
void compilebuiltin(session& s, std::int32_t index);

// Nesting of expressions and bodies that the compiler follows before it refuses the text.
inline constexpr int maxnesting = 200;

}  // namespace kcc
