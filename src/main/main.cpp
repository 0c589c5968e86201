#include <string>

#include "app/system/RunSystem.h"
#include "hiddenobject/RegisterHiddenObjects.h"
#include "screens/RegisterScreens.h"

// The program receives its command line as one string, the words after the
// program name joined by single blanks, as the game's entry point expects.
int main(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  char* args[] = {tail.data(), nullptr};
  RegisterScreens();
  Kit::RegisterHiddenObjects();
  return Kit::RunSystem(1, args, 1);
}
