#pragma once

#include <string>

namespace Kit {

// The one process-wide table that receives the parts of a dotted clip path.
// Its parts stay valid only until the next split starts, so a lookup by
// path must never run inside another.
constexpr int kMaxClipPathParts = 100;

// Splits path at every "." into the table and points parts at it. A trailing
// "." adds no part; a leading "." or two in a row make an empty part. Answers
// the number of parts, or -1 for a path of more than kMaxClipPathParts parts,
// which is refused whole rather than cut short.
int SplitClipPath(const std::string& path, const char* const*& parts);

}  // namespace Kit
