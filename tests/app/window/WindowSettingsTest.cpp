/*
 * Stores window settings through one profile manager, saves them, and reads them back through a
 * second one on the same temporary data folder, so the answers come from what was saved.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/core/AppDataFolder.h"
#include "profile/ProfileManager.h"
#include "support/TempFolder.h"

namespace {

// The window settings as the main loop reads them: scoped keys, a default
// for missing or non-numeric values, and the answer telling which it was.
TEST(WindowSettingsTest, ScopedKeysWithMissingAndNonNumericValues) {
  KitTest::TempFolder temp;
  const std::string folder = temp.Path() + "/";
  // Set before either manager is made, so that both work in the temporary folder.
  Kit::SetAppDataFolder(std::wstring(folder.begin(), folder.end()));
  Kit::ProfileManager profiles(1);
  profiles.CreateGlobalConfiguration();
  EXPECT_EQ(profiles.MakeScopedKey("ScreenMode"), "1.ScreenMode");

  profiles.SetString(profiles.MakeScopedKey("PreferredX"), "abc");
  profiles.SetInt(profiles.MakeScopedKey("PreferredY"), 120);
  profiles.SetInt(profiles.MakeScopedKey("ScreenMode"), 0);
  ASSERT_TRUE(profiles.Save());

  Kit::ProfileManager reread(1);
  reread.CreateGlobalConfiguration();
  struct Case {
    const char* key;
    int defaultValue;
    bool found;
    int value;
  };
  const Case cases[] = {
      {"ScreenMode", 1, true, 0},
      {"PreferredX", -1, false, -1},
      {"PreferredY", -1, true, 120},
      {"MasterVolume", 7, false, 7},
  };
  for (const Case& c : cases) {
    // A value that no case expects, so a GetInt that left it untouched would be noticed.
    int value = 12345;
    EXPECT_EQ(reread.GetInt(reread.MakeScopedKey(c.key), value, c.defaultValue), c.found) << c.key;
    EXPECT_EQ(value, c.value) << c.key;
  }
  int unscoped = 0;
  // The setting was stored as "1.ScreenMode", so the bare name finds nothing.
  EXPECT_FALSE(reread.GetInt("ScreenMode", unscoped, 5));
}

}  // namespace
