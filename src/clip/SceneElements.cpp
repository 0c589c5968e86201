#include "clip/SceneElements.h"

#include <map>

namespace Kit {

namespace {

// The scene system's own kinds go in on first use, before anything a
// caller registers, so a caller can replace them.
std::map<std::string, SceneElementBuilder>& Table() {
  static std::map<std::string, SceneElementBuilder> table;
  static bool builtInsRegistered = false;
  if (!builtInsRegistered) {
    builtInsRegistered = true;
    RegisterClipSceneElements();
  }
  return table;
}

}  // namespace

void RegisterSceneElement(const std::string& name, SceneElementBuilder builder) {
  if (!builder) {
    Table().erase(name);
    return;
  }
  Table()[name] = std::move(builder);
}

const SceneElementBuilder* FindSceneElement(const char* name) {
  if (!name) return nullptr;
  const auto& table = Table();
  const auto it = table.find(name);
  return it == table.end() ? nullptr : &it->second;
}

}  // namespace Kit
