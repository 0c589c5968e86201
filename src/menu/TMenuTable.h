#pragma once

#include "menu/EMenuId.h"

#include <functional>
#include <memory>
#include <string>

class IMenuHost;
class TMenuBase;

// Makes a new, initialised screen of a row's class from a menu file.
using TMenuCreator = std::function<std::shared_ptr<TMenuBase>(const std::shared_ptr<IMenuHost>& app,
                                                              const std::string& xmlPath)>;

// One row of the menu table.
struct TMenuInfo {
  EMenuId::TYPE id;
  std::string name;
  std::string xmlPath;
  bool playCutsceneFirst;
  bool recreate;
  bool coversBelow;
  TMenuCreator creator;
};

// The table of the game's 21 menus. Each screen class hands in its
// creator; a row without one creates nothing.
const TMenuInfo* FindMenuInfo(int id);
const TMenuInfo* FindMenuInfoByName(const std::string& name);
bool IsGameMenu(int id);
bool IsRecreateMenu(int id);
void SetMenuCreator(EMenuId::TYPE id, TMenuCreator creator);
