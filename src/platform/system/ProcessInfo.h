#pragma once

#include <cstdint>
#include <string>

namespace Kit {

// Full path of the running executable (from /proc/self/exe); empty when it
// can't be read.
std::string GetExecutablePath();

// The process's command line as one text (from /proc/self/cmdline): the
// program path in double quotes, then each argument after a blank, quoted
// when it is empty or holds a blank or tab. Empty when it can't be read.
std::string GetProcessCommandLine();

// The base folder of the user's application data: $XDG_DATA_HOME when set
// and absolute, else $HOME/.local/share. Empty when neither is known; never
// the file-system root.
std::string GetUserDataBase();

// The variable's value; false (and value cleared) when it isn't set.
bool ReadEnvironmentVariable(const std::string& name, std::string& value);

std::uint32_t GetProcessIdValue();

// The name of the user's default locale (as setlocale reports it for ""),
// leaving the C locale in effect afterwards.
std::string QueryUserLocaleName();

bool ChangeWorkingFolder(const std::string& path);

}  // namespace Kit
