// KWSP's start-up, desktop, About, Play MIDI and Open.
#include "editor/desktop.h"

#include <signal.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "dosfile/gamepath.h"
#include "dosfile/replace.h"
#include "editor/datafilecheck.h"
#include "editor/dialogparts.h"
#include "editor/files.h"
#include "editor/librarytypes.h"
#include "editor/mapfile.h"
#include "editor/mapviewer.h"
#include "editor/menus.h"
#include "editor/midiplayer.h"
#include "editor/opencommand.h"
#include "editor/picturetypes.h"
#include "editor/propertyeditor.h"
#include "editor/sheeteditor.h"

namespace kwsp {

namespace {

// Starts the program, shows a desktop whose menus live in static arrays, and carries a chosen file
// through load, edit and save. kwsp_main brings up Allegro and its input first, then has
// init_desktop clear and fill the menus before add_menu and add_system_item append to them, reads
// the palette, sets the graphics mode and enters run_desktop. From there control comes back
// through menu callbacks: open_file classifies the picked path and passes it to open_picture,
// open_map or open_property, which load it, run its editor and, when that returns true, enter
// save_loop with a writer for that kind.
constexpr int desktop_slots = 60;
DIALOG desktop[desktop_slots];
// Slot 0 holds the system menu and add_menu fills 1 to 24, so slot 25 keeps the null text that
// ends the bar.
MENU top_menu[26];
MENU system_menu[16];
PALETTE editor_palette;

MENU file_menu[] = {{(char*)"New", nullptr, new_menu, 0, nullptr},
                    {(char*)"Open\t^O", open_file, nullptr, 0, nullptr},
                    {(char*)"Save\t^S", nullptr, nullptr, D_DISABLED, nullptr},
                    {(char*)"Save As...\t^A", nullptr, nullptr, D_DISABLED, nullptr},
                    {(char*)"", nullptr, nullptr, 0, nullptr},
                    {(char*)"Save KSP...", nullptr, nullptr, D_DISABLED, nullptr},
                    {(char*)"", nullptr, nullptr, 0, nullptr},
                    {(char*)"Exit KWSP\tESC", exit_proc, nullptr, 0, nullptr},
                    {nullptr, nullptr, nullptr, 0, nullptr}};
// The lines of a box are shown as given (a '&' in a file name stays one); the buttons keep
// their hot-key marks.
// A line too long for the screen (a deep path) loses its middle, not its ends.
std::string box_line(const std::string& line) { return shown_text(shortened(line, alert_line_width)); }

int alert_box(const std::string& a, const std::string& b, const std::string& c, const char* b1, const char* b2,
              int c1, int c2) {
  return alert(box_line(a).c_str(), box_line(b).c_str(), box_line(c).c_str(), b1, b2, c1, c2);
}

int alert3_box(const std::string& a, const std::string& b, const std::string& c, const char* b1, const char* b2,
               const char* b3, int c1, int c2, int c3) {
  return alert3(box_line(a).c_str(), box_line(b).c_str(), box_line(c).c_str(), b1, b2, b3, c1, c2, c3);
}

// The selector edits the buffer in place, so `path` is both the starting point and the result, and
// it changes only when the user confirms. An empty extension list becomes nullptr, which puts no
// filter on the names.
bool select_file(const std::string& title, std::string& path, const std::string& extensions) {
  char buffer[1024];
  std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
  if (!file_select_ex(title.c_str(), buffer, extensions.empty() ? nullptr : extensions.c_str(), sizeof buffer,
                      OLD_FILESEL_WIDTH, OLD_FILESEL_HEIGHT))
    return false;
  path = buffer;
  return true;
}

// The dialogs save_loop asks its questions with, passed in as functions.
const prompts allegro_prompts{alert_box, alert3_box, select_file};

void load_alert(const std::string& path, int error, bool picture) {
  alert_box("Couldn't load", path, load_failure_text(error, picture), "Cancel", nullptr, 13, 0);
}

void open_picture(const std::string& path) {
  if (!has_file_type(path)) {
    load_alert(path, no_file_type, true);
    return;
  }
  errno = 0;
  PALETTE pal;
  get_palette(pal);
  BITMAP* picture = load_picture_file(path, pal);
  if (!picture) {
    load_alert(path, errno, true);
    return;
  }
  // A picture of the library's types is shown and saved in its own palette, as one
  // picture; the game's kinds leave `pal` as the editor's and are cut into cells.
  sheetopening how;
  if (is_library_type(path)) how.whole_picture = true, how.game_palette = editor_palette;
  set_palette(pal);
  bool changed = sheet_editor(picture, file_name(path).c_str(), how);
  // The questions that follow are drawn in the editor's own colours, the pointer too.
  set_palette(editor_palette);
  if (how.game_palette) {
    scare_mouse();
    set_mouse_sprite(nullptr);
    unscare_mouse();
  }
  if (changed) {
    save_loop(
        allegro_prompts, path,
        [picture, &pal](const std::string& now) {
          if (!has_file_type(now)) return no_file_type;
          return save_picture_file(now, picture, pal);
        },
        sheet_closed_with_save());
  }
  destroy_bitmap(picture);
}

void open_map(const std::string& path) {
  Map map;
  int error = map.load(path);
  if (error != 0) {
    load_alert(path, error, false);
    return;
  }
  if (map_viewer(map, path))
    save_loop(allegro_prompts, path, [&map](const std::string& now) { return map.save(now, overwrite_ok); });
}

// The editor and the writer share the one buffer from read_whole, whose closing zero byte marks
// the end of the text. The length is measured again at each save, so text that has become shorter
// or longer is written at its present size, up to the first zero byte.
void open_property(const std::string& path, int kind) {
  auto text = read_whole(path);
  if (!text) {
    load_alert(path, errno, false);
    return;
  }
  if (propertyeditor(kind, text->data(), file_name(path).c_str()))
    save_loop(allegro_prompts, path,
              [&text](const std::string& now) { return write_whole(now, text->data(), std::strlen(text->data())); });
}

// Room for a whole path in the file selectors.
constexpr int path_room = PATH_MAX;

// Falls back to the name beside the executable without checking that it exists; a missing file
// shows up when init_desktop fails to load it.
std::string datafile_path() {
  if (dosfile::find("kwsp.dat")) return *dosfile::find("kwsp.dat");
  char beside[1024];
  get_executable_name(beside, sizeof beside);
  replace_filename(beside, beside, "kwsp.dat", sizeof beside);
  return beside;
}

void on_child_exit(int) { reap_players(); }

void set_gui_colours() { gui_fg_color = 1, gui_mg_color = 15, gui_bg_color = 31; }

// The window's close button is Esc wherever the user is: it leaves an editor, a box or the
// file selector, and on the desktop it ends the program; only the sheet editor asks first
// about an unsaved change. Called from the library's own thread, as its keyboard input is.
void close_button() {
  if (!sheet_editor_takes_close()) simulate_keypress((KEY_ESC << 8) | 27);
}

// Why allegro_init found no display, for the line that follows the mouse message.
std::string display_failure() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return "No display could be opened: DISPLAY is not set";
  return std::string("No display could be opened: \"") + name + "\" does not answer";
}

}  // namespace

int init_desktop() {
  std::string datafile = datafile_path();
  // Allegro's loader is given only a file that holds all it promises.
  icons = datafile_whole(datafile) ? load_datafile(datafile.c_str()) : nullptr;
  // The icons are the datafile's first objects; the sheet editor indexes them.
  int objects = 0;
  while (icons && icons[objects].type == DAT_BITMAP) ++objects;
  if (!icons || objects < icon_objects) {
    errno = ENOENT;
    return ENOENT;
  }
  for (DIALOG& d : desktop) d = end_object();
  desktop[0] = DIALOG{d_clear_proc, 0, 0, 0, 0, 1, 15, 0, 0, 0, 0, nullptr, nullptr, nullptr};
  desktop[1] = DIALOG{d_menu_proc, 0, 0, 0, 0, 1, 15, 0, 0, 0, 0, top_menu, nullptr, nullptr};
  desktop[2] = DIALOG{d_keyboard_proc, 0, 0, 0, 0, 1, 15, 27, 0, 0, 0, (void*)exit_proc, nullptr, nullptr};
  // Without it the dialog manager never sleeps while the desktop waits.
  desktop[3] = yield_object();
  for (MENU& m : top_menu) m = MENU{nullptr, nullptr, nullptr, 0, nullptr};
  for (MENU& m : system_menu) m = MENU{nullptr, nullptr, nullptr, 0, nullptr};
  top_menu[0] = MENU{(char*)"\x7f", nullptr, system_menu, 0, nullptr};
  system_menu[0] = MENU{(char*)"About KWSP", about_proc, nullptr, 0, nullptr};
  system_menu[1] = MENU{(char*)"", nullptr, nullptr, 0, nullptr};
  set_gui_colours();
  set_dialog_color(desktop, 1, 15);
  return 0;
}

// Takes the first free slot from 1 on. Index 0 belongs to the system menu, which is why 0 can
// stand for a full bar. The text pointer is stored as it is, so the string must live as long as
// the menu.
int add_menu(const char* text, MENU* submenu) {
  for (int i = 1; i <= 24; ++i)
    if (!top_menu[i].text) {
      top_menu[i] = MENU{const_cast<char*>(text), nullptr, submenu, 0, nullptr};
      return i;
    }
  return 0;
}

int add_system_item(const char* text, int (*callback)()) {
  if (!text || !callback) {
    errno = EINVAL;
    return EINVAL;
  }
  // Slots 0 and 1 hold About and the separator, so the search for the first null text starts after
  // them; the first item added lands in slot 2.
  int i = 2;
  while (system_menu[i].text) ++i;
  system_menu[i] = MENU{const_cast<char*>(text), callback, nullptr, 0, nullptr};
  return 0;
}

// Returns once a callback answers D_CLOSE, as exit_proc does; -1 leaves the initial focus to
// Allegro.
int run_desktop() { return do_dialog(desktop, -1); }

int about_proc() {
  alert("KOLMA Workshop (KWSP) Ver 1.0", "Pictures, maps and tables", "for the games of the KOLMA kit", "OK", nullptr,
        13, 0);
  return D_O_K;
}

int exit_proc() { return D_CLOSE; }

int play_midi() {
  char command[14 + path_room] = "playmidi /tsr ";
  char* path = command + 14;
  if (file_select_ex("Select MIDI file to play", path, "MID", path_room, OLD_FILESEL_WIDTH, OLD_FILESEL_HEIGHT)) {
    int error = start_player(path);
    if (error == ENOENT)
      alert("Couldn't start playmidi:", "there is no program of that name", "on the PATH", "OK", nullptr, 13, 0);
    else if (error != 0)
      alert("Couldn't start playmidi:", std::strerror(error), "", "OK", nullptr, 13, 0);
  }
  return D_REDRAW;
}

int open_file() {
  static char path[path_room];
  if (!file_select_ex("Select KOLMA file to edit", path, "CHR;CR2;SPC;RAW;FNT;DAT;KSP;MAP", sizeof path,
                      OLD_FILESEL_WIDTH, OLD_FILESEL_HEIGHT))
    return D_REDRAW;
  broadcast_dialog_message(MSG_DRAW, 0);
  std::string typed = path;
  // The next Open starts in the directory of this one.
  path[typed.size() - file_name(typed).size()] = 0;
  // A name typed in another case finds the file, as the kit's other tools do.
  std::string chosen = dosfile::typedname(typed);
  opendecision what = classify(chosen);
  bool reads = what.kind == openkind::map || what.kind == openkind::property || what.kind == openkind::picture;
  // A named pipe or a device would be waited on for ever: only plain files are opened.
  if (auto what_it_is = reads ? dosfile::notplain(chosen) : std::nullopt) {
    alert_box("Couldn't load", chosen, *what_it_is, "Cancel", nullptr, 13, 0);
    return D_REDRAW;
  }
  switch (what.kind) {
    case openkind::ksp:
      alert("", "KSP Editor not implemented yet", "", "Twiddle-dee-dum", nullptr, 13, 0);
      break;
    case openkind::kolmac:
      alert("", "KolmaC Source Editor not implemented yet", "", "Use Tavlo for now", nullptr, 13, 0);
      break;
    case openkind::miscicon:
      alert_box("Miscellaneous icon editting for", chosen, "Not allowed (format is too unstable)", "Sorry", nullptr,
                13, 0);
      break;
    case openkind::map:
      open_map(chosen);
      break;
    case openkind::property:
      open_property(chosen, what.propertykind);
      break;
    case openkind::picture:
      open_picture(chosen);
      break;
  }
  return D_REDRAW;
}

// The file is 256 triples of red, green and blue, 768 bytes; anything after them is ignored. A
// file that is found but cannot be opened also counts as missing.
int read_palette(PALETTE pal) {
  auto found = dosfile::find("kolma.pal");
  std::FILE* f = found ? open_binary(*found) : nullptr;
  if (!f) return ENOENT;
  unsigned char bytes[768];
  std::size_t got = std::fread(bytes, 1, sizeof bytes, f);
  std::fclose(f);
  if (got < sizeof bytes) return EINVAL;
  // The VGA colour registers keep six bits of each value; so does the editor.
  for (int i = 0; i < 256; ++i) {
    // The mask drops the two high bits and does not scale: 63 stays 63, while 200 becomes 8.
    pal[i].r = bytes[3 * i] & 63, pal[i].g = bytes[3 * i + 1] & 63, pal[i].b = bytes[3 * i + 2] & 63;
    pal[i].filler = 0;
  }
  return 0;
}

int kwsp_main(int, char**) {
  // A save past the user's file-size limit is a failed save, told in its alert.
  dosfile::ignorefilesizesignal();
  // Names are bytes: a path buffer holds as many characters as it has bytes.
  set_uformat(U_ASCII);
  // Without a display Allegro cannot start its X system, and so there is no mouse either.
  bool display = allegro_init() == 0;
  if (!display) install_allegro(SYSTEM_NONE, &errno, std::atexit);
  if (install_mouse() < 0) {
    std::fprintf(stderr, "KWSP Requires a mouse\nIs your mouse driver loaded?\n");
    if (!display) std::fprintf(stderr, "%s\n", display_failure().c_str());
    return 27;
  }
  install_timer();
  install_keyboard();
  register_picture_types();
  if (init_desktop() != 0) {
    // The desktop and the sheet editor are made of its icons: without it nothing can run.
    std::fprintf(stderr, "Unable to load KWSP.DAT\n");
    return 22;
  }
  add_menu("File", file_menu);
  add_menu("Edit", edit_menu);
  add_menu("Operations", operations_menu);
  add_menu("Misc", misc_menu);
  for (int i = 2; i <= 4; ++i) top_menu[i].flags |= D_DISABLED;
  add_system_item("Play MIDI", play_midi);
  int palette = read_palette(editor_palette);
  if (palette == ENOENT) {
    std::fprintf(stderr, "Unable to get KOLMA.PAL\nThis file is missing\n");
    return 22;
  }
  if (palette != 0) {
    std::fprintf(stderr, "Unable to get KOLMA.PAL\nThis file is shorter than 768 bytes\n");
    return 22;
  }
  struct sigaction reaper {};
  reaper.sa_handler = on_child_exit;
  reaper.sa_flags = SA_RESTART;
  sigaction(SIGCHLD, &reaper, nullptr);
  set_color_depth(8);
  if (set_gfx_mode(GFX_AUTODETECT_WINDOWED, 640, 480, 0, 0) != 0 &&
      set_gfx_mode(GFX_AUTODETECT, 640, 480, 0, 0) != 0) {
    std::fprintf(stderr, "Unable to set the 640x480 graphics mode: %s\n", allegro_error);
    return 1;
  }
  set_palette(editor_palette);
  // The mode switch gives the GUI colours the library's defaults again.
  set_gui_colours();
  set_close_button_callback(close_button);
  // The standard dialogs (alerts, the file selector) draw through these hooks.
  if (!gui_shadow_box_proc) gui_shadow_box_proc = d_shadow_box_proc;
  if (!gui_ctext_proc) gui_ctext_proc = d_ctext_proc;
  if (!gui_button_proc) gui_button_proc = d_button_proc;
  if (!gui_edit_proc) gui_edit_proc = d_edit_proc;
  if (!gui_list_proc) gui_list_proc = d_list_proc;
  if (!gui_text_list_proc) gui_text_list_proc = d_text_list_proc;
  run_desktop();
  return 0;
}

}  // namespace kwsp
