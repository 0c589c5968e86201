#include "screens/game/TMenuInGame.h"

#include "app/application/TApplication.h"
#include "hotel/core/IGame.h"
#include "menu/TButton.h"
#include "screens/ScreenAccess.h"

#include <utility>

namespace {

constexpr int kEscape = 27;

std::shared_ptr<IGame> RunningGame(const TMenuBase& menu) {
  const std::shared_ptr<TApplication> app = ScreenAccess::App(menu);
  return app ? app->GetCurrentGame() : nullptr;
}

}  // namespace

TMenuInGame::~TMenuInGame() {
  // The pause lasts exactly as long as the menu: however it is left, the
  // counters come back to where they were.
  if (const std::shared_ptr<TApplication> app = ScreenAccess::App(*this)) app->Unmute(true);
}

void TMenuInGame::Init(const std::shared_ptr<TMenuBase>& self,
                       const std::shared_ptr<IMenuHost>& app, const std::string& xmlPath,
                       Recreate recreate) {
  TMenuBase::Init(self, app, xmlPath, std::move(recreate));
  if (const std::shared_ptr<TApplication> game = ScreenAccess::App(*this)) game->Mute(true);
}

void TMenuInGame::Load() {
  TMenuBase::Load();
  if (const ButtonPtr retry = FindButton("RetryButton")) {
    const std::shared_ptr<IGame> game = RunningGame(*this);
    retry->SetEnabled(game && game->CanRetry());
  }
}

void TMenuInGame::OnButtonClick(const ButtonPtr& button) {
  if (button->mName != "RetryButton") return;
  if (const std::shared_ptr<IGame> game = RunningGame(*this)) game->OnRetry();
}

void TMenuInGame::OnKeyDown(const int key) {
  if (key == kEscape && ScreenAccess::KeysEnabled(*this)) ScreenAccess::CloseDialog(*this);
}
