// The KolmaC reference's examples: every ```kolmac block of docs/kolmac.md.in is compiled by
// kcc and played by the engine headless, and what the text after it says is checked.
//
// A block's fence names the source it is: ```kolmac STARTUP is STARTUP.kc, ```kolmac TEST
// the events of the sample map TEST.MAP. Blocks that follow one another make one game. The
// first line after the last block says what comes of it: `It ends the engine with "M".`
// (the engine's last words are M) or `kcc refuses it with "M".` (kcc's message holds M).
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/testing/headlessrun.h"
#include "fixtures/gamedir.h"
#include "fixtures/sampleworld.h"

namespace {

struct source {
  std::string name;  // NAME of NAME.kc
  std::string text;
};

struct example {
  int line = 0;  // of its first fence in the reference
  std::vector<source> sources;
  bool refused = false;  // kcc refuses it
  std::string message;
};

const std::string ends = "It ends the engine with \"";
const std::string refuses = "kcc refuses it with \"";

std::vector<example> readexamples(const std::string& path) {
  std::ifstream in(path);
  std::vector<example> found;
  std::string line;
  example pending;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (line.rfind("```kolmac ", 0) == 0) {
      if (pending.sources.empty()) pending.line = number;
      source s{line.substr(10), ""};
      while (std::getline(in, line) && (++number, line != "```")) s.text += line + "\n";
      pending.sources.push_back(s);
      continue;
    }
    if (pending.sources.empty() || line.empty()) continue;
    bool refused = line.rfind(refuses, 0) == 0;
    if (line.rfind(ends, 0) != 0 && !refused) {
      ADD_FAILURE() << path << ":" << number << ": an example without its outcome";
    } else {
      std::size_t from = (refused ? refuses : ends).size();
      std::size_t to = line.find("\".", from);
      pending.refused = refused;
      pending.message = line.substr(from, to == std::string::npos ? std::string::npos : to - from);
      found.push_back(pending);
    }
    pending = {};
  }
  return found;
}

const std::vector<example>& examples() {
  static const std::vector<example> all = readexamples(std::string(KOLMA_SOURCE_DIR) + "/docs/kolmac.md.in");
  return all;
}

// Examples of leaving blocks early that the engine does not do yet: RETURN in a CASE and
// in a FOR's last round, GOTO out of a FOR or a SWITCH. Each comes off this list once the
// engine runs it as the text says.
const std::set<std::string> notyet = {
    "after a RETURN in the last round the script went on behind the FOR",
    "RETURN ended the first case; the SWITCH went on with the next",
    "GOTO left the FOR at its third round, once",
    "GOTO left the SWITCH and the script",
};

class ReferenceExample : public testing::TestWithParam<std::size_t> {};

TEST_P(ReferenceExample, DoesWhatTheTextSays) {
  const example& e = examples()[GetParam()];
  if (notyet.count(e.message)) GTEST_SKIP() << "the engine does not leave blocks early this way yet";
  fixtures::gamedir dir("kolmacexample");
  fixtures::writequietsamplegame(dir.path);
  std::string errors;
  for (const source& s : e.sources) {
    dir.write(s.name + ".kc", s.text);
    errors += kolma::compilekc(dir, s.name);
  }
  if (e.refused) {
    EXPECT_NE(errors.find(e.message), std::string::npos) << "line " << e.line << ": " << errors;
    return;
  }
  ASSERT_EQ(errors, "") << "line " << e.line;
  std::string output = kolma::runheadless(dir, "");
  EXPECT_TRUE(kolma::outputends(output, e.message + " \n")) << "line " << e.line << ": " << output;
}

TEST(ReferenceExamples, AreThere) { EXPECT_GE(examples().size(), 10u); }

// Named by the line of the example, which `ctest -R` finds again as long as the text
// above it stays.
INSTANTIATE_TEST_SUITE_P(Kolmac, ReferenceExample, testing::Range<std::size_t>(0, examples().size()),
                         [](const auto& info) { return "Line" + std::to_string(examples()[info.param].line); });

}  // namespace
