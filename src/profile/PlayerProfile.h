#pragma once

#include "profile/GameStatsCollector.h"
#include "profile/StatsListener.h"
#include "profile/Trophy.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace boost::archive {
class xml_woarchive;
class xml_wiarchive;
}  // namespace boost::archive

namespace Kit {

class ProfileManager;

// The persistent record of one player, and also the global configuration
// profile that holds the program's settings. Every typed game value lives
// as text in the key store; the typed accessors convert on the way.
// Always held by a shared pointer, never copied.
class PlayerProfile final : public StatsListener {
 public:
  using VarMap = std::map<std::string, std::wstring>;

  PlayerProfile();
  PlayerProfile(const PlayerProfile&) = delete;
  PlayerProfile& operator=(const PlayerProfile&) = delete;

  void EnsureStatsCollector();
  const std::shared_ptr<GameStatsCollector>& GetStatsCollector() const { return mStatsCollector; }

  bool GetCustomCursor() const { return m_customCursor; }
  void SetCustomCursor(bool value) { m_customCursor = value; }
  float GetSoundVolume() const { return mfSoundVolume; }
  void SetSoundVolume(float value) { mfSoundVolume = value; }
  float GetMusicVolume() const { return mfMusicVolume; }
  void SetMusicVolume(float value) { mfMusicVolume = value; }
  std::string GetProfilePath() const { return msProfilePath; }

  // Key store. Keys are used exactly as given; reads never create a key.
  bool HasVar(const std::string& key) const;
  void SetVar(const std::string& key, const std::string& value);
  std::string GetVar(const std::string& key, const std::string& defaultValue) const;
  bool TryGetVar(const std::string& key, std::string& value, const std::string& defaultValue) const;
  void SetVarW(const std::string& key, const std::wstring& value);
  std::wstring GetVarW(const std::string& key, const std::wstring& defaultValue) const;
  bool TryGetVarW(const std::string& key, std::wstring& value,
                  const std::wstring& defaultValue) const;
  void SetVarInt(const std::string& key, int value);
  // Throws BadProfileValue when the key holds something other than an int.
  int GetVarInt(const std::string& key, int defaultValue) const;
  bool TryGetVarInt(const std::string& key, int& value, int defaultValue) const;
  void SetVarBool(const std::string& key, bool value);
  // Throws BadProfileValue when the key holds something other than 0 or 1.
  bool GetVarBool(const std::string& key, bool defaultValue) const;
  bool TryGetVarBool(const std::string& key, bool& value, bool defaultValue) const;
  void SetVarFloat(const std::string& key, float value);
  // Throws BadProfileValue when the key holds something other than a number.
  float GetVarFloat(const std::string& key, float defaultValue) const;
  const VarMap& GetVars() const { return m_Vars; }

  void OnLocationChanged(const char* location) override;
  void OnStatCompleted(const GameStat&) override {}
  void OnStatUpdated(const GameStat&) override {}

  // The record's stored form, written and read inside the profile file's
  // "profile" item. Saving first mirrors the four settings into the key
  // store under the manager's scoped keys; loading takes them back from
  // there. Both throw on an archive error or a bad mirrored value.
  void SaveRecord(boost::archive::xml_woarchive& archive, const ProfileManager& keys);
  void LoadRecord(boost::archive::xml_wiarchive& archive, const ProfileManager& keys);

  std::wstring m_Name = L"Player";
  std::string msProfilePath;

 private:
  using WideVarMap = std::map<std::wstring, std::wstring>;
  WideVarMap WideVars() const;
  void SetWideVars(const WideVarMap& vars);
  void RefreshStatsCollector();

  float mfActiveTime = 0.0f;
  int miPoints = 0;
  std::string msCurLocation = "None";
  bool mbFullscreen = true;
  bool m_customCursor = true;
  float mfSoundVolume = 1.0f;
  float mfMusicVolume = 1.0f;
  std::shared_ptr<GameStatsCollector> mStatsCollector;
  std::vector<std::shared_ptr<Trophy>> mTrophies;
  std::vector<std::string> m_completedGames;
  VarMap m_Vars;
};

}  // namespace Kit
