// The lexer's tokens: texts, kinds, variable classes and line counting.
#include "compiler/lexer.h"

#include <gtest/gtest.h>

#include "compiler/testing/kcctest.h"

namespace {

// Every token of a text as "TEXT/kind" (and "/class" for a variable).
std::string tokens(const std::string& text, int* lines = nullptr) {
  kcc::session s;
  s.sourcebuf = text;
  std::string out;
  // skipblanks is asked first because nexttoken at the end of the text would leave the last token
  // standing and the loop would not stop. The second pass inside nexttoken finds nothing left to
  // skip, so no line is counted twice.
  while (kcc::skipblanks(s)) {
    kcc::nexttoken(s);
    if (!out.empty()) out += ' ';
    out += s.lex.tokentext + "/" + std::to_string(s.lex.tokenkind);
    if (s.lex.varclass) out += "/" + std::to_string(s.lex.varclass);
  }
  if (lines) *lines = s.lex.linenumber;
  return out;
}

struct lexcase {
  const char* text;
  const char* tokens;
};

class Tokens : public testing::TestWithParam<lexcase> {};

TEST_P(Tokens, ReadAs) { EXPECT_EQ(tokens(GetParam().text), GetParam().tokens) << GetParam().text; }

// In the expected texts the first number is the kind: 1 a plain word, 2 a number, 3 an operator, 4
// a keyword or variable, 5 a built-in. A second number, 5 to 7, is the class of a variable.
INSTANTIATE_TEST_SUITE_P(
    Lexer, Tokens,
    testing::Values(
        lexcase{"a[3]", "A/4/5 (/3 3/2 )/3"},
        lexcase{"x == 2", "X/4/5 =/3 2/2"},
        lexcase{"if (a AND b)", "IF/4 (/3 A/4/5 &&/3 B/4/5 )/3"},
        lexcase{"IF (A && B)", "IF/4 (/3 A/4/5 &&/3 B/4/5 )/3"},
        // A single ampersand takes the byte after it.
        lexcase{"a&b c", "A/4/5 &&/3 C/4/5"},
        lexcase{"ENTITY.LOCX", "ENTITY.LOCX/4/6"},
        lexcase{"ENTITY .LOCX", "ENTITY/1 .LOCX/1"},
        lexcase{"12AB", "12/2 AB/1"},
        lexcase{"-5", "-/3 5/2"},
        lexcase{"a++ b-- c+= d-= e+ f-", "A/4/5 ++/3 B/4/5 --/3 C/4/5 +=/3 D/4/5 -=/3 E/4/5 +/3 F/4/5 -/3"},
        lexcase{"> >= < <= ! != = ==", ">/3 >=/3 </3 <=/3 !/3 !=/3 =/3 =/3"},
        lexcase{"{ } , : ; * % ' \"", "{/3 }/3 ,/3 :/3 ;/3 */3 %/3 '/3 \"/3"},
        // Any other byte keeps the text of the token before.
        lexcase{"A # $ ?", "A/4/5 A/3 A/3 A/3"},
        lexcase{"/*/x*/", "X/4/5 */3 //3"},
        lexcase{"a // rest\nb", "A/4/5 B/4/5"},
        lexcase{"a // last line without a line end", "A/4/5"},
        lexcase{"a /* never closed", "A/4/5"},
        lexcase{"a\x80\xff\tb", "A/4/5 B/4/5"},
        lexcase{"kctext flags random mapswitch kcdrawenemy", "KCTEXT/5 FLAGS/4/6 RANDOM/4/7 MAPSWITCH/5 KCDRAWENEMY/5"},
        lexcase{"event goto case return", "EVENT/1 GOTO/4 CASE/4 RETURN/5"},
        lexcase{"x\xe9y", "X/4/5 Y/4/5"}),
    [](const auto& info) { return kcctest::casename(info.index, info.param.text); });

TEST(Lexer, NumbersAboveTheRangeGiveTheLargest) {
  kcc::session s;
  // The first number is clamped, the second is the limit itself and passes unchanged, and the 0
  // shows that nothing carries over.
  s.sourcebuf = "99999999999 2147483647 0";
  for (std::int32_t want : {2147483647, 2147483647, 0}) {
    kcc::nexttoken(s);
    EXPECT_EQ(s.lex.numbervalue, want);
  }
}

TEST(Lexer, BuiltinsAndVariablesCarryTheirNumbers) {
  kcc::session s;
  s.sourcebuf = "MAPSWITCH KCDRAWENEMY LAYERKCTRANS ENEMY.SCRIPT ITEMS";
  kcc::nexttoken(s);
  EXPECT_EQ(s.lex.builtinindex, 0);
  kcc::nexttoken(s);
  // Index 88 belongs to built-in number 89, as the map stores the number less one.
  EXPECT_EQ(s.lex.builtinindex, 88);
  // Variable numbers come straight from their tables, with nothing taken off.
  for (int want : {67, 59, 2}) {
    kcc::nexttoken(s);
    EXPECT_EQ(s.lex.varnumber, want);
  }
}

TEST(Lexer, LinesCountInBlanksAndCommentsButNotInStrings) {
  int lines = 0;
  tokens("a\n/* x\n y */ b // z\n\n", &lines);
  // Counting starts at 1 and four line feeds follow: after a, inside the block comment, at the end
  // of the line comment, and the last one.
  EXPECT_EQ(lines, 5);
  kcc::session s;
  s.sourcebuf = "\"two\nlines\" A";
  EXPECT_EQ(kcc::readstring(s), "two\nlines");
  kcc::nexttoken(s);
  EXPECT_EQ(s.lex.tokentext, "A");
  // The line feed inside the string was passed by a plain search for the quote, so the count stays
  // at 1.
  EXPECT_EQ(s.lex.linenumber, 1);
}

TEST(Lexer, PeekLeavesTheStateAsItWas) {
  kcc::session s;
  s.sourcebuf = "A\n\nFLAGS";
  kcc::nexttoken(s);
  EXPECT_TRUE(kcc::peektoken(s, "FLAGS"));
  EXPECT_EQ(s.lex.tokentext, "A");
  EXPECT_EQ(s.lex.varclass, 5);
  // The peek crossed two line feeds to reach FLAGS, so a 3 here would mean the count was not
  // restored.
  EXPECT_EQ(s.lex.linenumber, 1);
  kcc::nexttoken(s);
  EXPECT_EQ(s.lex.varclass, 6);
  EXPECT_EQ(s.lex.linenumber, 3);
}

}  // namespace
