#pragma once
// Programs a benchmark starts beside itself: the game, or an X server of
// its own (Xvfb), found on PATH, started with an environment of their own
// and stopped again.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace KitBench {

inline std::string FindInPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "");
  for (std::string dir; std::getline(dirs, dir, ':');) {
    const std::string candidate = dir + "/" + program;
    if (!dir.empty() && access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// Starts argv[0] with the environment given (name=value entries added to
// this process's), standard output and error into the file log (or closed
// when empty), in the folder dir; returns its pid, or -1.
inline pid_t Spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& log, const std::string& dir, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
  const int out = log.empty() ? open("/dev/null", O_WRONLY)
                              : open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (out >= 0) {
    dup2(out, 1);
    dup2(out, 2);
  }
  if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(127);
  for (int fd = 3; fd < 1024; ++fd)
    if (fd != keepFd) close(fd);
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execv(args[0], args.data());
  _exit(127);
}

inline void Stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    if (waitpid(pid, nullptr, WNOHANG) == pid) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

inline bool Running(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == 0; }

// An X server of its own on a display it picks; the display's name, or
// empty.
inline std::string StartXvfb(const std::string& xvfb, pid_t& pid) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid = Spawn({xvfb, "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp"},
              {}, "", "", fds[1]);
  close(fds[1]);
  std::string number;
  char c;
  while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
  close(fds[0]);
  return number.empty() ? std::string() : ":" + number;
}

}  // namespace KitBench
