/*
 * Resets the session, whole or only its new-game and endless flags.
 */
#include "menu/TGameSession.h"

void TGameSession::Clear() { *this = TGameSession(); }

void TGameSession::ReturnToMainMenu() {
  mbNewGame = false;
  mbEndless = false;
}
