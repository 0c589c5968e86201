#include "platform/system/OpenLink.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace Kit {
namespace {

bool StartsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

bool IsOpenableLink(const std::string& link) {
  const std::size_t schemeLength = StartsWith(link, "https://")  ? 8
                                   : StartsWith(link, "http://") ? 7
                                                                 : 0;
  if (schemeLength == 0 || link.size() == schemeLength) return false;
  for (const char c : link) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  return true;
}

bool OpenLinkInBrowser(const std::string& link) {
  if (!IsOpenableLink(link)) return false;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(link.c_str()), nullptr};
  // In a session of its own, so a browser that xdg-open runs in the
  // foreground neither holds the game up nor shares its terminal signals.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return false;
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID);
  pid_t child = 0;
  const int started = posix_spawnp(&child, "xdg-open", nullptr, &attributes, argv, environ);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return false;
  // The game never waits for it; a thread of its own reaps it when it ends,
  // so it leaves no zombie.
  std::thread([child] {
    int status = 0;
    waitpid(child, &status, 0);
  }).detach();
  return true;
}

}  // namespace Kit
