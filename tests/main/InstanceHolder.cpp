// Holds the game's single-instance guard the way a running copy of the game
// does, so that a copy started meanwhile finds the game already running.
// Prints "holding" once it owns the guard and "notified" when a later copy
// knocks, then exits 0; exits 1 when no knock came within the seconds given
// as the first argument (30 by default), 2 when the guard can't be taken.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/system/ProcessInfo.h"
#include "platform/system/SingleInstance.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 30;
  const std::string base = Kit::GetUserDataBase();
  if (base.empty()) {
    std::fprintf(stderr, "no application-data folder\n");
    return 2;
  }
  // The game's company and product folder, and the name its main loop gives
  // the guard ("Notify" and the product folder name).
  const std::string folder = base + "/Corvane/GM";
  Kit::SingleInstance guard;
  if (guard.Acquire(folder, "NotifyGM") != Kit::SingleInstance::Result::Owner) {
    std::fprintf(stderr, "the guard in %s could not be taken\n", folder.c_str());
    return 2;
  }
  std::printf("holding\n");
  std::fflush(stdout);

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    if (guard.TakeNotification()) {
      std::printf("notified\n");
      std::fflush(stdout);
      return 0;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::fprintf(stderr, "no notification within %d s\n", seconds);
  return 1;
}
