#pragma once

#include <string>

namespace Kit {

// The look-up form of a name in the archives: a leading ".\" dropped, an
// absolute path below the working folder made relative, runs of '/' and '\'
// as one '\', ".." components folded, everything else upper-cased.
std::string NormalizePakPath(const std::string& name);

}  // namespace Kit
