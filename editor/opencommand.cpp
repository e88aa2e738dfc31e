// The Open command's dispatch, its failure texts and the save loop.
#include "editor/opencommand.h"

#include <cerrno>
#include <cstring>

#include "dosfile/gamepath.h"
#include "editor/files.h"

namespace kwsp {

namespace {

constexpr int key_enter = 13, key_esc = 27;

}  // namespace

opendecision classify(const std::string& path) {
  std::string ext = extension(path), name = file_name(path);
  auto is = [](const std::string& a, const char* b) { return dosfile::sameName(a, b); };
  if (is(ext, "KSP")) return {openkind::ksp};
  if (is(ext, "MAP")) return {openkind::map};
  if (is(ext, "KC")) return {openkind::kolmac};
  // Both icon files end in .dat but hold no properties: itemicon.dat falls through to picture,
  // miscicon.dat to its own kind below.
  if (is(name, "main.sfx") || (is(ext, "dat") && !is(name, "itemicon.dat") && !is(name, "miscicon.dat"))) {
    // Any other .dat name gets 4, so "ITEMS.DAT" is 4 while "Item.Dat" is 1.
    int kind = is(name, "main.sfx")    ? 0
               : is(name, "item.dat")  ? 1
               : is(name, "party.dat") ? 2
               : is(name, "equip.dat") ? 3
                                       : 4;
    return {openkind::property, kind};
  }
  if (is(name, "miscicon.dat")) return {openkind::miscicon};
  // Unknown and absent extensions land here too.
  return {openkind::picture};
}

std::string load_failure_text(int error, bool picture) {
  if (error == ENOENT) return "File wasn't found";
  if (error == ENOMEM) return "The loader ran out of memory";
  if (picture && error == EINVAL) return "I don't recognize the file";
  if (picture && error == no_file_type) return "I don't recognize the extension";
  return "Unknown error";
}

// `path` is a copy, so a rename changes what the next pass saves but not the caller's string.
void save_loop(const prompts& ui, std::string path, const std::function<int(const std::string&)>& saver) {
  if (ui.alert(path, "has been modified", "Save it?", "Yes", "No", key_enter, key_esc) != 1) return;
  // Starting without permission lets the saver answer EEXIST, which brings up the overwrite
  // question.
  overwrite_ok = false;
  for (;;) {
    int result = saver(path);
    if (result == EEXIST) {
      int choice = ui.alert3("Ok to overwrite existing", path, "with modified file?", "Overwrite", "&Rename",
                             "Cancel", key_enter, 'r', key_esc);
      // The permission is set only after this answer, then the same path is tried again.
      if (choice == 1) {
        overwrite_ok = true;
        continue;
      }
      // The selector filters by the file's own extension and starts on its path.
      if (choice == 2 && ui.select_file("Select new name for save", path, extension(path))) continue;
      // Reached by Cancel and by leaving the selector without a choice; nothing more is saved.
      break;
    }
    // These alerts have one button, so their result is ignored and the loop ends without another
    // try.
    if (result == EINVAL)
      ui.alert("Couldn't save", path, "Bitmap doesn't fit requested type", "Cancel", nullptr, key_enter, 0);
    else if (result == ENOMEM)
      ui.alert("Unable to save", path, "Save Process ran out of memory", "Cancel", nullptr, key_enter, 0);
    else if (result == no_file_type)
      ui.alert("Unable to save", path, "I don't recognize the extension", "Cancel", nullptr, key_enter, 0);
    else if (result != 0)
      // A write that failed (a full disk, no permission) left the old file as it was.
      ui.alert("Unable to save", path, std::strerror(result), "Cancel", nullptr, key_enter, 0);
    break;
  }
  // Permission given for this file must not carry over to the next save.
  overwrite_ok = false;
}

}  // namespace kwsp
