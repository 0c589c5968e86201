#include <string>

#include "app/system/RunSystem.h"
#include "app/system/WinSystem.h"
#include "main/RegisterModules.h"

// The program receives its command line as one string, the words after the
// program name joined by single blanks, as the game's entry point expects.
int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  char* args[] = {tail.data(), nullptr};
  Kit::RegisterModules();
  // The one registry, for as long as the program runs: its services are
  // gone before any static object of the program is destroyed.
  Kit::WinSystem registry;
  return Kit::RunSystem(registry, 1, args, 1);
}
