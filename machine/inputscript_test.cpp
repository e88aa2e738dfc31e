/*
 * Runs short scripts held in strings through parseinputscript and checks both outcomes: a sorted
 * event list with an empty error, or an exact error message with no events. No machine, window or
 * script file is involved.
 */
#include "machine/inputscript.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

TEST(InputScript, ReadsEventsInTickOrderKeepingFileOrderWithinATick) {
  // Tick 10 stands after a tick 30 line and must move to the front, while the three events at 30
  // keep their order.
  parsedscript p = parseinputscript(
      "# a walk\n"
      "\n"
      "30 up 72\r\n"
      "10 down 72\n"
      "30 shot walk.png\n"
      "30   down 56   \n"
      "99 end\n");
  ASSERT_EQ(p.error, "");
  // Asserted, since the indexing below needs five elements.
  ASSERT_EQ(p.events.size(), 5u);
  EXPECT_EQ(p.events[0].tick, 10);
  EXPECT_EQ(p.events[0].what, scriptevent::down);
  EXPECT_EQ(p.events[1].what, scriptevent::up);
  EXPECT_EQ(p.events[1].code, 72);
  EXPECT_EQ(p.events[2].what, scriptevent::shot);
  EXPECT_EQ(p.events[2].file, "walk.png");
  EXPECT_EQ(p.events[3].code, 56);
  EXPECT_EQ(p.events[4].what, scriptevent::end);
}

TEST(InputScript, RefusesBadLinesNamingThem) {
  struct row {
    const char* text;
    const char* error;
  };
  const row rows[] = {
      {"x down 1\n", "KOLMA_INPUT line 1: \"x\" is no tick number"},
      {"-5 down 1\n", "KOLMA_INPUT line 1: \"-5\" is no tick number"},
      {"1 down 1\n2\n", "KOLMA_INPUT line 2: an event must follow the tick"},
      {"1 down 128\n", "KOLMA_INPUT line 1: down needs a scan code from 0 to 127"},
      {"1 up\n", "KOLMA_INPUT line 1: up needs a scan code from 0 to 127"},
      {"1 shot\n", "KOLMA_INPUT line 1: shot needs a file name"},
      {"1 press 3\n", "KOLMA_INPUT line 1: unknown event \"press\""},
      {"1 end now\n", "KOLMA_INPUT line 1: unexpected \"now\" after the event"},
  };
  for (const row& r : rows) {
    parsedscript p = parseinputscript(r.text);
    EXPECT_EQ(p.error, r.error) << r.text;
    EXPECT_TRUE(p.events.empty()) << r.text;
  }
}

}  // namespace
}  // namespace machine
