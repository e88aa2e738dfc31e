// Reading keys and turning them into command bytes: the one path of every key.
#pragma once

#include "textscreen/keywords.h"
#include "texteditor/editor.h"

namespace tavlo {

// Notes a Ctrl-Break the platform saw in BreakFlag.
void PollBreak(Editor& ed);
u8 KeyReady(Editor& ed);
// Shows the screen, then waits for a key.
textscreen::KeyWord ReadKey(Editor& ed);
void DetectEnhanced(Editor& ed);
u16 TranslateKey(Editor& ed, u8 mode);
// Modes: 0 command loop, 1 prompts, 2 menus and boxes, 4 any-key waits.
u8 GetCommand(Editor& ed, u8 mode);
void QueueText(Editor& ed, const u8* text, u16 length);

}  // namespace tavlo
