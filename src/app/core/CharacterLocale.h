#pragma once

#include <string>

namespace Kit {

// While it lives, the runtime's character tests (iswalnum, iswspace,
// towlower) follow the named locale; the process goes back to "C"
// afterwards, which everything else expects. The plain "C" locale knows no
// letter beyond ASCII, so where the user has no locale of their own, or
// one the system lacks, "C.UTF-8" stands in for it when the system has it:
// a name typed with "é" or "ł" is then still made of letters.
class CharacterLocale {
 public:
  explicit CharacterLocale(const std::string& name);
  ~CharacterLocale();
  CharacterLocale(const CharacterLocale&) = delete;
  CharacterLocale& operator=(const CharacterLocale&) = delete;
};

}  // namespace Kit
