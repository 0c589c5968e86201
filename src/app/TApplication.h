#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/KitAppBase.h"

// The game's application: which of the maker's two products this is, read
// from "game.ini" beside the executable, and what follows from it.
class TApplication : public Kit::KitAppBase {
 public:
  TApplication() = default;

  // Reads the product; false when "game.ini" is missing or names no
  // product, after telling the player.
  bool Setup(const std::shared_ptr<TApplication>& self);

  std::string GetProductFolderName() override;
  std::string GetShortProductName() override { return "Sanvell"; }
  int GetIconResourceId() override;
  bool AllowsScreenSaver() override { return true; }
  bool ReservedQuery() override { return true; }
  void OnCloseRequest() override;
  std::string GetProjectFolderName() override { return "Sanvell"; }
  std::string GetDataFolderName() override;
  void GetWindowTitle(std::wstring& title) override;

  int GetProductIndex() const { return mProductIndex; }
  std::weak_ptr<TApplication> GetWeakSelf() const { return mSelf; }
  std::uint32_t GetStartTime() const { return mStartTime; }

  // "Gloamhall" is 1, "Sanvell Rushby" 0, anything else -1.
  static int ProductIndexFromName(const std::string& name);
  static std::string ProductNameFromIndex(int index);
  // The product index named by "./game.ini"; -1, after the launcher's
  // message and a quit request, when the file is missing or unknown.
  int ReadProductIndex();

 private:
  std::weak_ptr<TApplication> mSelf;
  int mProductIndex = -1;
  std::uint32_t mStartTime = 0;
  int mLevel = 0;
  int mStage = 0;
  bool mbNewGame = false;
  bool mbEndless = false;
  bool mbStartupLoad = false;
  bool mbSkipCutscene = false;
  bool mbLoading = false;
  bool mbStageCompleted = false;
};

// Creates the application and reads its product; empty when that fails.
std::shared_ptr<TApplication> CreateApplication();
