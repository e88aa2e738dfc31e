// Fuzz target: any source text compiles or stops with an error, never a crash or a hang.
// Half of the inputs are read as plain text, the other half as choices from a vocabulary of
// KolmaC tokens, so that random bytes also reach deep into the statement compiler.
#include <cstdint>
#include <string>
#include <vector>

#include "compiler/driver.h"
#include "fixtures/gamedir.h"

namespace {

const char* const vocabulary[] = {
    "EFFECT", "SCRIPT", "ENEMY", "EVENT", "{", "}", "(", ")", "[", "]", ",", ";", ":", "\"",
    "\"text\"", "IF", "WHILE", "FOR", "SWITCH", "CASE", "GOTO", "RETURN", "L1", "A", "B",
    "FLAGS", "RANDOM", "ITEMS", "LOCX", "ENTITY.LOCX", "=", "==", "+=", "-=", "++", "--", "+",
    "-", "*", "/", "%", "!", "!=", ">", ">=", "<", "<=", "&&", "AND", "&", "0", "1", "7",
    "99999999999", "TEXT", "KCTEXT", "CALLEVENT", "SHOP", "PLAYFLI", "EXIT", "MAPSWITCH",
    "PROMPT", "#define", "M", "M(", "@", "#include", "inc.kc", "self.kc", "/*", "*/", "//",
    "\n", "#", "x",
};
constexpr std::size_t vocabularysize = sizeof vocabulary / sizeof vocabulary[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fixtures::gamedir dir("kccfuzz");
  static const bool ready = [] {
    dir.write("inc.kc", std::string("#define TWO(a, b) @a + b@\nEVENT { A = TWO(1, 2); }\n"));
    dir.write("self.kc", std::string("#include self.kc"));
    // A 1 x 1 map without entities or movement scripts; its event block is rewritten.
    std::vector<std::uint8_t> map(100 + 5 + 128 * 52 + 100 * 13 + 4 + 5, 0);
    map[0] = 4;
    map[68] = map[70] = 1;
    dir.write("TOWN.MAP", map);
    return true;
  }();
  (void)ready;
  static const char* const names[] = {"effects", "startup", "enemies", "town"};
  std::string name = size ? names[data[0] % 4] : "town";
  std::vector<std::uint8_t> source(data, data + size);
  if (size && (data[0] & 4)) {
    std::string text;
    for (std::size_t i = 1; i < size; ++i) {
      text += vocabulary[data[i] % vocabularysize];
      text += ' ';
    }
    source.assign(text.begin(), text.end());
  }
  dir.write(name + ".kc", source);
  kcc::options o;
  o.dir = dir.path;
  kcc::run({name, "q"}, o);
  return 0;
}
