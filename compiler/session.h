// The compiler's state for one run, the console, and the two ways a run stops with an error.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kcc {

// The text limit of the source buffer: a text must be shorter, so that a NUL ends it.
inline constexpr std::size_t sourcesize = 200000;
inline constexpr std::size_t codesize = 200000;
// The longest name a Linux path may have, its NUL included: a typed source name must leave
// room in it for the longest name made from it, NAME.MAP.
inline constexpr std::size_t pathsize = 4096;

inline constexpr const char* tempname = "$$TMEP$$.MA_";
inline constexpr const char* errorname = "ERROR.TXT";

enum class mode { effects, startup, enemies, map };

// Thrown once an error has been reported; the driver turns it into the exit status.
struct stop {
  int status;
};

// The lexer's state: one token of look-ahead read straight from the text.
struct lexstate {
  std::size_t srcptr = 0;
  std::string tokentext;
  std::uint8_t tokenkind = 0;  // tokident, toknumber, tokoperator, tokkeyword, tokbuiltin
  std::uint8_t varclass = 0;   // 5, 6, 7, or 0 for none
  std::int32_t builtinindex = 0;
  std::int32_t numbervalue = 0;
  std::int32_t varnumber = 0;  // the variable's number within its class
  std::int32_t linenumber = 1;
};

inline constexpr std::uint8_t tokident = 1;
inline constexpr std::uint8_t toknumber = 2;
inline constexpr std::uint8_t tokoperator = 3;
inline constexpr std::uint8_t tokkeyword = 4;  // keywords and variables
inline constexpr std::uint8_t tokbuiltin = 5;

struct label {
  std::string name;     // at most 39 bytes of the token text
  std::int32_t offset;  // in the code, or the position of a GOTO's target field
  std::int32_t line;
};

// Where a byte of the text came from: its line in the source or in one of its includes, so
// that a message names the line the user wrote rather than one of the expanded text.
struct place {
  std::int32_t line = 1;
  std::uint16_t file = 0;  // an index into session::filenames; 0 is the source itself
};
inline constexpr std::size_t labeltablesize = 200;
inline constexpr std::size_t labelnamesize = 40;

struct session {
  // Where the run's files live and where its messages go.
  std::string dir = ".";
  std::ostream* console = nullptr;

  std::string basename;  // upper-cased command-line name
  std::string typedname;  // the command-line name as typed
  bool quietmode = false;
  bool verbosemode = false;
  kcc::mode mode = mode::map;
  std::string scriptkeyword = "EVENT";
  std::string sourcename;  // the host path of the source, for the include checks

  std::string sourcebuf;  // the text, up to (not including) its first NUL
  // The source as typed, then every include as its directive names it.
  std::vector<std::string> filenames;
  // Where each byte of the compiled text came from; empty until the text is expanded.
  std::vector<place> places;
  // Text positions already warned about (the lexer reads a token again after a look-ahead).
  std::vector<std::size_t> warnedat;
  std::vector<std::uint8_t> codebuf;
  std::size_t emitptr = 0;
  std::int32_t scriptcount = 0;
  std::vector<std::int32_t> scriptofs;

  lexstate lex;  // lex.linenumber is the run's `linenumber`
  bool inscript = false;
  int depth = 0;        // nesting of the statement or expression being compiled
  bool warned = false;  // the warning on text outside scripts was printed

  std::vector<label> labeltable;
  std::vector<label> gototable;
};

// Printed unless quiet.
void say(session& s, const std::string& text);
// Printed in verbose mode only.
void trace(session& s, const std::string& text);
// printf into a string.
std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Reports the lines of an error and ends the run (status 255): on the console each line
// ends in " \n"; a quiet run writes them to "ERROR.TXT", each ending in "\n".
[[noreturn]] void reporterror(session& s, const std::vector<std::string>& lines);
// Reports message with the current line and ends the run (status 255).
[[noreturn]] void compileerror(session& s, const std::string& message);
// The same with the line given, for the passes before the compiling one.
[[noreturn]] void compileerrorat(session& s, const std::string& message, const place& at);
// A line as messages show it: its number, and for an include the file's name after it.
std::string placetext(const session& s, const place& at);
// The line of the text being compiled where the lexer stands, as messages show it.
std::string currentline(const session& s);
// The line of a position in the compiled text, as messages show it.
std::string lineat(const session& s, std::size_t pos);
// "warning: TEXT \n" unless quiet, once for each text position `pos` (the lexer reads a
// token again after every look-ahead).
void warnat(session& s, std::size_t pos, const std::string& text);
// The lexer's report of a missing token; it leaves the temporary file behind.
[[noreturn]] void expectederror(session& s, const std::string& expected);
// Replaces "ERROR.TXT" with the line: where a quiet run reports its error. When the file
// cannot be written the line goes to the console instead.
void writeerrortxt(const session& s, const std::string& line);

// Files of the current directory, names matched without regard to case.
std::string hostpath(const session& s, const std::string& dosname);  // existing or to create
// The host path of an existing file: matched in the directory, or a name leaving it (one
// typed on the command line) as it stands; empty when there is none.
std::string sourcepath(const session& s, const std::string& dosname);
// A name typed on the command line, relative to the run's directory: as given, or an entry
// of the same directory that differs only in case.
std::string typedpath(const session& s, const std::string& name);
// The whole file; nothing when it cannot be read (a directory, a read error).
std::optional<std::vector<std::uint8_t>> readfile(const std::string& path);
void removefile(const session& s, const std::string& dosname);
// Why one of the run's own files in the game directory (its fixed names, outputs and
// includes) may not be used: it leads outside the directory, or it is no plain file.
// Nothing for a plain file inside, a link to one, or a name still to be made.
std::optional<std::string> refusal(const session& s, const std::string& dosname);

}  // namespace kcc
