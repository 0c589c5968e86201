#pragma once

#include <string>

namespace Kit {

// The backend's texture object holding an image's pixels. Its version tells
// the owner whether the content is valid (0: nothing valid).
class ImageTexture {
 public:
  ImageTexture() = default;
  ImageTexture(const ImageTexture&) = delete;
  ImageTexture& operator=(const ImageTexture&) = delete;
  virtual ~ImageTexture() = default;

  virtual int GetWidth() { return mWidth; }
  virtual int GetHeight() { return mHeight; }
  virtual int GetDataSize() { return mDataSize; }
  // A device texture exists and no pixels wait for upload.
  virtual bool IsOnDevice() = 0;
  // Moves pending pixels to the device, under the renderer lock.
  virtual void Upload() = 0;
  // Reloads the content after a device loss: DDS first, then an image file.
  virtual bool Restore(const std::string& path, int w, int h);
  virtual bool DumpToFile(const std::string&) { return false; }
  virtual void SetRequiredVersion(int version) { mRequiredVersion = version; }
  virtual int GetRequiredVersion() { return mRequiredVersion; }
  virtual int GetVersion() { return mVersion; }
  virtual int IncrementVersion() { return ++mVersion; }
  virtual void SetVersion(int version) { mVersion = version; }
  virtual int GetFormat() { return mFormat; }
  virtual bool CreateEmpty(int w, int h) { return Create(w, h); }
  // Zero-filled pixels of w by h.
  virtual bool Create(int w, int h) = 0;
  virtual bool LoadDDS(const std::string& pathWithoutExtension, int w, int h) = 0;
  virtual bool LoadFromImageFile(const std::string& path, int w, int h) = 0;

  void SetSize(int w, int h) {
    mWidth = w;
    mHeight = h;
  }
  void SetDataSize(int bytes) { mDataSize = bytes; }
  void SetFormat(int format) { mFormat = format; }

 protected:
  int mRequiredVersion = 0;
  int mVersion = 0;
  int mWidth = 1;
  int mHeight = 1;
  int mDataSize = 0;
  int mFormat = 0;
};

}  // namespace Kit
