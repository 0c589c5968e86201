/*
 * Turns the text of an upgrade list into TUpgrade objects. ParseUpgradeList has CutEntries slice
 * the text, reads each cost, lets ReadItems collect the bracketed items through ApplyItem into an
 * sLevelItems, and hands that to MakeLevel. Levels are appended as they are read, so those before
 * a bad value are still in the output when it returns false.
 */
#include "hotel/core/config/UpgradeList.h"

#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/TUpgrade.h"
#include "menu/ClipUiHelpers.h"
#include "app/core/StringTokens.h"

namespace {

// What the items of one entry give.
struct sLevelItems {
  // All bits set: a level without a "group" item fits any stage.
  int group = -1;
  std::string title;
  std::string hint;
  std::string icon;
  std::vector<float> values;
  std::vector<std::string> clips;
};

// Each entry ends at its first ")"; the comma after it separates it from
// the next, and text after the last ")" belongs to no entry.
std::vector<std::string> CutEntries(std::string text) {
  std::vector<std::string> entries;
  text = Kit::TrimString(text);
  for (std::size_t close = text.find(')'); close != std::string::npos; close = text.find(')')) {
    entries.push_back(Kit::TrimString(text.substr(0, close + 1)));
    const std::size_t comma = text.find(',', close);
    // From "0,(value=1.0),150,(value=1.25)" the first pass takes "0,(value=1.0)" and drops the
    // comma after it, leaving "150,(value=1.25)".
    text.erase(0, comma == std::string::npos ? close + 1 : comma + 1);
  }
  return entries;
}

// False when a "value" is not a number, or is one out of range (noted).
bool ApplyItem(const std::string& key, const std::string& value, sLevelItems& items,
               std::vector<std::string>& outOfRange) {
  if (key == "value") {
    float number = 0.0f;
    if (!ReadWholeFloat(value, number)) return false;
    if (!FitsWholeNumber(number)) {
      outOfRange.push_back("value=\"" + value + "\" is out of range; the upgrade list is not used");
      return false;
    }
    // Repeated "value" and "clip" items add up in order; the other keys keep the last one given.
    items.values.push_back(number);
  } else if (key == "clip") {
    items.clips.push_back(value);
  } else if (key == "group") {
    // The result can be ignored: on unreadable text ParseBitMask leaves -1, which means every
    // stage.
    Kit::ParseBitMask(value, items.group);
  } else if (key == "title") {
    items.title = value;
  } else if (key == "hint") {
    items.hint = value;
  } else if (key == "icon") {
    items.icon = value;
  }
  // Unknown keys are accepted and have no effect.
  return true;
}

// The items between the entry's first "(" and its first ")".
bool ReadItems(const std::string& entry, sLevelItems& items, std::vector<std::string>& outOfRange) {
  const std::size_t open = entry.find('(');
  const std::size_t close = entry.find(')');
  if (open == std::string::npos || close < open) return true;
  std::string body = entry.substr(open + 1, close - open - 1);
  for (;;) {
    const std::size_t comma = body.find(',');
    // Every comma ends a piece, so a title or hint cannot contain one. Pieces without "=" are
    // passed over.
    const std::string piece = body.substr(0, comma);
    const std::size_t equals = piece.find('=');
    if (equals != std::string::npos &&
        !ApplyItem(Kit::TrimString(piece.substr(0, equals)),
                   Kit::TrimString(piece.substr(equals + 1)), items, outOfRange)) {
      return false;
    }
    if (comma == std::string::npos) return true;
    body.erase(0, comma + 1);
  }
}

std::shared_ptr<TUpgrade> MakeLevel(const int cost, const sLevelItems& items) {
  // Each object is created before its Init because it is given a weak pointer to itself.
  auto values = std::make_shared<TValueSet>();
  values->Init(values, items.values);
  auto clips = std::make_shared<TClipSet>();
  clips->Init(clips, items.clips);
  auto level = std::make_shared<TUpgrade>();
  level->Init(level, cost, items.group, items.title, items.hint, items.icon, values, clips);
  return level;
}

}  // namespace

bool ParseUpgradeList(const std::string& text, std::vector<std::shared_ptr<TUpgrade>>& levels,
                      std::vector<std::string>& outOfRange) {
  for (const std::string& entry : CutEntries(text)) {
    int cost = 0;
    if (!ReadWholeInt(entry.substr(0, entry.find(',')), cost)) continue;
    sLevelItems items;
    if (!ReadItems(entry, items, outOfRange)) return false;
    levels.push_back(MakeLevel(cost, items));
  }
  return true;
}
