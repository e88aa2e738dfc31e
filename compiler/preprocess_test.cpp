// The preprocessor: expansion and include rules, odd ones included, and its limits.
#include "compiler/preprocess.h"

#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"

namespace {

using files = std::vector<std::pair<std::string, std::string>>;

// The text that the preprocessor leaves in the temporary file.
std::string expanded(const std::string& source, const files& includes = {}) {
  fixtures::gamedir dir("kccpp");
  for (const auto& [name, text] : includes) dir.write(name, text);
  kcc::session s;
  s.dir = dir.path;
  s.quietmode = true;
  s.sourcebuf = source;
  kcc::preprocess(s);
  auto bytes = kcctest::readbytes(dir.file(kcc::tempname));
  return {bytes.begin(), bytes.end()};
}

struct ppcase {
  const char* source;
  files includes;
  const char* text;
};

class Expands : public testing::TestWithParam<ppcase> {};

TEST_P(Expands, To) {
  const ppcase& c = GetParam();
  EXPECT_EQ(expanded(c.source, c.includes), c.text) << c.source;
}

INSTANTIATE_TEST_SUITE_P(
    Preprocessor, Expands,
    testing::Values(
        ppcase{"EVENT { A = 1; }\n", {}, "EVENT { A = 1; }\n"},
        // The argument is not expanded, and the call's own ")" is copied from the source.
        ppcase{"#define GOLD @50@\n#define TWICE(n) @GIVEGP(n); GIVEGP(n@\nTWICE(GOLD);", {},
               "\nGIVEGP(GOLD); GIVEGP(GOLD);"},
        // A string argument starts at its first word character.
        ppcase{"#define SAY(t) @QUIT(\"t@\nSAY(\"Hi\");", {}, "\nQUIT(\"Hi\");"},
        ppcase{"#define GOLD @50@ GOLDEN MYGOLD GOLD_2 GOLD.", {}, " GOLDEN MYGOLD GOLD_2 50."},
        ppcase{"#define max @9@ MAX max", {}, " MAX 9"},
        // A blank before the comma is part of the parameter's name, which never matches.
        ppcase{"#define F(a , b) @a+b@ F(1,2)", {}, " a+2)"},
        // A parameter name is also replaced at the start of a longer word.
        ppcase{"#define P(x) @xy x@ P(1)", {}, " 1y 1)"},
        ppcase{"#define Q() @7@ Q() Q", {}, " 7) 7"},
        ppcase{"#DeFiNe G @5@ G", {}, " 5"},
        // Two definitions of one name: the first wins. Arguments a call leaves out are empty.
        ppcase{"#define G @1@ #define G @2@ G", {}, " 1"},
        ppcase{"#define F(a,b) @[a|b]@ F(1) F(2,3)", {}, " [1|]) [2|3])"},
        ppcase{"#define A2(x, y) /* comment */ @x-y@\nA2( 3 , 4 )", {}, "\n3 -4 )"},
        ppcase{"#define MULTI @1\n2@ MULTI", {}, " 1\n2"},
        // Text before the last definition is left out.
        ppcase{"EVENT { } #define X @1@ EVENT { }", {}, " EVENT { }"},
        ppcase{"# x #if", {}, "# x #if"},
        // An include inside a comment is carried out.
        ppcase{"// #include inc.kc\nB", {{"inc.kc", "A = 1;"}}, "// A = 1;\nB"},
        ppcase{"#include inc.kc #include INC.KC", {{"inc.kc", "X"}}, "X X"},
        ppcase{"#define G @5@\n#include inc.kc\nG", {{"inc.kc", "G"}}, "\n5\n5"},
        ppcase{"#include a.kc!", {{"a.kc", "[#include b.kc]"}, {"b.kc", "b"}}, "[b]!"},
        ppcase{"#include d.kc #include d.kc", {{"d.kc", "#include e.kc"}, {"e.kc", "e"}}, "e e"},
        // The text is read back through a file, so a NUL byte ends it.
        ppcase{"#include z.kc after", {{"z.kc", std::string("z\0gone", 6)}}, "z"}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.source); });

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

struct pperror {
  std::string source;
  files includes;
  std::string message;
};

// Errors of the preprocessor name the line of their directive as the source has it.
TEST(Preprocessor, ErrorsReportTheirLine) {
  std::string manymacros;
  for (int i = 0; i < 101; ++i) manymacros += "#define M" + std::to_string(i) + " @1@\n";
  const pperror rows[] = {
      {"\n\n#include nope.kc", {}, "Include File nope.kc not found (3) \n"},
      {"#include", {}, "Include File name expected, nothing found (1) \n"},
      {"#include self.kc", {{"self.kc", "x #include self.kc"}}, "Include File self.kc includes itself (1 in self.kc) \n"},
      {"#include a.kc", {{"a.kc", "#include b.kc"}, {"b.kc", "#include A.KC"}},
       "Include File A.KC includes itself (1 in b.kc) \n"},
      {"#include effects.kc", {}, "Include File effects.kc includes itself (1) \n"},
      {"#include big.kc " + std::string(20, 'x'), {{"big.kc", std::string(199990, ' ')}}, "error: Source text too large. (1) \n"},
      {"#define @1@", {}, "error: Macro name expected. (1) \n"},
      {manymacros, {}, "error: Too many macros. (101) \n"},
      {"#define " + std::string(40, 'N') + " @1@", {}, "error: Macro name too long. (1) \n"},
      {"#define N @" + std::string(512, 'b') + "@", {}, "error: Macro body too long. (1) \n"},
      {"#define N(a,b,c,d,e) @1@", {}, "error: Too many macro parameters. (1) \n"},
      {"#define N(" + std::string(40, 'p') + ") @1@", {}, "error: Macro parameter too long. (1) \n"},
      {"#define N(a) @a@ N(" + std::string(40, 'x') + ")", {}, "error: Macro argument too long. (1) \n"},
      {"#define N(a) @a@ N(1,2,3,4,5)", {}, "error: Too many macro arguments. (1) \n"},
      {"#define N @" + std::string(400, 'b') + "@" + repeat("N ", 500), {},
       "error: Source text too large. (1) \n"},
  };
  for (const pperror& r : rows) {
    auto e = kcctest::compileeffects(r.source, r.includes);
    EXPECT_EQ(e.status, 255) << r.message;
    ASSERT_GE(e.console.size(), r.message.size()) << e.console;
    EXPECT_EQ(e.console.substr(e.console.size() - r.message.size()), r.message) << e.console;
  }
}

// A call that leaves out an argument its macro names still expands (the parameter becomes
// empty), with a warning that names the macro and the parameter.
TEST(Preprocessor, AMissingArgumentIsSaidWithItsMacro) {
  struct row {
    const char* source;
    const char* warning;  // "" for none
  };
  const row rows[] = {
      {"#define F(a,b) @[a|b]@ EFFECT { } F(1)", "warning: Macro F called without its argument b (1) \n"},
      {"#define F(a,b) @[a|b]@ EFFECT { } F(,2)", "warning: Macro F called without its argument a (1) \n"},
      {"#define GET(x) @x@ EFFECT { } GET()", "warning: Macro GET called without its argument x (1) \n"},
      {"#define F(a,b) @[a|b]@ EFFECT { } F(1,2)", ""},
      {"#define Q() @7@ EFFECT { } Q()", ""},
      {"#define N @7@ EFFECT { } N(1)", ""},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.source);
    auto e = kcctest::compileeffects(r.source);
    if (*r.warning)
      EXPECT_NE(e.console.find(r.warning), std::string::npos) << e.console;
    else
      EXPECT_EQ(e.console.find("warning: Macro"), std::string::npos) << e.console;
  }
}

TEST(Preprocessor, IncludedScriptsCompileWithTheirMacros) {
  auto e = kcctest::compileeffects("#include defs.kc\nEFFECT { A = TEN; }",
                                   {{"defs.kc", "#define TEN @10@\n"}});
  ASSERT_EQ(e.status, 0) << e.console;
  EXPECT_NE(e.console.find("Including file defs.kc\n"), std::string::npos);
  EXPECT_EQ(e.code(), (std::vector<std::uint8_t>{2, 0, 1, 1, 10, 0, 0, 0, 255, 255}));
}

// A script that stands before a definition is left out of the compiled text: kcc says so,
// with the line of its keyword, and writes the same bytes as without the warning.
TEST(Preprocessor, WarnsOfAScriptPassedOverByALaterDefinition) {
  const std::string warning = "warning: Script before the last #define is not compiled";
  const struct {
    const char* what;
    std::string source;
    const char* line;  // "" when no warning is due
  } rows[] = {
      {"a script before the definition", "EFFECT { A = 1; }\n#define TEN @10@\nEFFECT { A = TEN; }", "(1)"},
      {"its keyword in lower case", "\n\neffect { }\n#define TEN @10@\nEFFECT { A = TEN; }", "(3)"},
      {"the second of two definitions", "#define N @1@\nEFFECT { }\n#define TEN @10@\nEFFECT { A = TEN; }",
       "(2)"},
      {"definitions first", "#define TEN @10@\nEFFECT { A = TEN; }", ""},
      {"the keyword in a comment", "// EFFECT one\n/* EFFECT { } */\n#define TEN @10@\nEFFECT { A = TEN; }", ""},
      {"the keyword in a body", "#define E @EFFECT@\n#define TEN @10@\nEFFECT { A = TEN; }", ""},
      {"a longer word", "EFFECTS\n#define TEN @10@\nEFFECT { A = TEN; }", ""},
      {"a definition inside a comment", "/* #define TEN @10@ EFFECT */\n#define N @1@\nEFFECT { A = 10; }", ""},
  };
  const auto alone = kcctest::compileeffects("EFFECT { A = 10; }");
  for (const auto& r : rows) {
    auto e = kcctest::compileeffects(r.source);
    ASSERT_EQ(e.status, 0) << r.what << ": " << e.console;
    std::size_t at = e.console.find(warning);
    if (*r.line == 0) {
      EXPECT_EQ(at, std::string::npos) << r.what << ": " << e.console;
    } else {
      EXPECT_NE(e.console.find(warning + " " + r.line + " \n"), std::string::npos) << r.what << ": " << e.console;
      EXPECT_EQ(e.console.find(warning, at + 1), std::string::npos) << r.what << ": warned twice";
    }
    EXPECT_EQ(e.file, alone.file) << r.what;
  }
}

}  // namespace
