// The byte-code interpreter: its entries, as the rest of the engine calls them, and the
// read position that the built-ins share with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/scriptfile.h"

namespace kolma {

void runevent(std::uint16_t n);        // a map event
void runhookevent(std::uint16_t n);    // a map event that interrupts a running script
void runeffect(std::uint16_t n);       // an effect script
void runstartupscript(std::uint16_t n);
void runenemyscript(std::uint16_t n);
void runstartup();                     // the start-up script from its first byte

// The running script: its code block, the next byte to read in it (an offset into the
// block's code), and the entry it was started as, for messages.
extern const scriptblock* codebase;
extern std::uint32_t codeptr;
extern std::int32_t scriptnumber;
// Makes block the running code (codeptr is the caller's to set); number names it.
void setcodebase(const scriptblock* block, std::int32_t number);
// The running script goes on at the start of script n of block (CHAINEVENT); false, with
// nothing changed, when the block has no such script.
bool continueat(const scriptblock& block, std::uint16_t n);
// Set by MAPSWITCH and EXIT: the innermost statement loop clears it and returns.
extern std::uint8_t stopscript;
// Counts the loads of map event code. A map event whose code was replaced while it ran
// (a MAPSWITCH inside it or inside a script it called) ends at its next stop instead of
// reading the new map's bytes, and so does every map event that called it.
extern std::uint32_t mapcodeepoch;

// Readers of the byte stream for the built-ins. Reading past the loaded code, a jump
// outside it and too deep a nesting end the engine with a message naming the script.
std::uint8_t grabbyte();
std::int32_t grabdword();
// Copies the string at codeptr into buffer (size bytes, NUL included): what fits, always
// terminated; codeptr steps past the whole string and its NUL.
void grabstring(char* buffer, std::size_t size);
// The string at codeptr as it stands in the code (without its NUL); steps past it.
std::string_view grabcodestring();
std::uint32_t evalexpr();
void execblock();

// For tests: when set, told of every value read through grabbyte, grabdword, evalexpr and
// grabcodestring (grabstring too), in the order read: what a built-in took from the code.
enum class argread : std::uint8_t { byte, dword, expr, string };
using argrecorder = void (*)(argread kind, std::uint32_t value, std::string_view text);
extern argrecorder recordargument;

// "script 3 of STARTUP.KCS": the running script, for messages of the built-ins.
std::string scriptname();

// Nesting of statement blocks and of expressions that the interpreter allows.
constexpr int maxblockdepth = 200;
constexpr int maxexprdepth = 200;

// For tests and the fuzz target: when not negative, the number of statements that may
// still run; the one after the last ends the engine through fatal.
extern std::int64_t statementbudget;

}  // namespace kolma
