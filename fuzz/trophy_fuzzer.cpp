// The trophy script ("properties/trophy.lua") as the trophy manager runs it
// at start-up, with every trophy id known and tracked.
#include "FuzzInput.h"

#include "profile/TTrophyManager.h"

#include <unistd.h>

#include <filesystem>
#include <memory>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The script is read from the working folder, as the game reads it.
  std::filesystem::create_directories(KitFuzz::InputFolder() + "/properties");
  return ::chdir(KitFuzz::InputFolder().c_str());
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  KitFuzz::WriteInput(data, size, "properties/trophy.lua");
  TTrophyManager manager;
  manager.Init(
      {}, {}, [](const std::string&) { return 0; },
      [](const std::weak_ptr<IProfileOwner>&, const std::shared_ptr<TTrophyInfo>&) {
        return std::shared_ptr<ITrophyTracker>();
      });
  return 0;
}
