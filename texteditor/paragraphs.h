// Paragraphs: the paragraph moves, the bracket match, word wrap and paragraph
// reformatting to the right margin, and centring lines.
#pragma once

#include "texteditor/editor.h"

namespace tavlo {

// Sets the wrap indent: the cursor line's indentation, or with lookAhead the next line's
// when it has text; 1 without Autoindent or when the indent reaches the margin.
s16 WrapIndent(Editor& ed, bool lookAhead);
enum WrapResult : s16 { WrappedDown = 0, WrappedHere = 1, NotWrapped = 2 };
// Breaks the cursor line at a blank before (or else after) column RightMargin + 1.
s16 WrapLine(Editor& ed);
// Wraps while typing: what SelfInsert runs after typing ch.
void WrapAfterTyping(Editor& ed, u8 ch);

s16 NextPara(Editor& ed);
s16 BegPara(Editor& ed);
s16 EndPara(Editor& ed);
s16 MatchPair(Editor& ed);
s16 WrapPara(Editor& ed);
s16 CenterLine(Editor& ed);

}  // namespace tavlo
