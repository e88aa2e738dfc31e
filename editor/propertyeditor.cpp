// The property editor's five dialogs.
#include "editor/propertyeditor.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "editor/dialogparts.h"

namespace kwsp {

namespace {

constexpr int kinds = 5;
bool property_changed = false;
// The title object keeps a bare pointer into this string, so it has to outlive the dialog run.
std::string title_text;

// These values index the dialog array, and obj_end must stay last because its entry terminates the
// array.
enum object { obj_frame, obj_title, obj_modified, obj_list, obj_accept, obj_cancel, obj_yield, obj_end };

DIALOG property_dialogs[kinds][obj_end + 1];

int property_modified_proc(int msg, DIALOG* d, int) {
  if (msg == MSG_DRAW) draw_indicator(d, property_changed);
  return D_O_K;
}

// The list sources: asked for the number of entries (index < 0) they answer 0.
template <int kind>
const char* list_source(int index, int* size) {
  // Allegro's list asks for the length with a negative index and reads it from size; the null
  // returned with it is not an entry.
  if (index < 0 && size) *size = property_entries(kind);
  return nullptr;
}

using listsource = const char* (*)(int, int*);
// The list callback receives no kind, so each kind gets its own instantiation.
const listsource sources[kinds] = {list_source<0>, list_source<1>, list_source<2>, list_source<3>, list_source<4>};

void build_dialogs() {
  static bool built = false;
  if (built) return;
  built = true;
  for (int k = 0; k < kinds; ++k) {
    DIALOG* d = property_dialogs[k];
    auto set = [d](int i, DIALOG_PROC proc, int x, int y, int w, int h, const char* text = nullptr, int flags = 0) {
      d[i] = editor_object(proc, x, y, w, h, text, flags);
    };
    set(obj_frame, d_shadow_box_proc, 64, 56, 512, 368);
    set(obj_title, d_text_proc, 68, 60, 494, 12);
    set(obj_modified, property_modified_proc, 498, 60, 74, 12);
    if (k == 0)
      set(obj_list, d_list_proc, 68, 74, 40, 12);
    else
      set(obj_list, d_list_proc, 68, 74, 240, 290);
    d[obj_list].dp = reinterpret_cast<void*>(sources[k]);
    set(obj_accept, d_button_proc, 440, 408, 64, 12, "Accept", D_EXIT);
    set(obj_cancel, d_button_proc, 508, 408, 64, 12, "Cancel", D_EXIT);
    d[obj_yield] = yield_object();
    d[obj_end] = end_object();
  }
}

}  // namespace

int property_entries(int) { return 0; }

bool propertyeditor(int kind, const char* text, const char* title) {
  // An unknown kind falls back to the last dialog, the one for any other table.
  if (kind < 0 || kind >= kinds) kind = 4;
  std::vector<char> copy;
  try {
    const char* from = text ? text : "";
    // The extra one takes in the terminating zero, so even a null text gives a copy of one byte.
    copy.assign(from, from + std::strlen(from) + 1);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  build_dialogs();
  // Assigning may move the string's buffer, so its pointer is taken afterwards. It is also stored
  // after build_dialogs, whose first run fills in the title object without a text.
  title_text = title ? shown_text(title) : "Property editor";
  property_dialogs[kind][obj_title].dp = title_text.data();
  property_changed = false;
  set_dialog_color(property_dialogs[kind], 0, 20);
  // Accept and Cancel both merely end the dialog; which of them did so does not affect the result.
  do_dialog(property_dialogs[kind], -1);
  return property_changed;
}

}  // namespace kwsp
