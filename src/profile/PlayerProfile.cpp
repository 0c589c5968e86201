/*
 * Keeps a player's variables as wide text in one map and moves the whole record to and from an XML
 * archive. The accessors parse or format on each call, so a malformed number shows up when it is
 * read, not when it is stored. The settings also exist as plain fields, which the map catches up
 * with on saving and overrules on loading. Both directions end by handing the current trophies and
 * this profile to the stats collector, which therefore has to exist before either runs.
 */
#include "profile/PlayerProfile.h"

#include "profile/ProfileManager.h"
#include "profile/ProfileValueText.h"

#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/map.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/shared_ptr.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/utility.hpp>
#include <boost/serialization/vector.hpp>

#include <charconv>

namespace Kit {

namespace {

using boost::serialization::make_nvp;

// Floats in the record's own elements carry at most 8 significant digits,
// as profile files always have.
std::wstring FormatRecordFloat(float value) {
  // Eight digits need at most 14 characters, as in -1.1754944e-38, so the conversion always fits
  // and its error code needs no check.
  char buffer[32];
  const std::to_chars_result result =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 8);
  // Trailing zeros are dropped: 0.1f gives 0.1, while a third gives 0.33333334.
  return WidenProfileText(std::string(buffer, result.ptr));
}

// The number goes out as a text element, which keeps the archive's own float formatting out of the
// file; LoadFloat has to read it back as text too.
void SaveFloat(boost::archive::xml_woarchive& archive, const char* name, float value) {
  const std::wstring text = FormatRecordFloat(value);
  archive << make_nvp(name, text);
}

float LoadFloat(boost::archive::xml_wiarchive& archive, const char* name) {
  std::wstring text;
  archive >> make_nvp(name, text);
  const std::optional<float> value = ParseProfileFloat(text);
  // Throwing here abandons the whole load, and the error carries the element's name and its text.
  if (!value) throw BadProfileValue(name, text);
  return *value;
}

}  // namespace

// RefreshStatsCollector uses the collector without a null check and relies on this call.
PlayerProfile::PlayerProfile() { EnsureStatsCollector(); }

// Calling this again keeps the existing collector, so pointers already handed out stay current.
void PlayerProfile::EnsureStatsCollector() {
  if (!mStatsCollector) mStatsCollector = std::make_shared<GameStatsCollector>();
}

bool PlayerProfile::HasVar(const std::string& key) const { return m_Vars.count(key) != 0; }

void PlayerProfile::SetVar(const std::string& key, const std::string& value) {
  m_Vars[key] = WidenProfileText(value);
}

std::string PlayerProfile::GetVar(const std::string& key, const std::string& defaultValue) const {
  const auto found = m_Vars.find(key);
  return found == m_Vars.end() ? defaultValue : NarrowProfileText(found->second);
}

// The output is assigned in both cases; only the result tells a stored value from a default that
// happens to equal it.
bool PlayerProfile::TryGetVar(const std::string& key, std::string& value,
                              const std::string& defaultValue) const {
  const auto found = m_Vars.find(key);
  value = found == m_Vars.end() ? defaultValue : NarrowProfileText(found->second);
  return found != m_Vars.end();
}

void PlayerProfile::SetVarW(const std::string& key, const std::wstring& value) {
  m_Vars[key] = value;
}

std::wstring PlayerProfile::GetVarW(const std::string& key,
                                    const std::wstring& defaultValue) const {
  const auto found = m_Vars.find(key);
  return found == m_Vars.end() ? defaultValue : found->second;
}

bool PlayerProfile::TryGetVarW(const std::string& key, std::wstring& value,
                               const std::wstring& defaultValue) const {
  const auto found = m_Vars.find(key);
  value = found == m_Vars.end() ? defaultValue : found->second;
  return found != m_Vars.end();
}

void PlayerProfile::SetVarInt(const std::string& key, int value) {
  m_Vars[key] = FormatProfileInt(value);
}

int PlayerProfile::GetVarInt(const std::string& key, int defaultValue) const {
  const auto found = m_Vars.find(key);
  if (found == m_Vars.end()) return defaultValue;
  const std::optional<int> value = ParseProfileInt(found->second);
  // Only a missing key yields the default; text that does not parse is reported instead of being
  // hidden behind it.
  if (!value) throw BadProfileValue(key, found->second);
  return *value;
}

// Unlike GetVarInt, this treats unparsable text like a missing key: the caller gets the default
// and false, even though HasVar is true for that key.
bool PlayerProfile::TryGetVarInt(const std::string& key, int& value, int defaultValue) const {
  const auto found = m_Vars.find(key);
  const std::optional<int> parsed =
      found == m_Vars.end() ? std::nullopt : ParseProfileInt(found->second);
  value = parsed.value_or(defaultValue);
  return parsed.has_value();
}

void PlayerProfile::SetVarBool(const std::string& key, bool value) {
  m_Vars[key] = FormatProfileBool(value);
}

bool PlayerProfile::GetVarBool(const std::string& key, bool defaultValue) const {
  const auto found = m_Vars.find(key);
  if (found == m_Vars.end()) return defaultValue;
  const std::optional<bool> value = ParseProfileBool(found->second);
  if (!value) throw BadProfileValue(key, found->second);
  return *value;
}

bool PlayerProfile::TryGetVarBool(const std::string& key, bool& value, bool defaultValue) const {
  const auto found = m_Vars.find(key);
  const std::optional<bool> parsed =
      found == m_Vars.end() ? std::nullopt : ParseProfileBool(found->second);
  value = parsed.value_or(defaultValue);
  return parsed.has_value();
}

void PlayerProfile::SetVarFloat(const std::string& key, float value) {
  m_Vars[key] = FormatProfileFloat(value);
}

float PlayerProfile::GetVarFloat(const std::string& key, float defaultValue) const {
  const auto found = m_Vars.find(key);
  if (found == m_Vars.end()) return defaultValue;
  const std::optional<float> value = ParseProfileFloat(found->second);
  if (!value) throw BadProfileValue(key, found->second);
  return *value;
}

void PlayerProfile::OnLocationChanged(const char*) {
  // Only registered location names are stored, and this game registers
  // none, so the location read from the file stays.
}

void PlayerProfile::SaveRecord(boost::archive::xml_woarchive& archive, const ProfileManager& keys) {
  // The setters change only the fields, so these four writes have to come before WideVars copies
  // the map below. Otherwise the file would carry the old settings under the scoped keys, and the
  // next load would bring those back.
  SetVarBool(keys.MakeScopedKey("mbFullscreen"), mbFullscreen);
  SetVarBool(keys.MakeScopedKey("m_customCursor"), m_customCursor);
  SetVarFloat(keys.MakeScopedKey("mfSoundVolume"), mfSoundVolume);
  SetVarFloat(keys.MakeScopedKey("mfMusicVolume"), mfMusicVolume);

  // Elements are read back in sequence, so their order and names here must match LoadRecord.
  SaveFloat(archive, "mfActiveTime", mfActiveTime);
  archive << make_nvp("miPoints", miPoints);
  archive << make_nvp("msCurLocation", msCurLocation);
  archive << make_nvp("m_Name", m_Name);
  archive << make_nvp("mbFullscreen", mbFullscreen);
  SaveFloat(archive, "mfSoundVolume", mfSoundVolume);
  SaveFloat(archive, "mfMusicVolume", mfMusicVolume);
  archive << make_nvp("m_customCursor", m_customCursor);
  archive << make_nvp("mTrophies", mTrophies);
  archive << make_nvp("m_completedGames", m_completedGames);
  const WideVarMap vars = WideVars();
  archive << make_nvp("m_Vars", vars);
  RefreshStatsCollector();
}

// Fields are filled as the elements arrive, so an exception leaves the profile partly overwritten;
// a bad mirrored value is noticed only after the key store has been replaced.
void PlayerProfile::LoadRecord(boost::archive::xml_wiarchive& archive, const ProfileManager& keys) {
  mfActiveTime = LoadFloat(archive, "mfActiveTime");
  archive >> make_nvp("miPoints", miPoints);
  archive >> make_nvp("msCurLocation", msCurLocation);
  archive >> make_nvp("m_Name", m_Name);
  archive >> make_nvp("mbFullscreen", mbFullscreen);
  mfSoundVolume = LoadFloat(archive, "mfSoundVolume");
  mfMusicVolume = LoadFloat(archive, "mfMusicVolume");
  archive >> make_nvp("m_customCursor", m_customCursor);
  archive >> make_nvp("mTrophies", mTrophies);
  archive >> make_nvp("m_completedGames", m_completedGames);
  WideVarMap vars;
  archive >> make_nvp("m_Vars", vars);
  // This has to precede the lookups below, which would otherwise find the settings of the previous
  // contents.
  SetWideVars(vars);

  // The key store is where the settings really live; the elements above are
  // overwritten by it. A mirrored value that does not parse fails the load.
  mbFullscreen = GetVarBool(keys.MakeScopedKey("mbFullscreen"), true);
  m_customCursor = GetVarBool(keys.MakeScopedKey("m_customCursor"), true);
  // The fallback is fixed, not the element just read: a file with a volume element of 0.3 but no
  // scoped key loads as 1.
  mfSoundVolume = GetVarFloat(keys.MakeScopedKey("mfSoundVolume"), 1.0f);
  mfMusicVolume = GetVarFloat(keys.MakeScopedKey("mfMusicVolume"), 1.0f);
  RefreshStatsCollector();
}

// Keys are stored as wide text byte for byte, the way values set from
// narrow text are, so both keep every byte (a zero byte too).
PlayerProfile::WideVarMap PlayerProfile::WideVars() const {
  WideVarMap vars;
  for (const auto& [key, value] : m_Vars) vars.emplace(WidenProfileText(key), value);
  return vars;
}

void PlayerProfile::SetWideVars(const WideVarMap& vars) {
  // Without the clear, keys absent from the file would survive from the earlier contents.
  m_Vars.clear();
  for (const auto& [key, value] : vars) m_Vars[NarrowProfileText(key)] = value;
}

// Clearing first matters because AddTrophy appends: with three trophies, a second save would
// otherwise leave six entries and notify each trophy twice per stat. After a load it also releases
// the collector's hold on the replaced trophies.
void PlayerProfile::RefreshStatsCollector() {
  mStatsCollector->ClearTrophies();
  for (const std::shared_ptr<Trophy>& trophy : mTrophies) mStatsCollector->AddTrophy(trophy);
  // The collector keeps a plain pointer, so profile and collector do not own each other in a
  // cycle.
  mStatsCollector->SetProfile(this);
}

}  // namespace Kit
