/*
 * Switches LC_CTYPE for the whole process between construction and destruction.
 */
#include "app/core/CharacterLocale.h"

#include <clocale>
#include <cstring>

namespace Kit {

namespace {

bool KnowsOnlyAscii(const char* set) {
  // Null means setlocale refused the name and left the locale unchanged.
  return set == nullptr || std::strcmp(set, "C") == 0 || std::strcmp(set, "POSIX") == 0;
}

}  // namespace

CharacterLocale::CharacterLocale(const std::string& name) {
  if (KnowsOnlyAscii(std::setlocale(LC_CTYPE, name.c_str()))) std::setlocale(LC_CTYPE, "C.UTF-8");
}

CharacterLocale::~CharacterLocale() { std::setlocale(LC_CTYPE, "C"); }

}  // namespace Kit
