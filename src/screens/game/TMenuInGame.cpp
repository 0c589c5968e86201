/*
 * Ties a sound pause to the menu's lifetime and hands a retry click to the running game. Init
 * pauses and the destructor resumes, both through the application seen as an IGameHost. Where the
 * application is no such host, the menu has nothing to pause and no game to retry. Load settles
 * whether the retry button is enabled.
 */
#include "screens/game/TMenuInGame.h"

#include "hotel/core/IGame.h"
#include "menu/IGameHost.h"
#include "menu/TButton.h"
#include "screens/ScreenAccess.h"

#include <utility>

namespace {

constexpr int kEscape = 27;

IGameHost* GameHost(const TMenuBase& menu) {
  return dynamic_cast<IGameHost*>(menu.GetApplication().get());
}

std::shared_ptr<IGame> RunningGame(const TMenuBase& menu) {
  const IGameHost* host = GameHost(menu);
  return host ? host->GetCurrentGame() : nullptr;
}

}  // namespace

TMenuInGame::~TMenuInGame() {
  // The pause lasts exactly as long as the menu: however it is left, the
  // counters come back to where they were.
  if (IGameHost* host = GameHost(*this)) host->ResumeSound(true);
}

void TMenuInGame::Init(const std::shared_ptr<TMenuBase>& self,
                       const std::shared_ptr<IMenuHost>& app, const std::string& xmlPath,
                       Recreate recreate) {
  // The base call is given the application first, since GameHost looks it up through
  // GetApplication.
  TMenuBase::Init(self, app, xmlPath, std::move(recreate));
  if (IGameHost* host = GameHost(*this)) host->PauseSound(true);
}

void TMenuInGame::Load() {
  TMenuBase::Load();
  if (const ButtonPtr retry = FindButton("RetryButton")) {
    const std::shared_ptr<IGame> game = RunningGame(*this);
    // With no game running the button is disabled, as it is when the game refuses a retry.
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
