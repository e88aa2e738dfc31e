// The editor's handlers for Ctrl-C, Ctrl-Break and critical errors, and the environment.
#pragma once

#include <cstddef>

#include "texteditor/editor.h"

namespace tavlo {

// Ctrl-C is an editing key here and Ctrl-Break is the terminal's interrupt character
// (Ctrl-\), whose signal the terminal backend turns into BreakFlag; file errors come back
// as error codes, so no critical-error handler is needed. These keep the order of the
// start-up and the exit and note the state for the shell.
void SaveVectors(Editor& ed);
void InstallVectors(Editor& ed);
void RestoreVectors(Editor& ed);
void SaveBreakState(Editor& ed);
void BreakCheckingOff(Editor& ed);
void RestoreBreakState(Editor& ed);

// Builds the environment block from the process's environment.
void TakeEnvironment(Editor& ed, char** envp);
// Copies the value of the variable named by name (which ends in "=") into destination,
// at most size − 1 characters and a NUL; an empty text when there is no such variable.
void GetEnv(const Editor& ed, const char* name, char* destination, std::size_t size);

}  // namespace tavlo
