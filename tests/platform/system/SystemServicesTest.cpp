/*
 * Runs the clock, environment, link and single-instance services against the real system, using
 * environment variables, files in a temporary folder and a shell script in place of the browser.
 * The clock source and PATH belong to the whole process, so the tests swap them around the calls
 * that need them and then set them again. The single-instance tests play several copies of the
 * program with several objects in one process.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/system/Clock.h"
#include "platform/system/OpenLink.h"
#include "platform/system/ProcessInfo.h"
#include "platform/system/SingleInstance.h"
#include "support/TempFolder.h"

namespace {

TEST(ClockTest, InjectedSourceWrapsAndRestores) {
  // The two sources straddle the 32-bit wrap. Unsigned subtraction still gives the elapsed time:
  // 0x10 - 0xFFFFFFF0 is 0x20, or 32 milliseconds.
  Kit::SetMillisecondClockSource([] { return 0xFFFFFFF0u; });
  const std::uint32_t before = Kit::GetMillisecondClock();
  Kit::SetMillisecondClockSource([] { return 0x10u; });
  EXPECT_EQ(Kit::GetMillisecondClock() - before, 0x20u);
  // An empty source brings the real clock back. The sleep is 3 ms but 2 are enough to pass, so
  // rounding to whole milliseconds can't fail the check.
  Kit::SetMillisecondClockSource({});
  const std::uint32_t a = Kit::GetMillisecondClock();
  Kit::SleepMilliseconds(3);
  EXPECT_GE(Kit::GetMillisecondClock() - a, 2u);
}

TEST(UserDataBaseTest, FollowsXdgThenHomeAndNeverTheRoot) {
  struct Case {
    const char* xdg;
    const char* home;
    std::string expected;
  };
  // An absolute XDG path wins and loses its trailing slash. A relative one, or the bare root, is
  // passed over for HOME, and a HOME that is the root or unset leaves an empty result.
  const Case cases[] = {
      {"/data/xdg", "/home/u", "/data/xdg"},
      {"/data/xdg/", "/home/u", "/data/xdg"},
      {"relative/path", "/home/u", "/home/u/.local/share"},
      {"/", "/home/u", "/home/u/.local/share"},
      {nullptr, "/home/u", "/home/u/.local/share"},
      {nullptr, "/", ""},
      {nullptr, nullptr, ""},
  };
  for (const Case& c : cases) {
    // Both variables are set or removed on each round, because the environment keeps what the
    // round before left there.
    if (c.xdg)
      setenv("XDG_DATA_HOME", c.xdg, 1);
    else
      unsetenv("XDG_DATA_HOME");
    if (c.home)
      setenv("HOME", c.home, 1);
    else
      unsetenv("HOME");
    EXPECT_EQ(Kit::GetUserDataBase(), c.expected)
        << (c.xdg ? c.xdg : "(unset)") << " / " << (c.home ? c.home : "(unset)");
  }
}

TEST(EnvironmentTest, LongValueIsReadWholeAndMissingClears) {
  const std::string longValue(2000, 'x');
  setenv("KIT_TEST_LONG", longValue.c_str(), 1);
  std::string value = "old";
  EXPECT_TRUE(Kit::ReadEnvironmentVariable("KIT_TEST_LONG", value));
  EXPECT_EQ(value, longValue);
  unsetenv("KIT_TEST_LONG");
  // value still holds the 2000 characters read above, so the empty string checked next shows that
  // a failed read clears the output.
  EXPECT_FALSE(Kit::ReadEnvironmentVariable("KIT_TEST_LONG", value));
  EXPECT_TRUE(value.empty());
}

TEST(ProcessInfoTest, ExecutablePathAndLocaleLeaveCLocale) {
  EXPECT_NE(Kit::GetExecutablePath().find("platform_tests"), std::string::npos);
  // Printing with %.1f follows the process's numeric locale. If the query left the user's locale
  // switched on, 1.5 could come out as "1,5", and number text elsewhere would change with it.
  Kit::QueryUserLocaleName();
  char buffer[16];
  std::snprintf(buffer, sizeof(buffer), "%.1f", 1.5);
  EXPECT_STREQ(buffer, "1.5");
}

TEST(OpenLinkTest, OnlyHttpAndHttpsLinksAreOpenable) {
  struct Case {
    const char* link;
    bool openable;
  };
  // The scheme must match in lower case, something must follow the slashes, and a line break
  // inside the link rules it out.
  const Case cases[] = {
      {"http://example.org/", true},
      {"https://example.org/a?b=c", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"ftp://example.org", false},
      {"HTTP://example.org", false},
      {"-h", false},
      {"https://a\nb", false},
      {"", false},
      {"javascript:alert(1)", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Kit::IsOpenableLink(c.link), c.openable) << c.link;
  EXPECT_FALSE(Kit::OpenLinkInBrowser("file:///etc/passwd"));
}

// A browser that stays in the foreground: the stand-in xdg-open records its
// argument and runs until the test has seen the call return, giving up
// after a while (and failing) if the call waited for it.
TEST(OpenLinkTest, TheLinkIsHandedOverWithoutWaitingForTheBrowser) {
  KitTest::TempFolder temp;
  const std::string script = temp.File("xdg-open");
  FILE* file = std::fopen(script.c_str(), "w");
  ASSERT_NE(file, nullptr);
  // The doubled %% leaves a plain %s for the script's own printf, while the three single ones take
  // the folder path. The loop waits at most 200 times 0.05 seconds, about 10 seconds, for the
  // "returned" file.
  std::fprintf(file,
               "#!/bin/sh\n"
               "printf '%%s' \"$1\" > '%s/link'\n"
               "i=0\n"
               "while [ ! -e '%s/returned' ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); done\n"
               "[ -e '%s/returned' ]\n",
               temp.Path().c_str(), temp.Path().c_str(), temp.Path().c_str());
  std::fclose(file);
  ASSERT_EQ(chmod(script.c_str(), 0700), 0);
  const char* oldPath = std::getenv("PATH");
  const std::string savedPath = oldPath ? oldPath : "";
  // The temporary folder goes first so that its xdg-open is found before an installed one. The old
  // PATH stays behind it because the script needs sleep.
  setenv("PATH", (temp.Path() + ":" + savedPath).c_str(), 1);

  // The space in the link is deliberate input: if it were split into words, the script's first
  // argument would end at "/a".
  const bool opened = Kit::OpenLinkInBrowser("https://example.org/a b");
  FILE* returned = std::fopen(temp.File("returned").c_str(), "w");
  ASSERT_NE(returned, nullptr);
  std::fclose(returned);
  setenv("PATH", savedPath.c_str(), 1);
  EXPECT_TRUE(opened);

  std::string link;
  // The script runs on its own time, so the file is polled for up to 400 rounds of 10 ms. The
  // shell creates the file before printf fills it, which is why the loop goes on until text was
  // read and not just until the file opens.
  for (int i = 0; i < 400 && link.empty(); ++i) {
    if (FILE* in = std::fopen(temp.File("link").c_str(), "r")) {
      char buffer[128] = {};
      link.assign(buffer, std::fread(buffer, 1, sizeof buffer, in));
      std::fclose(in);
    }
    if (link.empty()) Kit::SleepMilliseconds(10);
  }
  EXPECT_EQ(link, "https://example.org/a b") << "one argument, no shell";
  // Let the stand-in see the mark and end before its folder goes.
  Kit::SleepMilliseconds(150);
}

TEST(SingleInstanceTest, SecondCopyIsRefusedAndReachesTheOwner) {
  KitTest::TempFolder temp;
  const std::string folder = temp.File("user/data");
  Kit::SingleInstance first;
  ASSERT_EQ(first.Acquire(folder, "NotifyGM"), Kit::SingleInstance::Result::Owner);
  EXPECT_FALSE(first.TakeNotification());

  Kit::SingleInstance second;
  // Both objects live in the same process, so the claim must collide between objects and not
  // merely between processes.
  EXPECT_EQ(second.Acquire(folder, "NotifyGM"), Kit::SingleInstance::Result::AlreadyRunning);
  EXPECT_TRUE(second.NotifyOwner());
  // Taking a notification uses it up, so the second call finds nothing.
  EXPECT_TRUE(first.TakeNotification());
  EXPECT_FALSE(first.TakeNotification());

  // A claim belongs to the folder and the name together: another name in the same folder is free.
  Kit::SingleInstance other;
  EXPECT_EQ(other.Acquire(folder, "NotifyOther"), Kit::SingleInstance::Result::Owner);

  // first is still alive here, so it is Release itself, not the destructor, that must free the
  // claim for third.
  first.Release();
  Kit::SingleInstance third;
  EXPECT_EQ(third.Acquire(folder, "NotifyGM"), Kit::SingleInstance::Result::Owner);
}

TEST(SingleInstanceTest, FolderIsPrivateAndLongPathsStillWork) {
  KitTest::TempFolder temp;
  // The two names add 141 characters with their slash, on top of the temporary folder's own path.
  const std::string folder = temp.File(std::string(70, 'a') + "/" + std::string(70, 'b'));
  Kit::SingleInstance first;
  ASSERT_EQ(first.Acquire(folder, "NotifyGM"), Kit::SingleInstance::Result::Owner);
  struct stat info {};
  ASSERT_EQ(stat(folder.c_str(), &info), 0);
  // The mask drops the file type bits and leaves the permissions: full access for the owner, none
  // for group or others.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  Kit::SingleInstance second;
  EXPECT_EQ(second.Acquire(folder, "NotifyGM"), Kit::SingleInstance::Result::AlreadyRunning);
  EXPECT_TRUE(second.NotifyOwner());
  EXPECT_TRUE(first.TakeNotification());
}

}  // namespace
