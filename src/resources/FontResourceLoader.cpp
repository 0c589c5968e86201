/*
 * Builds a SimpleFont from a record's settings, reads its file and stores it in the record; on
 * failure the error is recorded and the record keeps what it had.
 */
#include "resources/ResourceManager.h"

#include "resources/SimpleFont.h"

#include <mutex>

namespace Kit {

bool ResourceManager::LoadFontResource(FontRes* record) {
  // Local until loaded, so the lock is needed only for the final store.
  auto font = std::make_shared<SimpleFont>();
  font->SetCorrectionScale(record->mCorScaleX, record->mCorScaleY);
  font->SetUpper(record->mUpper);
  font->SetFiltering(record->mFiltering);
  font->SetCorrectCharWidths(record->mCorrectCharWidths);
  font->SetFontName(record->mId);
  if (!font->Load(record->mId, record->mPath)) {
    RecordLoadFailure("Failed to load font: " + record->mPath);
    return false;
  }
  font->SetFontPath(record->mPath);
  // The loader thread stores fonts that the main thread looks up.
  const std::lock_guard<std::recursive_mutex> lock(mMapLock);
  record->mFont = std::move(font);
  return true;
}

}  // namespace Kit
