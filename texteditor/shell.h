// Running the user's command interpreter from the editor: one command line or an
// interactive shell, with the terminal handed over to it and taken back afterwards.
#pragma once

#include <cstddef>

#include "texteditor/editor.h"

namespace tavlo {

// The longest interpreter path the editor takes from the environment.
constexpr std::size_t InterpreterPathMax = 80;

// The command interpreter: COMSPEC where it is set, else SHELL, else /bin/sh. False when
// the path from the environment is longer than InterpreterPathMax (it is never cut).
bool CommandInterpreter(const Editor& ed, char* path, std::size_t size);
// Runs the interpreter (with "-c text" when text is not empty) in the editor's
// environment, waiting for it: 0 when it ran, else an error code (2 not found, 5 not
// allowed, 8 no memory, 31 any other failure).
int SpawnInterpreter(Editor& ed, const char* path, const char* text);
// The child's run with the far heap's tail given back around it; the error code.
int ExecViaComspec(Editor& ed, const char* text);
// The whole command: the user's screen, the run, the error box or the key wait.
s16 RunDosCommand(Editor& ed, const char* text);
// Adds "[TL] " to the end of PROMPT in the editor's environment (when PromptTag is on).
void TagPrompt(Editor& ed);

s16 ExecuteCommand(Editor& ed);
s16 DosShell(Editor& ed);

}  // namespace tavlo
