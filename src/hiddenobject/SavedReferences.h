#pragma once

// What saved callbacks name instead of holding: the game they are bound to
// (the game a save is resumed into), the scenes of the save, and the clips
// and clip contents of those scenes (an image, a fader, a clip's own
// transform), which the reader finds again at the same path of the scene it
// loaded from the same file.

#include <memory>
#include <type_traits>

#include "animation/TFader.h"
#include "animation/TImageExRenderable.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/transform/TTransform.h"
#include "hiddenobject/GamesBase.h"
#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/TakeUseGamesBase.h"
#include "profile/FunctionInfo.h"

namespace Kit::nsSavedReferences {

template <class T>
struct sRunningGame {
  static void Save(nsFunctionInfo::OutArchive& archive, const T* game) {
    SaveRunningGame(archive, game);
  }
  static std::shared_ptr<T> Load(nsFunctionInfo::InArchive& archive) {
    return LoadRunningGame(archive);
  }
};

struct sSavedScene {
  static void Save(nsFunctionInfo::OutArchive& archive, const Scene* scene) {
    SaveSceneRef(archive, scene ? scene->GetSelf() : nullptr);
  }
  static std::shared_ptr<Scene> Load(nsFunctionInfo::InArchive& archive) {
    return LoadSceneRef(archive);
  }
};

template <class T>
struct sClipPartOf {
  static void Save(nsFunctionInfo::OutArchive& archive, const T* object) {
    SaveClipPart(archive, object ? dynamic_cast<const void*>(object) : nullptr);
  }
  static std::shared_ptr<T> Load(nsFunctionInfo::InArchive& archive) {
    const sClipPart part = LoadClipPart(archive);
    if (!part.mClip) return nullptr;
    std::shared_ptr<T> object = part.mContent
                                    ? std::dynamic_pointer_cast<T>(part.mClip->GetContent())
                                    : std::dynamic_pointer_cast<T>(part.mClip);
    // The scene's file has changed since the save.
    if (!object) throw kDamagedArchive;
    return object;
  }
};

}  // namespace Kit::nsSavedReferences

#define KIT_SAVED_BY_REFERENCE(Type, Form)                              \
  template <>                                                           \
  inline constexpr bool nsFunctionInfo::kHasSavedLayout<Type> = true;   \
  template <>                                                           \
  inline constexpr bool nsFunctionInfo::kSavedByReference<Type> = true; \
  template <>                                                           \
  struct nsFunctionInfo::sSavedReference<Type> : Kit::nsSavedReferences::Form {};

KIT_SAVED_BY_REFERENCE(Kit::GamesBase, sRunningGame<Kit::GamesBase>)
KIT_SAVED_BY_REFERENCE(Kit::TakeUseGamesBase, sRunningGame<Kit::TakeUseGamesBase>)
KIT_SAVED_BY_REFERENCE(Kit::Scene, sSavedScene)
KIT_SAVED_BY_REFERENCE(Kit::ClipBase, sClipPartOf<Kit::ClipBase>)
KIT_SAVED_BY_REFERENCE(Kit::TTransform, sClipPartOf<Kit::TTransform>)
KIT_SAVED_BY_REFERENCE(Kit::TImageExRenderable, sClipPartOf<Kit::TImageExRenderable>)
KIT_SAVED_BY_REFERENCE(Kit::TFader, sClipPartOf<Kit::TFader>)

#undef KIT_SAVED_BY_REFERENCE
