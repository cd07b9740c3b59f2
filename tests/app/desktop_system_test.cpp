#include <gtest/gtest.h>

#include "app/desktop_system.h"

namespace farm {
namespace {

// Only https:// pages may leave the game; anything else is refused with a line.
TEST(DesktopSystem, OpensNothingButWebPages) {
  StoreLinks links;
  links.address(StoreLink::Developer) = "file:///etc/passwd";
  std::vector<std::string> log;
  DesktopSystem system(links, [&log](const std::string& line) { log.push_back(line); });
  system.openStoreLink(StoreLink::Developer);
  system.openStoreLink(StoreLink::Game);  // none configured
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "store link 'developer' has no https:// address configured; nothing opened");
  EXPECT_EQ(log[1], "store link 'game' has no https:// address configured; nothing opened");
}

// Links set in code, not read from links.json, are held to the same form.
TEST(DesktopSystem, OpensNoMalformedAddress) {
  for (const char* address :
       {"https://", "https://example.org/a b", "https://example.org/\n--flag", "https://u@example.org"}) {
    SCOPED_TRACE(address);
    StoreLinks links;
    links.address(StoreLink::Game) = address;
    std::vector<std::string> log;
    DesktopSystem system(links, [&log](const std::string& line) { log.push_back(line); });
    system.openStoreLink(StoreLink::Game);
    EXPECT_EQ(log, std::vector<std::string>{"store link 'game' has no https:// address configured; nothing opened"});
  }
}

TEST(DesktopSystem, QuitEndsTheWindowLoop) {
  DesktopSystem system(StoreLinks{}, {});
  EXPECT_FALSE(system.quitRequested());
  system.quit();
  EXPECT_TRUE(system.quitRequested());
}

}  // namespace
}  // namespace farm
