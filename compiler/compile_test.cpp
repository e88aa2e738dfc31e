// Golden byte code of statements, expressions, conditions and built-in calls.
#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"

namespace {

using bytes = std::vector<std::uint8_t>;

// Joins the pieces of the expected code. a is passed by value, so the bytes go into a copy. bytes
// is only a name for a std::vector, so this operator is found because the code using it is in the
// same namespace.
bytes operator+(bytes a, const bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Six bytes: E(3) is 1, 3, 0, 0, 0, 255, the byte that ends the expression included. The skips
// below count it as 6.
bytes E(std::uint32_t v) { return kcctest::constantexpr(v); }  // a constant expression
// Least significant byte first, as offsets and constants stand in the code: D(300) is 44, 1, 0, 0.
bytes D(std::uint32_t v) { return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
                                   static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)}; }
// S("Hi") is 72, 105, 0: no length is stored, the zero byte ends the text.
bytes S(const std::string& t) {
  bytes b(t.begin(), t.end());
  b.push_back(0);
  return b;
}

// The source stands in a single script that starts at offset 0, so skips and jump targets in code
// can be counted from its first byte.
struct golden {
  const char* source;  // the statements of one effect script
  bytes code;          // the script's code, its closing 255 included
};

class Golden : public testing::TestWithParam<golden> {};

TEST_P(Golden, CompilesToTheseBytes) {
  const golden& g = GetParam();
  // The newlines keep the closing brace out of a // comment at the end of a source.
  auto e = kcctest::compileeffects(std::string("EFFECT {\n") + g.source + "\n}\n");
  ASSERT_EQ(e.status, 0) << e.console;
  EXPECT_EQ(e.code(), g.code) << g.source;
}

INSTANTIATE_TEST_SUITE_P(
    Statements, Golden,
    testing::Values(
        // The example of an assignment: opsetvar 0 asgadd, B * 2.
        golden{"A += B * 2;", bytes{2, 0, 4, 2, 1, 3, 1, 2, 0, 0, 0, 255, 255}},
        golden{"A = 2 + 3 * 4;", bytes{2, 0, 1, 1, 2, 0, 0, 0, 1, 1, 3, 0, 0, 0, 3, 1, 4, 0, 0, 0, 255, 255}},
        golden{"A = (B + 1) * 2;", bytes{2, 0, 1, 5, 2, 1, 1} + E(1) + bytes{3} + E(2) + bytes{255}},
        golden{"A -= 1;", bytes{2, 0, 5} + E(1) + bytes{255}},
        golden{"A = 99999999999;", bytes{2, 0, 1} + E(2147483647) + bytes{255}},
        golden{"A = 6 /*/* 2;", bytes{2, 0, 1, 1, 6, 0, 0, 0, 3} + E(2) + bytes{255}},
        golden{"A = FLAGS[3];", bytes{2, 0, 1, 3, 0} + E(3) + bytes{255, 255}},
        golden{"A = RANDOM(1, 6);", bytes{2, 0, 1, 4, 0} + E(1) + E(6) + bytes{255, 255}},
        golden{"FLAGS(3)++;", bytes{3, 0} + E(3) + bytes{2, 255}},
        golden{"ITEMS(0, 6) = 200;", bytes{4, 2} + E(0) + E(6) + bytes{1} + E(200) + bytes{255}},
        golden{"entity.locx(5) -= 2;", bytes{3, 23} + E(5) + bytes{5} + E(2) + bytes{255}},
        // IF (A = 3 && B): count 2, the skip behind the THEN part.
        golden{"IF (A = 3 && B) { }", bytes{5, 2} + D(20) + bytes{2, 0, 255, 2} + E(3) +
                                           bytes{2, 1, 255, 1, 255}},
        golden{"if (a and b) { }", bytes{5, 2} + D(14) + bytes{2, 0, 255, 1, 2, 1, 255, 1, 255}},
        golden{"IF (!A && B > 2) { }", bytes{5, 2} + D(20) + bytes{2, 0, 255, 0, 2, 1, 255, 4} + E(2) +
                                            bytes{255}},
        golden{"IF (X == 2 AND Y != 3 & Z >= 1) { }",
               bytes{5, 3} + D(36) + bytes{2, 23, 255, 2} + E(2) + bytes{2, 24, 255, 3} + E(3) +
                   bytes{2, 25, 255, 5} + E(1) + bytes{255}},
        golden{"IF (A < 1 && A <= 2 && A > 3) { }",
               bytes{5, 3} + D(36) + bytes{2, 0, 255, 6} + E(1) + bytes{2, 0, 255, 7} + E(2) +
                   bytes{2, 0, 255, 4} + E(3) + bytes{255}},
        golden{"IF (A) ;", bytes{5, 1} + D(10) + bytes{2, 0, 255, 1, 255}},
        golden{"IF (A) B = 1;", bytes{5, 1} + D(19) + bytes{2, 0, 255, 1, 2, 1, 1} + E(1) + bytes{255}},
        // WHILE jumps back to its own opif; the skip points behind the jump.
        golden{"A = 0; WHILE (A) A--;", bytes{2, 0, 1} + E(0) + bytes{5, 1} + D(27) +
                                             bytes{2, 0, 255, 1, 2, 0, 3, 7} + D(9) + bytes{255}},
        golden{"FOR (I, 10, 1, -1) { }", bytes{8, 8} + E(10) + E(1) + bytes{0} + E(1) + bytes{255, 255}},
        golden{"FOR (FLAGS(3), 1, 5, 1) { }", bytes{9, 0} + E(3) + E(1) + E(5) + bytes{1} + E(1) +
                                                   bytes{255, 255}},
        // The variable of a FOR is not tested for being read-only.
        golden{"FOR (LOCX, 1, 2, 1) { }", bytes{8, 28} + E(1) + E(2) + bytes{1} + E(1) + bytes{255, 255}},
        golden{"FOR (A, 1, 2, 1) { B++; }", bytes{8, 0} + E(1) + E(2) + bytes{1} + E(1) +
                                                 bytes{2, 1, 2, 255, 255}},
        golden{"SWITCH (A) { }", bytes{10, 2, 0, 255, 255, 255}},
        // Each CASE skip points behind that case's own 255.
        golden{"SWITCH (A) { CASE 1: B = 1; CASE 2: }", bytes{10, 2, 0, 255, 11} + E(1) + D(25) +
                                                            bytes{2, 1, 1} + E(1) + bytes{255, 11} +
                                                            E(2) + D(37) + bytes{255, 255, 255}},
        golden{"RETURN;", bytes{255, 255}},
        golden{"L1: A = 1; GOTO L1;", bytes{2, 0, 1} + E(1) + bytes{7} + D(0) + bytes{255}},
        // Two labels of one name: the first wins.
        golden{"GOTO HERE; HERE: A = 1; HERE: B = 1;", bytes{7} + D(5) + bytes{2, 0, 1} + E(1) + bytes{2, 1, 1} +
                                                  E(1) + bytes{255}},
        golden{"KCTEXT(10, 20, \"Hi\");", bytes{1, 59} + E(10) + E(20) + bytes{'H', 'i', 0, 255}},
        golden{"TEXT(0, \"Hello\", \"\", \"\");", bytes{1, 6} + E(0) + S("Hello") + bytes{0, 0, 255}},
        golden{"MAPSWITCH(\"town.map\", 1, 2, 0);", bytes{1, 1} + S("town.map") + E(1) + E(2) + E(0) +
                                                        bytes{255}},
        golden{"PROMPT(0, \"a\", \"b\", \"c\", 1, \"y\", \"n\");",
               bytes{1, 22} + E(0) + S("a") + S("b") + S("c") + E(1) + S("y") + S("n") + bytes{255}},
        golden{"CALLEVENT(5);", bytes{1, 24, 0} + E(5) + bytes{255}},
        golden{"CALLEVENT(5, A, 7);", bytes{1, 24, 2} + E(5) + bytes{2, 0, 255} + E(7) + bytes{255}},
        golden{"CHAINEVENT(1, 2);", bytes{1, 23, 1} + E(1) + E(2) + bytes{255}},
        golden{"CALLENEMY(1, 2, 3, 4);", bytes{1, 85, 3} + E(1) + E(2) + E(3) + E(4) + bytes{255}},
        golden{"SHOP(3);", bytes{1, 47, 1} + E(3) + bytes{255}},
        golden{"SHOP(3, 4, 9);", bytes{1, 47, 3} + E(3) + E(4) + E(9) + bytes{255}},
        golden{"PLAYFLI(\"X.FLI\");", bytes{1, 56} + S("X.FLI") + bytes{255}},
        golden{"EXIT();", bytes{1, 61, 255}},
        golden{"QUIT(\"line\nend\");", bytes{1, 62} + S("line\nend") + bytes{255}},
        golden{"KCDRAWENEMY(1, 2, 3, 4);", bytes{1, 89} + E(1) + E(2) + E(3) + E(4) + bytes{255}}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.source); });

// A file is the script count, one offset for each script and then the code. The first script is a
// lone 255 at offset 0, so the second starts at 1. SCRIPT { B = 2; } adds neither offset nor code,
// as EFFECT is the keyword in this mode.
TEST(Layout, CountOffsetsAndCodeOfEveryScript) {
  auto e = kcctest::compileeffects("EFFECT { } junk EFFECT { A = 1; }\nSCRIPT { B = 2; }");
  ASSERT_EQ(e.status, 0);
  bytes want = D(2) + D(0) + D(1) + bytes{255, 2, 0, 1} + E(1) + bytes{255};
  EXPECT_EQ(e.file, want);
  // Text outside scripts is passed over with one warning; another mode's keyword too.
  EXPECT_NE(e.console.find("warning: Unknown token outside scripts (1) \n"), std::string::npos);
  // Searches on from one past the first warning, so a second one would be found. With no warning
  // at all npos + 1 wraps to 0 and this would hold too; the check before it rules that out.
  EXPECT_EQ(e.console.find("warning", e.console.find("warning") + 1), std::string::npos);
}

// Offsets count from the start of the whole code, not of a script: the first script takes 5 bytes
// of GOTO and its 255, the second is a lone 255 at 6, so the label is at 7. It matches although
// its case differs.
TEST(Layout, GotoReachesALabelOfAnotherScript) {
  auto e = kcctest::compileeffects("EFFECT { GOTO THERE; } EFFECT { } EFFECT { there: RETURN; }");
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.file, (D(3) + D(0) + D(6) + D(7) + bytes{7} + D(7) + bytes{255, 255, 255, 255}));
}

// Text made of a comment alone compiles without error, and the file is just the four zero bytes of
// the count.
TEST(Layout, NoScriptsIsACountOfZero) {
  auto e = kcctest::compileeffects("// nothing here\n");
  ASSERT_EQ(e.status, 0);
  EXPECT_EQ(e.file, D(0));
}

}  // namespace
