#pragma once

namespace Kit {

// Runs the program on the one registry; answers the exit code.
int RunSystem(int argc, char** argv, int settingsScope);

}  // namespace Kit
