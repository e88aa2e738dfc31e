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
  if (picture && error == picture_empty) return "The file is empty";
  if (error == file_damaged) return "The file is damaged or cut short";
  if (picture && error == picture_too_large) return "The picture is too large to load";
  if (picture && error == picture_unsupported) return "It is stored in a form KWSP can't read";
  if (picture && error == picture_more_colours) return "It has more than 256 colours";
  if (error == EACCES || error == EPERM) return std::strerror(error);
  return "Unknown error";
}

std::string save_failure_text(int error, const std::string& path) {
  if (error == EINVAL) return "Bitmap doesn't fit requested type";
  if (error == ENOMEM) return "Save Process ran out of memory";
  if (error == no_file_type) return "I don't recognize the extension";
  if (error == no_writer) return "KWSP can't write pictures of type " + extension(path);
  // The file itself may be written (the replacement asks first): the new file that is to
  // take its place cannot be made beside it.
  if ((error == EACCES || error == EPERM || error == EROFS) && !directory_writable(path))
    return "The directory " + directory_of(path) + " is write-protected";
  return std::strerror(error);
}

void save_loop(const prompts& ui, std::string path, const std::function<int(const std::string&)>& saver,
               bool asked) {
  if (!asked && ui.alert(path, "has been modified", "Save it?", "Yes", "No", key_enter, key_esc) != 1) return;
  overwrite_ok = false;
  for (;;) {
    int result = saver(path);
    if (result == 0) break;
    if (result == EEXIST) {
      int choice = ui.alert3("Ok to overwrite existing", path, "with modified file?", "Overwrite", "&Rename",
                             "Cancel", key_enter, 'r', key_esc);
      if (choice == 1) {
        overwrite_ok = true;
        continue;
      }
      // The selector filters by the file's own extension and starts on its path.
      if (choice == 2 && ui.select_file("Select new name for save", path, extension(path))) continue;
      break;
    }
    // A save that failed left the old file as it was. Its reason is told, then the edit
    // is offered a new name, so that it is lost only when the user says so.
    ui.alert(result == EINVAL ? "Couldn't save" : "Unable to save", path, save_failure_text(result, path), "OK",
             nullptr, key_enter, 0);
    if (ui.alert(path, "has not been saved", "Save it under another name?", "&Rename", "Cancel", 'r', key_esc) != 1 ||
        !ui.select_file("Select new name for save", path, extension(path)))
      break;
    // The new name is asked about afresh when it exists.
    overwrite_ok = false;
  }
  overwrite_ok = false;
}

}  // namespace kwsp
