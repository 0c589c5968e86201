#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "clip/ClipBase.h"
#include "clip/sVar.h"

namespace HGE {
class hgeParticleManager;
}

namespace Kit {

// What a scene file becomes: a clip tree below "_root", template clips below
// "_library" and a table of named variables. Made only by Create and always
// held by a shared pointer.
class Scene {
 public:
  // A load error; its text keeps at most 255 characters.
  class xSceneException : public std::exception {
   public:
    explicit xSceneException(const char* message);
    const char* what() const noexcept override { return mMessage; }

   private:
    char mMessage[256];
  };

  static std::shared_ptr<Scene> Create();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  virtual ~Scene();

  std::shared_ptr<Scene> GetSelf() const { return mSelf.lock(); }
  // The clip at a dotted path that starts with "_root" or "_library"; null
  // when there is none.
  ClipBase::Ptr GetClip(const std::string& path) const;
  // Drops the clips and the variables; the group mask and the particle
  // manager stay.
  void Clear();
  void SetParticleManager(const std::shared_ptr<HGE::hgeParticleManager>& manager) {
    mParticleManager = manager;
  }

  ClipBase::Ptr mRoot;
  ClipBase::Ptr mLibrary;
  std::weak_ptr<Scene> mSelf;
  std::shared_ptr<HGE::hgeParticleManager> mParticleManager;
  // In name order (bytes), as menu screens walk them.
  std::map<std::string, std::shared_ptr<sVar>> mVars;
  // The same variables in the order they were defined.
  std::vector<std::shared_ptr<sVar>> mVarList;
  // Clips whose own mask shares no bit with it are neither drawn nor
  // updated; game screens write it directly.
  std::int32_t mGroupMask = -1;
  bool mLoaded = false;

 private:
  Scene() = default;
};

}  // namespace Kit
