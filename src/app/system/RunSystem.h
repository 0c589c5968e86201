#pragma once

namespace Kit {

class System;

// The whole life of the program on the given registry: start-up in its
// fixed order, the main loop, and the shut-down; answers the exit code.
int RunSystem(System& registry, int argc, char** argv, int settingsScope);

// Thrown where the run must end at once without saving anything (a second
// copy of the game, a start-up whose data could not be read): RunSystem
// abandons the registry's services without shutting them down and answers
// the exit code.
struct AbandonedRun {
  int exitCode;
};

}  // namespace Kit
