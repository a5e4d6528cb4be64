// SPDX-License-Identifier: GPL-3.0-or-later
#include "flash/helper_protocol.h"

#include <gtest/gtest.h>

namespace lumagrove::flash_protocol {
namespace {

// Covers the text lines exchanged with the Flash helper: commands such as play one way, reports
// such as frame the other. FormatPlay writes a command, while ParseCommand and ParseReport turn a
// line into one typed value, or into nothing when any part of it does not fit.
TEST(HelperProtocolTest, APlayLineReadsBackAsWritten) {
  const Play play{640, 480, true, "#336699", "/tmp/lumagrove-x/a movie with spaces.swf"};
  const std::string line = FormatPlay(play);
  EXPECT_EQ(line, "play 640 480 1 #336699 /tmp/lumagrove-x/a movie with spaces.swf\n");
  // The line goes in with its newline. The parsers take lines with and without one, as "quit\n"
  // and "stop" show below.
  const auto command = ParseCommand(line);
  ASSERT_TRUE(command);
  // The path comes last and runs to the end of the line, which is how its spaces survive without
  // quotes.
  EXPECT_EQ(*command, Command{play});
}

TEST(HelperProtocolTest, CommandsAndWhatIsNoCommand) {
  struct Case {
    const char* line;
    std::optional<Command> command;
  };
  // One space separates two fields, so in the fourth row the second space already belongs to the
  // path. Command words are matched by case, though colour digits may be in either. A command
  // without arguments refuses extra words.
  const Case cases[] = {
      {"stop", Stop{}},
      {"quit\n", Quit{}},
      {"play 1 2 0 #000000 m.swf", Play{1, 2, false, "#000000", "m.swf"}},
      {"play 10 20 1 #ABCdef  two spaces.swf", Play{10, 20, true, "#ABCdef", " two spaces.swf"}},
      {"play 10 20 1 #abcdef", std::nullopt},             // no path
      {"play 10 20 1 #abcdef ", std::nullopt},            // an empty path
      {"play 10 20 2 #abcdef m.swf", std::nullopt},       // input is 0 or 1
      {"play 10 -20 1 #abcdef m.swf", std::nullopt},      // a size is positive
      {"play 10 20x 1 #abcdef m.swf", std::nullopt},      // numbers are whole
      {"play 10 20 1 #abcdeg m.swf", std::nullopt},       // not a colour
      {"play 10 20 1 blue m.swf", std::nullopt},          // colours are #rrggbb
      {"play 99999999999 20 1 #abcdef m.swf", std::nullopt},  // out of range
      {"stop now", std::nullopt},
      {"", std::nullopt},
      {"PLAY 1 2 0 #000000 m.swf", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseCommand(c.line), c.command) << c.line;
}

TEST(HelperProtocolTest, ReportsAndWhatIsNoReport) {
  struct Case {
    const char* line;
    std::optional<Report> report;
  };
  // An error's text is the rest of the line, spaces and colon included. The other reports need
  // their exact number of fields: "frame 3" has one too few and "frame 3 10 11" one too many. The
  // frame rate may have a fraction, as 23.976 has. A line that begins with no known word gives no
  // report.
  const Case cases[] = {
      {"ready", Ready{}},
      {"playing\n", Playing{}},
      {"stopped", Stopped{}},
      {"metadata 120 24 0", Metadata{120, 24, false}},
      {"metadata 1 23.976 1", Metadata{1, 23.976, true}},
      {"frame 3 10", Frame{3, 10}},
      {"error the movie cannot be read: 404", Error{"the movie cannot be read: 404"}},
      {"frame 3", std::nullopt},
      {"frame 3 10 11", std::nullopt},
      {"frame three 10", std::nullopt},
      {"metadata 120 24 yes", std::nullopt},
      {"metadata 120 fast 1", std::nullopt},
      {"metadata 120 24 1 more", std::nullopt},
      {"console: something else", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseReport(c.line), c.report) << c.line;
}

}  // namespace
}  // namespace lumagrove::flash_protocol
