#pragma once

#include <string>

namespace Kit {

// The settings store as the application core sees it: typed values under
// keys that the caller has already scoped (ProfileManager::MakeScopedKey).
// Values are held in memory until Save writes them.
class IConfiguration {
 public:
  virtual bool Save() = 0;
  virtual bool GetString(const std::string& key, std::string& value,
                         const std::string& defaultValue) = 0;
  virtual bool GetInt(const std::string& key, int& value, int defaultValue) = 0;
  virtual bool GetBool(const std::string& key, bool& value, bool defaultValue) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;

 protected:
  // Never destroyed through the interface: the owner holds the manager.
  ~IConfiguration() = default;
};

}  // namespace Kit
