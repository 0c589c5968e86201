/*
 * Updates the dialog itself first and then the owner of the running game, and stops after the
 * dialog when host, game or owner is absent.
 */
#include "screens/game/TMenuSummaryDialog.h"

#include "hotel/core/IGame.h"
#include "menu/IGameHost.h"
#include "menu/TGameBase.h"

void TMenuSummaryDialog::UpdateF(const float seconds) {
  TMenuBase::UpdateF(seconds);
  const auto* host = dynamic_cast<IGameHost*>(GetApplication().get());
  const std::shared_ptr<IGame> game = host ? host->GetCurrentGame() : nullptr;
  if (!game) return;
  if (const std::shared_ptr<TGameBase> owner = game->GetOwner()) owner->UpdateF(seconds);
}
