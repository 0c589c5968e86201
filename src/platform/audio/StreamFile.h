#pragma once

namespace Kit {

// The file a music decoder reads from. The layer above implements it over
// the game's own file layer, so music comes from a pak archive or the disk
// alike. Reference counted: the decoder keeps the file for as long as the
// stream plays, after the opener has given its own reference back.
class StreamFile {
 public:
  enum SeekMode { kSeekBegin = 0, kSeekCurrent = 1, kSeekEnd = 2 };

  virtual void AddRef() = 0;
  // The last release destroys the file.
  virtual void Release() = 0;
  // The bytes read, 0 at the end.
  virtual int Read(void* buffer, int size) = 0;
  // From the end, `position` is zero or negative, as with fseek.
  virtual bool Seek(int position, SeekMode mode) = 0;
  virtual int Tell() = 0;

 protected:
  virtual ~StreamFile() = default;
};

// One held reference to a stream file.
class StreamFileRef {
 public:
  StreamFileRef() = default;
  explicit StreamFileRef(StreamFile* file) : mFile(file) {
    if (mFile) mFile->AddRef();
  }
  StreamFileRef(const StreamFileRef& other) : StreamFileRef(other.mFile) {}
  StreamFileRef& operator=(StreamFileRef other) {
    StreamFile* const held = mFile;
    mFile = other.mFile;
    other.mFile = held;
    return *this;
  }
  ~StreamFileRef() {
    if (mFile) mFile->Release();
  }

  StreamFile* Get() const { return mFile; }
  StreamFile* operator->() const { return mFile; }
  explicit operator bool() const { return mFile != nullptr; }

 private:
  StreamFile* mFile = nullptr;
};

}  // namespace Kit
