// The lexer: tokens read straight from the preprocessed text, one token of look-ahead.
#pragma once

#include <string>

#include "compiler/session.h"

namespace kcc {

inline constexpr std::size_t tokensize = 2048;  // token text, NUL included

// chr_table: 0 blank, 1 word character (letters, underscore, full stop), 2 digit, 3 other.
std::uint8_t chrclass(std::uint8_t c);

// The table is built once when the program starts; this prints its verbose trace.
void buildchrtable(session& s);
// Passes blanks and comments, counting line feeds. False at the end of the text.
bool skipblanks(session& s);
void nexttoken(session& s);
bool peektoken(session& s, const char* text);
// The text of the next token, the lexer state left as it was.
std::string peektext(session& s);
void expecttoken(session& s, const char* text);
bool tokenequals(const session& s, const char* text);
// The string literal that must follow: its bytes, without the quotes.
std::string readstring(session& s);

}  // namespace kcc
