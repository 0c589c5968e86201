/*
 * Turns manifest font elements into records and loads the fonts they describe. Parse fills in the
 * settings; LoadForGroup later passes a record without a font to Load, which builds a SimpleFont
 * and stores it in the record under the map lock.
 */
#include "resources/FontResourceKind.h"

#include <memory>
#include <mutex>

#include "resources/ManifestAttributes.h"
#include "resources/SimpleFont.h"

namespace Kit {

void ResourceManager::FontRes::Free() { mFont.reset(); }

bool FontResourceKind::Parse(ResourceManager& manager, const XMLElement& element) {
  auto owned = std::make_unique<FontRes>();
  // Kept because ownership moves away in the next call; it is used only once that call has
  // succeeded.
  FontRes* const record = owned.get();
  if (!manager.ReadCommonAttributes(element, std::move(owned), Records())) return false;
  ReadFloatAttribute(element, "corScaleX", record->mCorScaleX);
  ReadFloatAttribute(element, "corScaleY", record->mCorScaleY);
  ReadBoolAttribute(element, "upper", record->mUpper);
  ReadBoolAttribute(element, "filtering", record->mFiltering);
  ReadBoolAttribute(element, "correctCharWidths", record->mCorrectCharWidths);
  return true;
}

bool FontResourceKind::LoadForGroup(ResourceManager& manager, BaseRes& record) {
  auto& font = static_cast<FontRes&>(record);
  {
    const std::lock_guard<std::recursive_mutex> lock(manager.MapLock());
    // The lock covers just this check, so reading the file doesn't hold up lookups.
    if (font.mFont) return false;
  }
  Load(manager, font);
  // True means that a load was tried; Load reports a failure through the manager.
  return true;
}

bool FontResourceKind::Load(ResourceManager& manager, FontRes& record) {
  // Finished outside the record, so other threads never find a half-loaded font there.
  auto font = std::make_shared<SimpleFont>();
  font->SetCorrectionScale(record.mCorScaleX, record.mCorScaleY);
  font->SetUpper(record.mUpper);
  font->SetFiltering(record.mFiltering);
  font->SetCorrectCharWidths(record.mCorrectCharWidths);
  font->SetFontName(record.mId);
  if (!font->Load(record.mId, record.mPath)) {
    manager.RecordLoadFailure("Failed to load font: " + record.mPath);
    return false;
  }
  font->SetFontPath(record.mPath);
  // The loader thread stores fonts that the main thread looks up.
  const std::lock_guard<std::recursive_mutex> lock(manager.MapLock());
  record.mFont = std::move(font);
  return true;
}

}  // namespace Kit
