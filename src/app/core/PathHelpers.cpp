/*
 * Cuts, resolves and relates path strings that may hold '/' or '\', working on their text. The
 * cutting code is written once as templates, which the narrow and wide public functions share.
 * Resolving is done on wide strings: JoinPath widens its arguments for ResolvePath and narrows the
 * result, while ResolveFromCurrentDir passes the working folder as the base.
 */
#include "app/core/PathHelpers.h"

#include "app/core/StringHelpers.h"
#include "platform/files/Directories.h"

#include <cwctype>

namespace Kit {

namespace {

template <typename Char>
bool IsSeparator(Char c) {
  return c == Char('/') || c == Char('\\');
}

template <typename String>
size_t LastSeparator(const String& path) {
  using Char = typename String::value_type;
  // find_last_of reads this array as a C string, so the closing zero marks the end of the set.
  const Char separators[] = {Char('/'), Char('\\'), Char(0)};
  return path.find_last_of(separators);
}

template <typename String>
String FileNameOf(const String& path, bool stripExtension) {
  using Char = typename String::value_type;
  const size_t separator = LastSeparator(path);
  const size_t start = separator == String::npos ? 0 : separator + 1;
  if (stripExtension) {
    // The last dot may belong to a folder: in "a.b/c" it is at 1 but the name starts at 4, so "c"
    // comes back whole.
    const size_t dot = path.rfind(Char('.'));
    if (dot != String::npos && dot >= start) {
      return path.substr(start, dot - start);
    }
  }
  return path.substr(start);
}

template <typename String>
String DirectoryPartOf(const String& path, bool keepSeparator) {
  const size_t separator = LastSeparator(path);
  if (separator == String::npos) {
    return String();
  }
  return path.substr(0, separator + (keepSeparator ? 1 : 0));
}

template <typename String>
String WithoutTrailingSeparator(const String& path) {
  if (!path.empty() && IsSeparator(path.back())) {
    return path.substr(0, path.size() - 1);
  }
  return path;
}

bool HasDrive(const std::wstring& path) { return path.size() >= 2 && path[1] == L':'; }

// Drops work's last element, or, when that element is itself "..", adds one
// more: the base has run out and the climb must be kept.
void ClimbOneFolder(std::wstring& work, wchar_t separator) {
  // work must be non-empty and end in a separator, which ResolvePath sees to. For "a/b/" trailing
  // is 3 and start is 2, so "a/" stays; "../" grows to "../../".
  const size_t trailing = work.size() - 1;
  const size_t previous =
      trailing == 0 ? std::wstring::npos : work.find_last_of(L"\\/", trailing - 1);
  const size_t start = previous == std::wstring::npos ? 0 : previous + 1;
  if (work.substr(start, trailing - start) == L"..") {
    work += L"..";
    work += separator;
    return;
  }
  work.erase(start);
}

}  // namespace

std::wstring ResolvePath(const std::wstring& relative, const std::wstring& base) {
  if (HasDrive(relative)) {
    return relative;
  }
  const bool backslash =
      relative.find(L'\\') != std::wstring::npos || base.find(L'\\') != std::wstring::npos;
  const wchar_t separator = backslash ? L'\\' : L'/';

  std::wstring work = base;
  std::wstring prefix;
  // The drive is set aside so that no climb can remove it, and goes back in front of the result.
  if (HasDrive(work)) {
    prefix = work.substr(0, 2);
    work.erase(0, 2);
  }
  if (!work.empty() && !IsSeparator(work.back())) {
    work += separator;
  }

  std::wstring rest = relative;
  // Each pass takes one leading component off rest. With base "a" and relative "../../x", the
  // first ".." empties work and ends the loop, so the result is "../x".
  while (!work.empty()) {
    const size_t cut = rest.find_first_of(L"\\/");
    if (cut == std::wstring::npos) {
      break;
    }
    const std::wstring component = rest.substr(0, cut);
    rest.erase(0, cut + 1);
    if (component == L"..") {
      ClimbOneFolder(work, separator);
      continue;
    }
    if (component == L".") {
      continue;
    }
    // An empty component means rest began with a separator: the base keeps only its drive, so "\x"
    // against "D:\a" gives "D:\x".
    if (component.empty()) {
      work = std::wstring(1, separator);
      break;
    }
    work += component;
    work += separator;
    break;
  }

  std::wstring result = prefix + work + rest;
  const wchar_t other = backslash ? L'/' : L'\\';
  for (wchar_t& c : result) {
    if (c == other) {
      c = separator;
    }
  }
  return result;
}

std::string JoinPath(const std::string& relative, const std::string& base) {
  return WStringToString(ResolvePath(StringToWString(relative), StringToWString(base)));
}

std::wstring GetCurrentDirW() { return StringToWString(GetWorkingFolder()); }

std::wstring ResolveFromCurrentDir(const std::wstring& relative) {
  return ResolvePath(relative, GetCurrentDirW());
}

std::wstring MakeRelativePathW(const std::wstring& baseDir, const std::wstring& target) {
  size_t common = 0;
  while (common < baseDir.size() && common < target.size() &&
         std::towlower(static_cast<wint_t>(baseDir[common])) ==
             std::towlower(static_cast<wint_t>(target[common]))) {
    ++common;
  }
  if (common == 0) {
    return std::wstring();
  }

  // The match can end inside a name, so step back to a separator in target. For "D:\a\" and
  // "D:\ab\f" common is 4, back stops at 2 and result starts as "ab\f".
  size_t back = common;
  while (back > 0 && !(back < target.size() && IsSeparator(target[back]))) {
    --back;
  }
  const bool found = back < target.size() && IsSeparator(target[back]);
  const size_t after = found ? back + 1 : 0;
  std::wstring result = target.substr(after);

  // Each separator left in baseDir adds one climb, a doubled one counting once. In the example
  // above "a\" is left, which gives ".\..\ab\f".
  for (size_t i = after; i < baseDir.size(); ++i) {
    if (!IsSeparator(baseDir[i])) {
      continue;
    }
    result = L"..\\" + result;
    if (i + 1 < baseDir.size() && IsSeparator(baseDir[i + 1])) {
      ++i;
    }
  }
  return L".\\" + result;
}

std::string GetFileName(const std::string& path, bool stripExtension) {
  return FileNameOf(path, stripExtension);
}

std::wstring GetFileNameW(const std::wstring& path, bool stripExtension) {
  return FileNameOf(path, stripExtension);
}

std::string RemoveExtension(const std::string& path) {
  const size_t dot = path.rfind('.');
  // The test for 0 must come before the look at path[dot - 1], which would otherwise index before
  // the string.
  if (dot == std::string::npos || dot == 0 || path[dot - 1] == '.') {
    return path;
  }
  return path.substr(0, dot);
}

std::string GetDirectoryPart(const std::string& path, bool keepSeparator) {
  return DirectoryPartOf(path, keepSeparator);
}

std::wstring GetDirectoryPartW(const std::wstring& path, bool keepSeparator) {
  return DirectoryPartOf(path, keepSeparator);
}

std::string StripTrailingSeparator(const std::string& path) {
  return WithoutTrailingSeparator(path);
}

std::wstring StripTrailingSeparatorW(const std::wstring& path) {
  return WithoutTrailingSeparator(path);
}

}  // namespace Kit
