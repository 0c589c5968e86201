#include "app/TApplication.h"

#include <cstdio>

#include "app/core/OSServices.h"
#include "app/core/PakInterfaceBase.h"
#include "app/core/System.h"
#include "platform/system/MessageBox.h"

namespace {

// The whole of "./game.ini" through the file layer; false when it can't be
// opened.
bool ReadGameIni(std::string& text) {
  if (!Kit::p_fexists("./game.ini")) return false;
  Kit::PakFileHandle* file = Kit::p_fopen("./game.ini", "r");
  if (!file) return false;
  Kit::p_fseek(file, 0, SEEK_END);
  const long size = Kit::p_ftell(file);
  Kit::p_fseek(file, 0, SEEK_SET);
  text.assign(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
  const std::size_t read = text.empty() ? 0 : Kit::p_fread(text.data(), 1, text.size(), file);
  text.resize(read);
  Kit::p_fclose(file);
  return true;
}

// The first line, without trailing blanks, tabs and line ends; leading
// blanks stay and so make the name unknown.
std::string FirstLineTrimmed(std::string text) {
  const std::size_t lineEnd = text.find_first_of("\r\n");
  if (lineEnd != std::string::npos) text.resize(lineEnd);
  const std::size_t last = text.find_last_not_of(" \t\r\n");
  text.resize(last == std::string::npos ? 0 : last + 1);
  return text;
}

}  // namespace

int TApplication::ProductIndexFromName(const std::string& name) {
  if (name == "Sanvell Rushby") return 0;
  if (name == "Gloamhall") return 1;
  return -1;
}

std::string TApplication::ProductNameFromIndex(int index) {
  if (index == 0) return "Sanvell Rushby";
  if (index == 1) return "Gloamhall";
  return {};
}

int TApplication::ReadProductIndex() {
  std::string text;
  const bool read = ReadGameIni(text);
  const int index = read ? ProductIndexFromName(FirstLineTrimmed(text)) : -1;
  if (index == -1) {
    Kit::ShowMessageBox("Game data files were corrupted. Please reinstall the game.", "Game Launcher", true);
    Quit();
  }
  return index;
}

bool TApplication::Setup(const std::shared_ptr<TApplication>& self) {
  mSelf = self;
  mProductIndex = ReadProductIndex();
  if (mProductIndex == -1) return false;
  mProductName = ProductNameFromIndex(mProductIndex);
  mCompanyName = "Corvane";
  mWidth = 1024;
  mHeight = 768;
  mLevel = 0;
  mStage = 0;
  mbNewGame = false;
  mbEndless = false;
  mbStartupLoad = false;
  mbSkipCutscene = false;
  mbLoading = false;
  mbStageCompleted = false;
  const auto services = Kit::System::GetServices();
  mStartTime = services ? services->GetMilliseconds() : 0;
  return true;
}

std::string TApplication::GetProductFolderName() { return mProductIndex == 1 ? "GM" : "Sanvell Rushby"; }

int TApplication::GetIconResourceId() { return mProductIndex == 1 ? 103 : 102; }

std::string TApplication::GetDataFolderName() { return mProductIndex == 1 ? "dataGM" : "data"; }

// The exit dialog lives in the menu framework; until a menu manager is up
// there is nothing to ask, so a close request ends the program.
void TApplication::OnCloseRequest() {
  if (mProductIndex == 1 && mbLoading) return;
  Quit();
}

void TApplication::GetWindowTitle(std::wstring& title) { title = GetString("COMMON_TITLE"); }

std::shared_ptr<TApplication> CreateApplication() {
  auto app = std::make_shared<TApplication>();
  if (!app->Setup(app)) app.reset();
  return app;
}
