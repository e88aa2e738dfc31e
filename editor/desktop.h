// KWSP's shell: start-up, the desktop with its menu bar, About, Play MIDI and the Open
// command that hands a file to its editor and saves the result.
#pragma once

#include <allegro.h>

namespace kwsp {

// The program: its start-up in order, the desktop, and the exit status (27 without a
// mouse, 22 without "kolma.pal" or "kwsp.dat", 0 when the desktop is closed).
int kwsp_main(int argc, char** argv);

// Loads "kwsp.dat" and builds the desktop: 0, or ENOENT when the datafile does not load
// (or holds fewer than the icons the sheet editor needs).
int init_desktop();
// A menu-bar entry; its index, 0 when the bar is full.
int add_menu(const char* text, MENU* submenu);
// A system-menu entry; EINVAL when the text or the callback is missing.
int add_system_item(const char* text, int (*callback)());
int run_desktop();

int about_proc();
int exit_proc();
int play_midi();
int open_file();

// Reads "kolma.pal" (found without regard to case) into the palette: 0, or ENOENT
// (missing) or EINVAL (shorter than 768 bytes).
int read_palette(PALETTE pal);

}  // namespace kwsp
