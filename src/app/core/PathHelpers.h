#pragma once

#include <string>

namespace Kit {

// Resolves relative against the folder base. Only leading "." and ".."
// components are resolved; after the first ordinary component the rest is
// kept as given. A path with a drive ("D:...") comes back unchanged. The
// result uses '\' when either path holds one, else '/'.
std::wstring ResolvePath(const std::wstring& relative, const std::wstring& base);

// ResolvePath on narrow strings (widened and narrowed byte by byte).
std::string JoinPath(const std::string& relative, const std::string& base);

// The process's working folder.
std::wstring GetCurrentDirW();

std::wstring ResolveFromCurrentDir(const std::wstring& relative);

// A relative path from the folder baseDir to target, starting ".\"; empty
// when the two share no leading character.
std::wstring MakeRelativePathW(const std::wstring& baseDir, const std::wstring& target);

// The part after the last '/' or '\'; with stripExtension, without the
// extension when its dot lies in that part.
std::string GetFileName(const std::string& path, bool stripExtension);
std::wstring GetFileNameW(const std::wstring& path, bool stripExtension);

// Cuts the path before its last '.', unless that dot is the first character
// or follows another dot.
std::string RemoveExtension(const std::string& path);

// The part before the last '/' or '\' (with it when keepSeparator); empty
// when there is no separator.
std::string GetDirectoryPart(const std::string& path, bool keepSeparator);
std::wstring GetDirectoryPartW(const std::wstring& path, bool keepSeparator);

// Removes one trailing '\' or '/', no more.
std::string StripTrailingSeparator(const std::string& path);
std::wstring StripTrailingSeparatorW(const std::wstring& path);

}  // namespace Kit
