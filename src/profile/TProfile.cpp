/*
 * Gives typed access to the current player profile's key store and keeps a profile's playing time
 * there. A getter fetches the text through StoredText and parses it; a setter formats the value
 * and hands it to Store. Both add the "1." prefix and look up the current player profile on every
 * call, so switching that profile redirects all accessors at once. StartPlayTime and EndPlayTime
 * work as a pair around a session. Nothing here saves the profile to its file; TProfileManager
 * asks for that after the values are set.
 */
#include "profile/TProfile.h"

#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileValueText.h"
#include "profile/TGameProfile.h"

#include <charconv>
#include <limits>
#include <ctime>
#include <optional>

namespace {

// Gives nothing both when no player profile is current and when the key is absent, so the getters
// need a single test before they use their default.
std::optional<std::wstring> StoredText(const std::string& key) {
  const std::shared_ptr<Kit::PlayerProfile> profile = Kit::GetCurrentPlayerProfile();
  if (!profile) return std::nullopt;
  std::wstring value;
  if (!profile->TryGetVarW(TProfile::MakeKey(key), value, L"")) return std::nullopt;
  return value;
}

void Store(const std::string& key, const std::wstring& value) {
  const std::shared_ptr<Kit::PlayerProfile> profile = Kit::GetCurrentPlayerProfile();
  if (profile) profile->SetVarW(TProfile::MakeKey(key), value);
}

std::optional<std::int64_t> ParseInt64(const std::wstring& text) {
  std::string ascii;
  for (const wchar_t c : text) {
    if (c < 0 || c > 0x7F) return std::nullopt;
    ascii.push_back(static_cast<char>(c));
  }
  std::int64_t value = 0;
  const char* const last = ascii.data() + ascii.size();
  // from_chars takes no leading space or plus sign, and a value beyond 64 bits sets the error, so
  // such text counts as unreadable.
  const auto [end, error] = std::from_chars(ascii.data(), last, value);
  if (ascii.empty() || error != std::errc() || end != last) return std::nullopt;
  return value;
}

}  // namespace

void TProfile::Init(const std::weak_ptr<TProfile>& self, const std::weak_ptr<IProfileOwner>& owner,
                    const std::wstring& name) {
  mSelf = self;
  mOwner = owner;
  mName = name;
  mPlayStart = 0;
}

// The start is kept in memory only, so a session that never reaches EndPlayTime adds nothing to
// the stored time.
void TProfile::StartPlayTime() { mPlayStart = Now(); }

// Must run while this profile's player profile is still current, and once for each StartPlayTime:
// mPlayStart is not moved, so a second call would add the same seconds again.
void TProfile::EndPlayTime() {
  // The stored time comes from the profile file and may be anything: the
  // sum is held at the ends of the range instead of overflowing.
  const std::int64_t stored = GetInt64("PlayingTime", 0);
  const std::int64_t session = Now() - mPlayStart;
  std::int64_t total = 0;
  // The sign of the session tells which end was passed. A stored maximum plus 60 seconds stays at
  // the maximum; a session is negative when the clock was set back, and can only pass the minimum.
  if (__builtin_add_overflow(stored, session, &total))
    total = session > 0 ? std::numeric_limits<std::int64_t>::max()
                        : std::numeric_limits<std::int64_t>::min();
  SetInt64("PlayingTime", total);
}

void TProfile::ResetTimes() {
  const std::int64_t now = Now();
  SetInt64("CreationTime", now);
  SetInt64("LastSaveTime", now);
  // SetInt and SetInt64 both store 0 as "0", so GetInt64 reads this back as usual.
  SetInt("PlayingTime", 0);
}

std::shared_ptr<TGameProfile> TProfile::GetGameProfile() const {
  // Null when the object is a plain TProfile, or when mSelf was never set or has expired.
  return std::dynamic_pointer_cast<TGameProfile>(mSelf.lock());
}

std::string TProfile::MakeKey(const std::string& key) { return "1." + key; }

bool TProfile::HasKey(const std::string& key) {
  const std::shared_ptr<Kit::PlayerProfile> profile = Kit::GetCurrentPlayerProfile();
  return profile && profile->HasVar(MakeKey(key));
}

void TProfile::SetString(const std::string& key, const std::wstring& value) { Store(key, value); }

bool TProfile::GetString(const std::string& key, std::wstring& value) {
  const std::optional<std::wstring> stored = StoredText(key);
  // The output is always overwritten: a missing key leaves it empty, and only the return value
  // tells that apart from a stored empty string.
  value = stored.value_or(L"");
  return stored.has_value();
}

void TProfile::SetBool(const std::string& key, bool value) {
  Store(key, Kit::FormatProfileBool(value));
}

bool TProfile::GetBool(const std::string& key, bool defaultValue) {
  const std::optional<std::wstring> stored = StoredText(key);
  // Text that does not parse is treated like a missing key, so a damaged value gives the default.
  // The other numeric getters do the same.
  return stored ? Kit::ParseProfileBool(*stored).value_or(defaultValue) : defaultValue;
}

void TProfile::SetInt(const std::string& key, int value) {
  Store(key, Kit::FormatProfileInt(value));
}

int TProfile::GetInt(const std::string& key, int defaultValue) {
  const std::optional<std::wstring> stored = StoredText(key);
  return stored ? Kit::ParseProfileInt(*stored).value_or(defaultValue) : defaultValue;
}

void TProfile::SetFloat(const std::string& key, float value) {
  Store(key, Kit::FormatProfileFloat(value));
}

float TProfile::GetFloat(const std::string& key, float defaultValue) {
  const std::optional<std::wstring> stored = StoredText(key);
  return stored ? Kit::ParseProfileFloat(*stored).value_or(defaultValue) : defaultValue;
}

void TProfile::SetChar(const std::string& key, char value) {
  // The char is promoted to int and stored as a number: 'A' becomes "65" and the value 1 becomes
  // "1".
  Store(key, Kit::FormatProfileInt(value));
}

char TProfile::GetChar(const std::string& key, char defaultValue) {
  const std::optional<std::wstring> stored = StoredText(key);
  const std::optional<int> value = stored ? Kit::ParseProfileInt(*stored) : std::nullopt;
  // The range is checked before the cast, so a stored 300 gives the default instead of wrapping to
  // 44.
  if (!value || *value < std::numeric_limits<char>::min() ||
      *value > std::numeric_limits<char>::max())
    return defaultValue;
  return static_cast<char>(*value);
}

void TProfile::SetInt64(const std::string& key, std::int64_t value) {
  Store(key, std::to_wstring(value));
}

std::int64_t TProfile::GetInt64(const std::string& key, std::int64_t defaultValue) {
  const std::optional<std::wstring> stored = StoredText(key);
  return stored ? ParseInt64(*stored).value_or(defaultValue) : defaultValue;
}

std::int64_t TProfile::Now() { return static_cast<std::int64_t>(std::time(nullptr)); }
