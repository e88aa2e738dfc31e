// The Open command's decisions: which editor a chosen file goes to, the texts of the load
// failures, and the save loop with its overwrite and rename questions. The questions go
// through `prompts`, so the loop runs the same with Allegro's boxes or a test's answers.
#pragma once

#include <functional>
#include <string>

namespace kwsp {

enum class openkind { ksp, map, kolmac, property, miscicon, picture };

struct opendecision {
  openkind kind;
  int propertykind = 0;  // for openkind::property: 0 main.sfx, 1 item.dat, 2 party.dat, 3 equip.dat, 4 other
};

// By extension and name, without regard to case, in the order the tests are made.
opendecision classify(const std::string& path);

// The third line of the "Couldn't load" alert for an error number: pictures know more
// causes than maps and property files.
std::string load_failure_text(int error, bool picture);

struct prompts {
  // Allegro's alert and alert3: three lines, the buttons and their keys; the number of the
  // button chosen (1 to 3).
  std::function<int(const std::string&, const std::string&, const std::string&, const char*, const char*,
                    int, int)>
      alert;
  std::function<int(const std::string&, const std::string&, const std::string&, const char*, const char*,
                    const char*, int, int, int)>
      alert3;
  // The file selector: true with `path` changed when a file is confirmed.
  std::function<bool(const std::string& title, std::string& path, const std::string& extensions)> select_file;
};

// The third line of the alert that tells why a save failed.
std::string save_failure_text(int error, const std::string& path);

// Asks whether to save the modified file at `path` and saves it with `saver` (0 or an
// error number), asking to overwrite, rename or cancel when the file exists; a save that
// fails is told with its reason and the file may be given another name. Clears
// overwrite_ok when it ends. With `asked` the user has already said to save it.
void save_loop(const prompts& ui, std::string path, const std::function<int(const std::string&)>& saver,
               bool asked = false);

}  // namespace kwsp
