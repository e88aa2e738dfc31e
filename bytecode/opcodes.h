// Byte-code statements, operands, operators and conditions: the encoding shared by the
// compiler that writes scripts and the engine that runs them.
//
// Notation of the layouts below: B one byte, D a 32-bit little-endian signed integer,
// E an expression (operand, then operator/operand pairs, then xend), S a NUL-terminated
// string stored inline. Offsets (IF skip, GOTO target, CASE skip, script entries) count
// from the first byte of the code block of the file that holds them.
#pragma once

#include <cstdint>

namespace bytecode {

// Statements: the first byte of every statement.
inline constexpr std::uint8_t opcall = 1;     // B routine, the routine's arguments
inline constexpr std::uint8_t opsetvar = 2;   // B var, B assign op, [E]            class 5
inline constexpr std::uint8_t opsetvar1 = 3;  // B var, E index, B assign op, [E]   class 6
inline constexpr std::uint8_t opsetvar2 = 4;  // B var, E i1, E i2, B assign op, [E] class 7
inline constexpr std::uint8_t opif = 5;       // B count, D skip, count conditions, THEN inline
inline constexpr std::uint8_t opgoto = 7;     // D target
inline constexpr std::uint8_t opfor = 8;      // B var, E start, E end, B dir, E step, body, opend
inline constexpr std::uint8_t opfor1 = 9;     // B var, E index, E start, E end, B dir, E step, body, opend
inline constexpr std::uint8_t opswitch = 10;  // E value, cases, opend
inline constexpr std::uint8_t opcase = 11;    // E value, D skip (byte after this case's opend), body, opend
inline constexpr std::uint8_t opend = 255;    // ends a script, FOR body, CASE body, case list; RETURN
// Any other byte in a statement position is a one-byte statement that does nothing.

// Assign op byte of opsetvar, opsetvar1, opsetvar2.
inline constexpr std::uint8_t asgset = 1;  // =   E follows
inline constexpr std::uint8_t asginc = 2;  // ++
inline constexpr std::uint8_t asgdec = 3;  // --
inline constexpr std::uint8_t asgadd = 4;  // +=  E follows
inline constexpr std::uint8_t asgsub = 5;  // -=  E follows

// Direction byte of opfor and opfor1.
inline constexpr std::uint8_t fordown = 0;  // the step was written with a leading minus
inline constexpr std::uint8_t forup = 1;

// Operand kinds: the first byte of every operand.
inline constexpr std::uint8_t valconst = 1;  // D
inline constexpr std::uint8_t valvar = 2;    // B var                 class 5
inline constexpr std::uint8_t valvar1 = 3;   // B var, E index        class 6
inline constexpr std::uint8_t valvar2 = 4;   // B var, E i1, E i2     class 7
inline constexpr std::uint8_t valexpr = 5;   // E (a parenthesised part)

// Operators between operands; strictly left to right, no precedence, 32-bit wrapping.
inline constexpr std::uint8_t xadd = 1;  // +
inline constexpr std::uint8_t xsub = 2;  // -
inline constexpr std::uint8_t xmul = 3;  // *
inline constexpr std::uint8_t xdiv = 4;  // /  unsigned
inline constexpr std::uint8_t xmod = 5;  // %  unsigned
inline constexpr std::uint8_t xend = 255;  // ends the expression (any other byte does too)

// Condition kinds inside opif: E left, B kind, and for kinds 2 and above E right.
// Every comparison is on the low 16 bits of both sides, unsigned.
inline constexpr std::uint8_t cndzero = 0;     // !e
inline constexpr std::uint8_t cndnonzero = 1;  // e
inline constexpr std::uint8_t cndeq = 2;       // =  or ==
inline constexpr std::uint8_t cndne = 3;       // !=
inline constexpr std::uint8_t cndgt = 4;       // >
inline constexpr std::uint8_t cndge = 5;       // >=
inline constexpr std::uint8_t cndlt = 6;       // <
inline constexpr std::uint8_t cndle = 7;       // <=
// A kind above 7 reads a right E and counts as true.

// Container limits: the engine's offset tables and code buffers.
inline constexpr int maxscripts = 1024;        // offsets per script file or map event block
inline constexpr int systemcodesize = 100000;  // code bytes of EFFECTS, STARTUP, ENEMIES .KCS

}  // namespace bytecode
