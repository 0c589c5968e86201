#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

namespace Kit {

struct PakEntry;

// One open file of the file layer: an entry of a mounted archive, or a file
// on disk (mEntry null). Made by p_fopen, freed by p_fclose.
struct PakFileHandle {
  PakEntry* mEntry = nullptr;
  int mPosition = 0;
  std::FILE* mDiskFile = nullptr;
};

// The file layer's interface; PakInterface is its only implementation.
class PakInterfaceBase {
 public:
  virtual PakFileHandle* OpenWide(const std::wstring& name, const std::wstring& mode);
  virtual PakFileHandle* Open(const std::string& name, const std::string& mode) = 0;
  virtual int Close(PakFileHandle* handle) = 0;
  virtual int Seek(PakFileHandle* handle, long offset, int origin) = 0;
  virtual long Tell(PakFileHandle* handle) = 0;
  virtual std::size_t Read(void* buffer, std::size_t size, std::size_t count,
                           PakFileHandle* handle) = 0;
  virtual int GetChar(PakFileHandle* handle) = 0;
  virtual int UngetChar(int c, PakFileHandle* handle) = 0;
  virtual wchar_t* GetLineWide(wchar_t* buffer, int size, PakFileHandle* handle);
  virtual char* GetLine(char* buffer, int size, PakFileHandle* handle) = 0;
  virtual int IsEof(PakFileHandle* handle) = 0;
  virtual bool Exists(const std::string& name) = 0;
  // The whole file into bytes, archives first, then the disk; false when it
  // can't be opened. One longer than any file the game reads may be
  // (InputLimits) reads as empty.
  virtual bool ReadWhole(const std::string& name, std::vector<char>& bytes);

 protected:
  ~PakInterfaceBase() = default;
};

// The file layer in use; every p_ function dispatches through it. When it is
// null they act on plain disk files.
extern PakInterfaceBase* gPakFileSystem;

PakFileHandle* p_fopen(const char* name, const char* mode);
PakFileHandle* p_fopen(const wchar_t* name, const wchar_t* mode);
int p_fclose(PakFileHandle* handle);
int p_fseek(PakFileHandle* handle, long offset, int origin);
long p_ftell(PakFileHandle* handle);
std::size_t p_fread(void* buffer, std::size_t size, std::size_t count, PakFileHandle* handle);
int p_feof(PakFileHandle* handle);
bool p_fexists(const char* name);
bool p_freadall(const char* name, std::vector<char>& bytes);

}  // namespace Kit
