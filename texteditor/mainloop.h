// Start-up, the command loop and the exit order of the editor.
#pragma once

#include <string>

#include "texteditor/editor.h"

namespace tavlo {

// Runs the editor on ed (its backend, environment and command tail set); the exit
// status: 0 on every normal ending, 3 when memory or the screen could not be set up,
// with the reason in message.
int RunTavlo(Editor& ed, std::string& message);
s16 MainLoop(Editor& ed, std::string& message);
void StartScreen(Editor& ed);
void ReadCommandTail(Editor& ed);
void ProgramDir(char* path);

}  // namespace tavlo
