// The menus that the desktop and the map viewer share: New, Edit, Operations and Misc,
// whose items have no action.
#include "editor/menus.h"

namespace kwsp {

// Allegro finds the end of a MENU array by a row with null text, so the all-null row must stay
// last. The columns are the text, the callback, the child menu, the flags and a data pointer.
// Allegro declares the text as char*, hence the cast on each literal, and nothing may write
// through it. The arrays are not const and exist once, so a flag changed for one user shows for
// the other.
MENU new_menu[] = {{(char*)"KSP (tile graphics)", nullptr, nullptr, 0, nullptr},
                   {(char*)"MAP (tile maps)", nullptr, nullptr, 0, nullptr},
                   {(char*)"CHR (character animation)", nullptr, nullptr, 0, nullptr},
                   {(char*)"CR2 (character picture)", nullptr, nullptr, 0, nullptr},
                   {(char*)"SPC (speech portraits)", nullptr, nullptr, 0, nullptr},
                   {(char*)"RAW (text box)", nullptr, nullptr, 0, nullptr},
                   {(char*)"FNT (small font)", nullptr, nullptr, 0, nullptr},
                   {(char*)"FNT (large font)", nullptr, nullptr, 0, nullptr},
                   {(char*)"DAT (item pictures)", nullptr, nullptr, 0, nullptr},
                   {nullptr, nullptr, nullptr, 0, nullptr}};
// Defined ahead of edit_menu because the Options row there takes its address; menus.h does not
// declare it.
MENU options_menu[] = {{(char*)" Paste Transparently", nullptr, nullptr, 0, nullptr},
                       {(char*)"", nullptr, nullptr, 0, nullptr},
                       {(char*)" Copy Background", nullptr, nullptr, 0, nullptr},
                       {(char*)" Copy Foreground", nullptr, nullptr, 0, nullptr},
                       {(char*)" Copy Obstructions", nullptr, nullptr, 0, nullptr},
                       {(char*)" Copy Zones", nullptr, nullptr, 0, nullptr},
                       {nullptr, nullptr, nullptr, 0, nullptr}};
// A tab splits a label, and Allegro draws the part after it at the right as the shortcut. It is
// display text only: these rows have no callback, so the table binds none of the keys it names.
MENU edit_menu[] = {{(char*)"Cut\tSh+Ins", nullptr, nullptr, 0, nullptr},
                    {(char*)"Copy\tCt+Ins", nullptr, nullptr, 0, nullptr},
                    {(char*)"Paste\tIns", nullptr, nullptr, 0, nullptr},
                    {(char*)"Clear\tCt+Del", nullptr, nullptr, 0, nullptr},
                    {(char*)"", nullptr, nullptr, 0, nullptr},
                    {(char*)"Save section...", nullptr, nullptr, 0, nullptr},
                    {(char*)"Load section...", nullptr, nullptr, 0, nullptr},
                    {(char*)"", nullptr, nullptr, 0, nullptr},
                    {(char*)"Options", nullptr, options_menu, 0, nullptr},
                    {nullptr, nullptr, nullptr, 0, nullptr}};
// Callback and child are null in each row, so choosing one runs no code from this table.
MENU operations_menu[] = {{(char*)"Clear To...", nullptr, nullptr, 0, nullptr},
                          {(char*)"Swap BG/FG", nullptr, nullptr, 0, nullptr},
                          {(char*)"Zonify...", nullptr, nullptr, 0, nullptr},
                          {(char*)"Obstruct...", nullptr, nullptr, 0, nullptr},
                          {(char*)"Scriptify...", nullptr, nullptr, 0, nullptr},
                          {nullptr, nullptr, nullptr, 0, nullptr}};
MENU misc_menu[] = {{(char*)"KSP Librarian", nullptr, nullptr, 0, nullptr},
                    {(char*)"Edit KSP Animations", nullptr, nullptr, 0, nullptr},
                    {(char*)"Script Editor", nullptr, nullptr, 0, nullptr},
                    {nullptr, nullptr, nullptr, 0, nullptr}};

}  // namespace kwsp
