#include "platform/system/OpenLink.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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
  pid_t child = 0;
  if (posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the link over and ends quickly; reaping it keeps no zombie.
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace Kit
