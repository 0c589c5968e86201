// Profile files as the profile manager lists and loads them. A file that
// loads must save again, and read back to the same record: the loader and
// the writer agree on what a profile may hold.
#include "FuzzInput.h"

#include "app/core/AppDataFolder.h"
#include "profile/CurrentPlayerProfile.h"
#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include <filesystem>
#include <memory>

namespace {

std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A fresh data folder each time: a file that fails is moved aside.
  const std::string folder = KitFuzz::InputFolder() + "/appdata";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  std::filesystem::create_directories(folder, ignored);
  Kit::SetAppDataFolder(Wide(folder) + L"/");
  KitFuzz::WriteInput(data, size, "appdata/Profile_01.xml");

  Kit::ProfileManager manager(1);
  manager.CreateGlobalConfiguration();
  std::wstring name;
  manager.ReadProfileName("Profile_01.xml", name);
  std::shared_ptr<Kit::PlayerProfile> profile;
  if (manager.LoadProfile(profile, "Profile_01")) {
    if (!manager.SaveProfile(profile)) __builtin_trap();
    std::shared_ptr<Kit::PlayerProfile> again;
    if (!manager.LoadProfile(again, "Profile_01")) __builtin_trap();
    if (again->GetVars() != profile->GetVars() || again->m_Name != profile->m_Name)
      __builtin_trap();
  }
  Kit::ResetGlobalProfileState();
  return 0;
}
