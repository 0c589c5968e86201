#pragma once

#include <memory>
#include <string>

#include "Renderer/NullImage.h"
#include "resources/Font.h"
#include "resources/ResourceManager.h"

namespace KitTest {

// A font of fixed metrics that loads without a file: every character is
// charWidth wide, lines are lineSpacing apart.
class FixedMetricsFont : public Kit::Font {
 public:
  FixedMetricsFont(float charWidth, float lineSpacing)
      : mCharWidth(charWidth), mLineSpacing(lineSpacing) {}
  bool Load(const std::string& id, const std::string&) override {
    SetFontName(id);
    return true;
  }
  float GetLineSpacing() override { return mLineSpacing; }
  float StringWidth(const std::wstring& text) override {
    return mCharWidth * static_cast<float>(text.size());
  }
  float CharWidth(wchar_t) override { return mCharWidth; }

 private:
  float mCharWidth;
  float mLineSpacing;
};

// A resource manager whose records a test puts in directly, already loaded,
// instead of reading a manifest and files.
class SeededResourceManager : public Kit::ResourceManager {
 public:
  // An image of the stated size under id.
  Kit::Image* AddImage(const std::string& id, float width, float height) {
    auto owned = std::make_unique<ImageRes>();
    ImageRes* const record = owned.get();
    record->mId = id;
    record->mPath = id;
    record->mWidth = width;
    record->mHeight = height;
    record->mImage = std::make_shared<Kit::NullImage>();
    record->mImage->SetResource(record);
    RecordsOf(KindImage)[id] = std::move(owned);
    return record->mImage.get();
  }
  // A sound record under id that holds the sound id soundId.
  void AddSound(const std::string& id, int soundId) {
    auto record = std::make_unique<SoundRes>();
    record->mId = id;
    record->mPath = id;
    record->mSoundId = soundId;
    RecordsOf(KindSound)[id] = std::move(record);
  }
  // A font record under id; a null font is a declared font not loaded.
  void AddFont(const std::string& id, std::shared_ptr<Kit::Font> font) {
    auto record = std::make_unique<FontRes>();
    record->mId = id;
    record->mPath = id;
    if (font) font->SetFontName(id);
    record->mFont = std::move(font);
    RecordsOf(KindFont)[id] = std::move(record);
  }
  // A particle record whose prototype is the given system.
  void AddParticle(const std::string& id, std::shared_ptr<Kit::IParticleSystem> prototype) {
    auto record = std::make_unique<ParticleRes>();
    record->mId = id;
    record->mPath = id;
    record->mTemplate = std::move(prototype);
    RecordsOf(KindParticle)[id] = std::move(record);
  }
  // A music record: the id and the file path the music interface opens.
  void AddMusic(const std::string& id, const std::string& path) {
    auto record = std::make_unique<BaseRes>();
    record->mKind = KindMusic;
    record->mId = id;
    record->mPath = path;
    RecordsOf(KindMusic)[id] = std::move(record);
  }
};

}  // namespace KitTest
