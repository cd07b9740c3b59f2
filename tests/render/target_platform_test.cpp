// The window build finds out by itself whether it runs on Android.
#include "frontend/target_platform.h"

#include <gtest/gtest.h>

namespace farm {
namespace {

TEST(TargetPlatform, OnlySdlsNameForAndroidCounts) {
  struct Case {
    const char* name;
    bool android;
  };
  const Case cases[] = {{"Android", true}, {"Linux", false},   {"Windows", false},  {"Mac OS X", false},
                        {"iOS", false},    {"android", false}, {"Android ", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(isAndroidPlatform(c.name), c.android) << '"' << c.name << '"';
}

TEST(TargetPlatform, FollowsTheTargetOfTheBuild) {
#ifdef __ANDROID__
  EXPECT_TRUE(targetIsAndroid());
#else
  EXPECT_FALSE(targetIsAndroid()) << "a desktop build needs --android for the back key";
#endif
}

}  // namespace
}  // namespace farm
