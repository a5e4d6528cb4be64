// SPDX-License-Identifier: GPL-3.0-or-later
// Which addresses are opened, in which form, and through the desktop's opener.
#include "exit/links.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "opener.h"

namespace lumagrove {
namespace {

TEST(LinksTest, OneRuleForEveryLink) {
  struct Case {
    const char* address;
    bool scheme;
    const char* opened;  // nullptr: never opened
  };
  const Case cases[] = {
      {"example.org", false, "http://example.org"},
      {"www.example.org/a:b", false, "http://www.example.org/a:b"},
      {"example.org:8080/shop", false, "http://example.org:8080/shop"},  // a host and its port
      {"localhost:3000", false, "http://localhost:3000"},
      {"http://example.org", true, "http://example.org"},
      {"HTTP://EXAMPLE.ORG", true, "HTTP://EXAMPLE.ORG"},
      {"https://example.org", true, "https://example.org"},  // not "http://https://..."
      {"mailto:us@example.org", true, "mailto:us@example.org"},
      {"https://example.org/a b", true, "https://example.org/a b"},
      {"1http://example.org", false, "http://1http://example.org"},
      {"ftp://example.org", true, nullptr},
      {"svn+ssh://host/repo", true, nullptr},
      {"file:///etc/passwd", true, nullptr},
      {"javascript:alert(1)", true, nullptr},
      {"https://example.org/\n--help", true, nullptr},
      {"example.org/\x7f", false, nullptr},
      {"", false, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasScheme(c.address), c.scheme) << c.address;
    const auto opened = LinkToOpen(c.address);
    // The text "(none)" stands for an empty result and for a null expectation, so both sides
    // compare as strings.
    EXPECT_EQ(opened.value_or("(none)"), c.opened ? c.opened : "(none)") << c.address;
    if (opened) EXPECT_EQ(LinkToOpen(*opened), opened) << "twice: " << c.address;
  }
}

TEST(LinksTest, OnlyOpenableAddressesReachTheOpenerByTheRule) {
  testing::RecordingOpener opener;
  auto sentinel = [](const std::string& address) { OpenLinkNoWait(address); };
  // Two of the four calls are accepted, which is the count the recorder is told to expect.
  auto opened = opener.openedBy(
      [] {
        EXPECT_TRUE(OpenLinkNoWait("https://example.org/a b"));
        EXPECT_FALSE(OpenLinkNoWait("ftp://example.org/"));
        EXPECT_FALSE(OpenLinkNoWait("https://example.org/\nrm -rf"));
        EXPECT_TRUE(OpenLinkNoWait("example.org"));
      },
      2, sentinel);
  std::sort(opened.begin(), opened.end());  // two openers run side by side
  EXPECT_EQ(opened, (std::vector<std::string>{"http://example.org", "https://example.org/a b"}));
  // The exit link's opening waits for the opener.
  opened = opener.openedBy([] { EXPECT_TRUE(OpenLink("mailto:us@example.org")); }, 1, sentinel);
  EXPECT_EQ(opened, std::vector<std::string>{"mailto:us@example.org"});
}

TEST(LinksTest, WithoutAnOpenerNothingIsShownAndNothingWaits) {
  const char* path = std::getenv("PATH");
  // Copied before PATH is changed, because setenv may invalidate the pointer that getenv returned.
  const std::string saved = path ? path : "";
  ::setenv("PATH", "/nonexistent", 1);
  EXPECT_FALSE(OpenLink("https://example.org/"));
  EXPECT_FALSE(OpenLinkNoWait("https://example.org/"));
  ::setenv("PATH", saved.c_str(), 1);
}

}  // namespace
}  // namespace lumagrove
