#pragma once

#include "app/core/PakInterfaceBase.h"

#include <streambuf>
#include <string>
#include <vector>

namespace Kit {

// A read-only stream buffer over one whole file of the file layer, for
// readers that want a standard stream (the serialisation archives).
class ipakstream : public std::streambuf {
 public:
  // With a handle, reads the whole file; the handle stays the caller's.
  explicit ipakstream(PakFileHandle* handle = nullptr);

  // Reads the whole file; true when it could be opened (an empty file gives
  // an empty stream).
  bool open(const std::wstring& name);

 private:
  bool Load(PakFileHandle* handle);

  std::vector<char> mBuffer;
};

}  // namespace Kit
