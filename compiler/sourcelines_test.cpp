// Messages that name a line name it as the user wrote it: in the source, or in the include
// that holds it; warnings on the quirks that keep their bytes; definitions that never close.
#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"

namespace {

using bytes = std::vector<std::uint8_t>;
using files = std::vector<std::pair<std::string, std::string>>;

// One case of ErrorLines. The source is written as effects.kc and each include as a name and its
// text in the same directory, so an #include in the source has to use the name given here.
struct lined {
  const char* what;
  std::string source;  // a whole effects source
  files includes;
  // Matched against the very end of the console, line end included. The report of a missing token
  // ends in ")\n", while the other errors here end in ") \n" with a blank before the line end.
  std::string message;  // the last line printed
};

// Adds nothing to the base but the parameter type; Warnings has a class of its own because its
// cases are of another type.
class ErrorLines : public testing::TestWithParam<lined> {};

TEST_P(ErrorLines, NameTheLineAsWritten) {
  const lined& c = GetParam();
  auto e = kcctest::compileeffects(c.source, c.includes);
  EXPECT_EQ(e.status, 255) << e.console;
  // Must stop the test when it fails: with a console shorter than the message the subtraction
  // below would wrap round, and substr would throw on a start beyond the end.
  ASSERT_GE(e.console.size(), c.message.size()) << e.console;
  // Compares the tail only, so whatever the run printed before its error does not matter.
  EXPECT_EQ(e.console.substr(e.console.size() - c.message.size()), c.message) << e.console;
}

INSTANTIATE_TEST_SUITE_P(
    Kcc, ErrorLines,
    testing::Values(
        lined{"after two definitions", "#define A @1@\n#define B @2@\nEFFECT {\n\n\n FOO; }", {},
              "error: Function-identifier expected. (6) \n"},
        lined{"a missing token after a definition", "#define A @1@\n#define B\n@2@\nEFFECT {\n EXIT; }", {},
              "error: ( expected, ; got (5)\n"},
        lined{"after a body of two lines", "#define M @A = 1;\nB = 2;@\nEFFECT {\nM\nM\nFOO; }", {},
              "error: Function-identifier expected. (6) \n"},
        lined{"on the line of a body of two lines", "#define M\n\n@A = 1;\nB = FOO;@\nEFFECT {\nM }", {},
              "error: Unknown identifier. (6) \n"},
        lined{"inside an include", "#include inc.kc\nEFFECT { A = X; }", {{"inc.kc", "\n\nEFFECT { FOO; }"}},
              "error: Function-identifier expected. (3 in inc.kc) \n"},
        lined{"after an include", "#include inc.kc\n\nEFFECT { FOO; }", {{"inc.kc", "// a\n// b\n// c\n"}},
              "error: Function-identifier expected. (3) \n"},
        lined{"in an include of an include", "#include a.kc", {{"a.kc", "\n#include b.kc"}, {"b.kc", "\n\nEFFECT { +"}},
              "error: Identifier expected (3 in b.kc) \n"},
        lined{"an include not found", "EFFECT { }\n\n#include nope.kc", {}, "Include File nope.kc not found (3) \n"}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.what); });

// A definition whose body never opens or never closes stops the run at the line where it
// starts, and the output of the last good run stays.
TEST(Definitions, WithoutTheirBodyAreErrors) {
  // The number in message is the line of the #define itself: two blank lines before it give 3.
  struct row {
    const char* what;
    const char* source;
    const char* message;
  };
  const row rows[] = {
      {"no closing at sign", "EFFECT { }\n#define X @1\nEFFECT { }", "error: The body of #define X has no closing at sign. (2) \n"},
      {"no body at all", "\n\n#define X\nEFFECT { }", "error: #define X has no body between at signs. (3) \n"},
      {"parameters and no body", "#define F(a, b)\nEFFECT { }", "error: #define F has no body between at signs. (1) \n"},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.what);
    // Made anew for every row, so no row finds the output of the one before.
    fixtures::gamedir dir("kccdefine");
    dir.write("effects.kc", "EFFECT { A = 1; }");
    // The good run has to succeed first. Without its output, old would be empty, and the last
    // check could pass with no output there to keep.
    ASSERT_EQ(kcctest::kcc(dir, {"effects"}).status, 0);
    const bytes old = kcctest::readbytes(dir.file("EFFECTS.KCS"));
    // Overwrites the same source name, so that the failing run is aimed at the EFFECTS.KCS just
    // read.
    dir.write("effects.kc", r.source);
    auto out = kcctest::kcc(dir, {"effects"});
    EXPECT_EQ(out.status, 255);
    EXPECT_TRUE(out.console.ends_with(r.message)) << out.console;
    // Byte for byte, so an output emptied or partly rewritten before the error was found fails
    // here.
    EXPECT_EQ(kcctest::readbytes(dir.file("EFFECTS.KCS")), old);
  }
}

struct warned {
  const char* what;
  std::string source;   // a whole effects source
  std::string warning;  // the line expected on the console; "" for none
  // Compiled by itself and compared as a whole output, so it needs the same number of scripts too.
  std::string same;     // a source that gives the same bytes without the quirk; "" to skip
};

class Warnings : public testing::TestWithParam<warned> {};

// The quirk compiles as it always did, and the console says so once, with its line.
TEST_P(Warnings, SayWhatTheSourceBecomes) {
  const warned& c = GetParam();
  auto e = kcctest::compileeffects(c.source);
  // A warning must not change the exit status; only a run that succeeded has an output worth
  // comparing.
  ASSERT_EQ(e.status, 0) << e.console;
  if (c.warning.empty()) {
    // Looks for the bare word, so an unexpected warning of whatever text fails the case.
    EXPECT_EQ(e.console.find("warning:"), std::string::npos) << e.console;
  } else {
    std::size_t at = e.console.find(c.warning);
    EXPECT_NE(at, std::string::npos) << e.console;
    // Searches again from one past the first hit. If there was no hit, npos + 1 wraps to 0 and the
    // search finds nothing once more, so a missing warning is not also reported as said twice.
    EXPECT_EQ(e.console.find(c.warning, at + 1), std::string::npos) << "said twice: " << e.console;
  }
  if (!c.same.empty()) {
    // Covers the count and the offsets at the head of the output as well as the code.
    EXPECT_EQ(e.file, kcctest::compileeffects(c.same).file);
  }
}

// The `same` sources show what each quirk leaves. "&GP" loses its G and compares P. In F(A , B)
// the parameter "A " never matches, so A stays and only B becomes 2: GIVEGP(A+2). Macro bodies
// such as @GIVEGP(a@ leave out the closing parenthesis, since the one of the call stays in the
// text and closes them. Map names are tried on both sides of the limit: ABCDEFGH.MAP has 12
// characters and passes, ABCDEFGHI.MAP has 13 and warns.
INSTANTIATE_TEST_SUITE_P(
    Kcc, Warnings,
    testing::Values(
        warned{"a single ampersand", "EFFECT {\n IF (A = 1 &GP > 5) { } }",
               "warning: A single & is read as && and takes the next character with it: &G (2) \n",
               "EFFECT { IF (A = 1 && P > 5) { } }"},
        warned{"a double ampersand", "EFFECT { IF (A = 1 && B > 5) { } }", "", ""},
        warned{"a misspelled call in a CASE body",
               "EFFECT { SWITCH (A) {\n CASE 1: TXET(0, \"Hi\", \"\", \"\");\n CASE 2: A = 1; } }",
               "warning: TXET starts no statement and is passed over in a CASE body, with what follows up to the "
               "next statement (2) \n",
               "EFFECT { SWITCH (A) { CASE 1: CASE 2: A = 1; } }"},
        warned{"a label in a passed-over call",
               "EFFECT { SWITCH (A) { CASE 1: QUITT(\"Price: 5\");\n A = 1; } }",
               "warning: PRICE: in passed-over text of a CASE body is taken as a label (1) \n",
               "EFFECT { SWITCH (A) { CASE 1: A = 1; } }"},
        warned{"a stray semicolon in a CASE body", "EFFECT { SWITCH (A) { CASE 1: A = 1;; } }", "",
               "EFFECT { SWITCH (A) { CASE 1: A = 1; } }"},
        warned{"a label of its own in a CASE body", "EFFECT { SWITCH (A) { CASE 1: HERE: A = 1; } }", "", ""},
        warned{"a parameter with a blank before its comma", "#define F(A , B) @GIVEGP(A+B@\nEFFECT { F(1, 2); }",
               "warning: Parameter \"A \" of macro F is no word and never matches in its body (1) \n",
               "EFFECT { GIVEGP(A+2); }"},
        warned{"more arguments than parameters", "#define F(a) @GIVEGP(a@\nEFFECT {\n F(1, 2); }",
               "warning: Call of macro F with 2 arguments for its 1 parameter: the rest are dropped (3) \n",
               "EFFECT { GIVEGP(1); }"},
        warned{"more arguments than two parameters", "#define F(a, b) @GIVEGP(a + b@\nEFFECT { F(1, 2, 3); }",
               "warning: Call of macro F with 3 arguments for its 2 parameters: the rest are dropped (2) \n",
               "EFFECT { GIVEGP(1 + 2); }"},
        warned{"arguments to a macro without parameters", "#define N @GIVEGP(7@\nEFFECT { N(3); }",
               "warning: Call of macro N, which has no parameters: \"(3\" is dropped (2) \n", "EFFECT { GIVEGP(7); }"},
        warned{"a missing argument", "#define F(a,b) @GIVEGP(a@\n\nEFFECT { F(1); }",
               "warning: Macro F called without its argument b (3) \n", "EFFECT { GIVEGP(1); }"},
        warned{"a bare keyword before a definition", "EFFECT\n#define TEN @10@\nEFFECT { A = TEN; }", "",
               "EFFECT { A = 10; }"},
        warned{"the keyword in a string before a definition",
               "\"EFFECT { }\"\n#define TEN @10@\nEFFECT { A = TEN; }", "", "EFFECT { A = 10; }"},
        warned{"a script after a string before a definition",
               "\"x\" EFFECT { }\n#define TEN @10@\nEFFECT { A = TEN; }",
               "warning: Script before the last #define is not compiled (1) \n", "EFFECT { A = 10; }"},
        warned{"a stray word after two definitions", "#define A @1@\n#define B @2@\nEFFECT { }\nSTRAY\nEFFECT { }",
               "warning: Unknown token outside scripts (4) \n", "EFFECT { } EFFECT { }"},
        warned{"a map name of thirteen characters", "EFFECT {\n NEWGAME(\"FORESTCAVE01.MAP\"); }",
               "warning: Map name FORESTCAVE01.MAP is longer than 12 characters: a game saved on that map cannot "
               "be loaded (2) \n",
               ""},
        warned{"a map switch to a long name", "EFFECT { MAPSWITCH(\"ABCDEFGHI.MAP\", 1, 2, 0); }",
               "warning: Map name ABCDEFGHI.MAP is longer than 12 characters: a game saved on that map cannot be "
               "loaded (1) \n",
               ""},
        warned{"a map name of twelve characters", "EFFECT { MAPSWITCH(\"ABCDEFGH.MAP\", 1, 2, 0); NEWGAME(\"A.MAP\"); }",
               "", ""},
        warned{"a long text that is no map name", "EFFECT { BANNER(\"A BANNER OF MANY WORDS\", 5); }", "", ""}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.what); });

// The usage text on request; "--help" is no source's name.
TEST(CommandLine, HelpPrintsTheUsage) {
  fixtures::gamedir dir("kcchelp");
  // A run without arguments supplies the expected text, so the wording of the usage is not
  // repeated here. The directory holds no source.
  const auto plain = kcctest::kcc(dir, {});
  for (const char* flag : {"--help", "-h"}) {
    auto r = kcctest::kcc(dir, {flag});
    EXPECT_EQ(r.status, 0) << flag;
    EXPECT_EQ(r.console, plain.console) << flag;
  }
}

}  // namespace
