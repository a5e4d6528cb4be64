// Which addresses are opened, in which form, and through the desktop's opener.
#include "exit/links.h"

#include <gtest/gtest.h>

#include "opener.h"

namespace lumagrove {
namespace {

TEST(LinksTest, OnlyAnAddressWithoutASchemeGetsHttpInFront) {
  struct Case {
    const char* address;
    bool scheme;
    const char* opened;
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
      {"ftp://example.org", true, "ftp://example.org"},  // kept, and then not opened
      {"svn+ssh://host/repo", true, "svn+ssh://host/repo"},
      {"1http://example.org", false, "http://1http://example.org"},
      {"", false, "http://"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(hasScheme(c.address), c.scheme) << c.address;
    EXPECT_EQ(withDefaultScheme(c.address), c.opened) << c.address;
    EXPECT_EQ(withDefaultScheme(withDefaultScheme(c.address)), c.opened) << "twice: " << c.address;
  }
}

TEST(LinksTest, OnlyOpenableAddressesReachTheOpenerAsTheyStand) {
  testing::RecordingOpener opener;
  auto sentinel = [](const std::string& address) { OpenLinkNoWait(address); };
  auto opened = opener.openedBy(
      [] {
        EXPECT_TRUE(OpenLinkNoWait("https://example.org/a b"));
        EXPECT_FALSE(OpenLinkNoWait("ftp://example.org/"));
        EXPECT_FALSE(OpenLinkNoWait("https://example.org/\nrm -rf"));
        EXPECT_FALSE(OpenLinkNoWait("example.org"));
      },
      1, sentinel);
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/a b"});
  // The exit link's opening waits for the opener.
  opened = opener.openedBy([] { EXPECT_TRUE(OpenLink("mailto:us@example.org")); }, 1, sentinel);
  EXPECT_EQ(opened, std::vector<std::string>{"mailto:us@example.org"});
}

}  // namespace
}  // namespace lumagrove
