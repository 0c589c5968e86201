/*
 * Points both the environment and the game's setting at one temporary folder, then puts them back.
 */
#include "support/TempAppData.h"

#include "app/core/AppDataFolder.h"

#include <cstdlib>

namespace KitTest {

namespace {

std::wstring Widen(const std::string& text) {
  std::wstring wide;
  // Going through unsigned char keeps bytes from 0x80 up from being sign-extended.
  for (const char c : text) wide.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
  return wide;
}

}  // namespace

TempAppData::TempAppData() : mPreviousAppDataFolder(Kit::GetAppDataFolder()) {
  if (const char* previous = std::getenv("XDG_DATA_HOME")) mPreviousDataHome = previous;
  ::setenv("XDG_DATA_HOME", Path().c_str(), 1);
  Kit::SetAppDataFolder(Widen(Path()) + L"/");
}

TempAppData::~TempAppData() {
  Kit::SetAppDataFolder(mPreviousAppDataFolder);
  // An unset variable is unset again, not left empty.
  if (mPreviousDataHome)
    ::setenv("XDG_DATA_HOME", mPreviousDataHome->c_str(), 1);
  else
    ::unsetenv("XDG_DATA_HOME");
}

}  // namespace KitTest
