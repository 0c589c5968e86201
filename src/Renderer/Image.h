#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Renderer/AnimInfo.h"
#include "Renderer/ImageResourceInfo.h"
#include "Renderer/Material.h"

namespace Kit {

class ImageTexture;
class Renderer;

// A picture the program draws: made empty by the renderer and filled by the
// resource loader or by code that builds images at run time. It may be a
// region of a shared atlas texture, stored upright or rotated by 90 degrees
// clockwise: image pixel (x, y) of a w by h image then lies at atlas pixel
// (atlasX + h - 1 - y, atlasY + x).
class Image : public Material {
 public:
  Image() { mKind = kImage; }

  void Reset() override;
  // The resource's stated size when there is one, else the pixel size
  // (scaled down for small-screen images, which then keep it as stated).
  float GetWidth() override;
  float GetHeight() override;
  int GetWidthInt() override { return static_cast<int>(GetWidth() + 0.5f); }
  int GetHeightInt() override { return static_cast<int>(GetHeight() + 0.5f); }

  virtual std::shared_ptr<ImageTexture> CreateTexture(int, int) { return {}; }
  virtual std::shared_ptr<ImageTexture> GetTexture() { return {}; }
  virtual bool SetTexture(std::shared_ptr<ImageTexture>) { return false; }
  virtual bool IsLoaded() { return true; }
  virtual bool LoadFromFiles(const std::string& colorPath, const std::string& alphaPath) = 0;
  // Makes the image an empty render target; the third argument is ignored.
  virtual bool Create(int w, int h, int unused) = 0;
  virtual bool CreateFromPixels(int w, int h, const std::uint32_t* pixels) = 0;
  virtual int GetTextureFormat();
  virtual void SetSource(const std::string& path, const std::string& id);
  virtual int EchoArgument(int value) = 0;
  virtual bool IsDrawDisabled() { return mDrawDisabled; }
  virtual bool ReadPixels(int, int, int, int, std::uint32_t*) { return false; }
  virtual bool HoldsTexture() { return false; }
  virtual void UpdateTexCoords();
  virtual void SetDrawDisabled(bool disabled) { mDrawDisabled = disabled; }
  virtual void SetLoaded(bool loaded) { mLoaded = loaded; }

  void SetAtlasRegion(int x, int y, bool rotated, int w, int h);
  void ClearAtlasRegion();
  // Reads the image's pixels upright into pixels; fails when byteCount is
  // smaller than width x height x 4.
  bool GetBits(std::uint32_t* pixels, int byteCount);
  // With a texture: the image's size and true; else 0, 0 and false.
  bool GetTextureSize(int& w, int& h);

  // The resource description, set by the image-resource loader; null for
  // images made at run time. Not owned.
  void SetResource(ImageResourceInfo* resource) { mResource = resource; }
  ImageResourceInfo* GetResource() const { return mResource; }
  float GetCelWidth();
  float GetCelHeight();
  const AnimInfo* GetAnimInfo() const { return mResource ? &mResource->mAnimInfo : nullptr; }
  int GetCelForTime(int time) const {
    return mResource ? mResource->mAnimInfo.GetCelForTime(time) : 0;
  }
  int GetHotSpotX() const { return mResource ? mResource->mHotSpotX : 0; }
  int GetHotSpotY() const { return mResource ? mResource->mHotSpotY : 0; }

  bool IsInAtlas() const { return mInAtlas; }
  bool IsRotated() const { return mRotated; }
  int GetAtlasX() const { return mAtlasX; }
  int GetAtlasY() const { return mAtlasY; }
  void SetReadBackRowOffset(int rows) { mReadBackRowOffset = rows; }

 protected:
  // The texture size that holds a w x h picture: the picture's own size
  // where the renderer takes any size, else the next powers of two.
  static void TextureSizeFor(Renderer& renderer, int w, int h, int& tw, int& th);
  // A render target's texture size, capped at the renderer's largest, and
  // the share of it the picture covers (1 where the cap cut it).
  static void RenderTargetSize(int max, int w, int h, int& tw, int& th, float& u, float& v);
  // A checkerboard of two colours: an image whose file failed stays usable
  // and shows that it did not load.
  static void MakePlaceholder(std::vector<std::uint32_t>& pixels, int& w, int& h);
  // After the pixels are in the texture: an image made at run time, one
  // stage, loaded, with texture coordinates for its size.
  void FinishFromPixels(int w, int h);

  ImageResourceInfo* mResource = nullptr;
  int mAtlasX = 0;
  int mAtlasY = 0;
  bool mRotated = false;
  bool mInAtlas = false;
  bool mLoaded = false;
  bool mDrawDisabled = false;
  // First texture row GetBits reads outside an atlas; a bottom-up render
  // target sets it to texture height minus image height.
  int mReadBackRowOffset = 0;
};

}  // namespace Kit
