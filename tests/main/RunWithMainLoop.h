#pragma once

// The game's start-up as its entry point runs it, with a main loop of the
// test's own in place of the game's: the test programs beside the game use
// it to put their screens on the stack once the loop is initialised.
#include <memory>
#include <string>

#include "app/core/System.h"
#include "app/system/RunSystem.h"
#include "app/system/WinSystem.h"

namespace KitTest {

template <class MainLoop>
class SystemWithMainLoop : public Kit::WinSystem {
 public:
  void Init() override {
    Kit::WinSystem::Init();
    SetMainLoop(std::make_shared<MainLoop>());
  }
};

// The command line as the game's entry point passes it: the words after the
// program name joined by single blanks.
template <class MainLoop>
int RunWithMainLoop(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  char* args[] = {tail.data(), nullptr};
  SystemWithMainLoop<MainLoop> system;
  return Kit::RunSystem(system, 1, args, 1);
}

}  // namespace KitTest
