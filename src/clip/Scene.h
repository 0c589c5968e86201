#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <functional>

#include "clip/ClipBase.h"
#include "clip/TGraph.h"
#include "clip/sVar.h"

namespace HGE {
class hgeParticleManager;
}

namespace Kit {

class Clip;
class XMLElement;
class XMLParser;
struct sKeyFrame;
struct sTimeline;

// A load error as the loader caught it: the message it raised, and the file
// and line it was reading.
struct SceneLoadError {
  std::string mMessage;
  std::string mFile;
  int mLine = 0;
};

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

  // The section a load is reading.
  enum ELoadState : std::int32_t {
    LOAD_ROOT = 0,
    LOAD_LIBRARY = 1,
    LOAD_VARIABLES = 2,
    LOAD_IDLE = 3
  };

  // What code of other subsystems reads from a structured variable.
  struct sActiveObjectParams {
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    float mHintTime = 0.0f;
    std::string mHint;
    std::string mContext;
    std::string mClickSound;
    std::string mHitImage;
    std::string mOverImage;
    std::string mOnImage;
    bool mGlimmering = false;
  };
  struct sItemParams {
    std::string mDropSound;
    std::string mPickSound;
    std::string mGatherSound;
    std::string mIcon;
    std::string mLay;
    std::string mTex;
    std::string mContext;
    std::string mHint;
    bool mGlimmering = false;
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

  // Loads a scene file below fresh "_root" and "_library" clips. Never
  // throws: a load error is caught, handed to the error recorder and
  // answered with false.
  bool LoadSceneFile(const std::string& path);
  // Fills params from the structured variable name, each field defaulting
  // to the one of defaults; false when there is no such structured variable.
  bool GetActiveObjectParams(const std::string& name, sActiveObjectParams& params,
                             const sActiveObjectParams& defaults) const;
  bool GetItemParams(const std::string& name, sItemParams& params,
                     const sItemParams& defaults) const;
  // Adds a clone of the template below the clip at path; null when either
  // is missing or the clip refuses it.
  ClipBase::Ptr AddCloneToClip(const std::string& path, const ClipBase::Ptr& clipTemplate);

  // Who hears of caught load errors; the default writes them to the
  // standard error stream with their file and line. Null silences them.
  using LoadErrorRecorder = std::function<void(const SceneLoadError&)>;
  static void SetLoadErrorRecorder(LoadErrorRecorder recorder);

  // The loader's steps, shared with the content element builders. They
  // read from mParser and may raise load errors.
  bool LoadLibraryFile(const std::string& path);
  void LoadSceneBody();
  void LoadVariables();
  // A clip element; the root section's clip is named "_root" whatever its
  // "name" says, and becomes mRoot before its children are read.
  ClipBase::Ptr ReadClipElement(const XMLElement& element, const ClipBase::Ptr& parent,
                                bool isRoot);
  // Reads the clip's child elements up to the clip's end event, handing
  // every start element to its builder (SceneElements.h).
  void CreateContent(const ClipBase::Ptr& clip);
  // Reads one event, which must be an end event.
  void ExpectEnd();
  // CreateContent for the elements that attach their clip only after its
  // children ("clip" and the transform modifiers). Such a clip hands its
  // colour and transform down its whole subtree when it is finished, so in a
  // nest of them only the outermost one's hand-down counts: the inner ones
  // are held (Clip::HoldHandDown) while they are read, and the outermost
  // releases them all once its children are read, before its own hand-down.
  void ReadChildrenBeforeAttaching(const std::shared_ptr<Clip>& clip);

  // The data readers among a clip's children: the keyframe timelines and
  // named frames of the clip's animation, and path graphs, which go to
  // mGraphs. Each reads its element's whole body.
  void LoadTimelines(const XMLElement& element, const ClipBase::Ptr& clip);
  void LoadTimeline(const XMLElement& element, sTimeline& timeline);
  void LoadKeyFrame(const XMLElement& element, sKeyFrame& key);
  void LoadNamedFrames(const XMLElement& element, const ClipBase::Ptr& clip);
  void LoadGraph(const XMLElement& element);
  void LoadGraphNode(const XMLElement& element, TGraphNode& node);

  // The graphs read, in file order.
  std::vector<TGraph> mGraphs;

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
  std::shared_ptr<XMLParser> mParser;
  std::int32_t mLoadState = LOAD_IDLE;
  bool mLoaded = false;
  // The file LoadSceneFile last read, as it was given.
  std::string mFilePath;

  // How deep CreateContent is nested, held below the nesting limit of
  // InputLimits.h; how many elements that attach last are open; the clips
  // held until the outermost of those is finished.
  int mContentDepth = 0;
  int mOpenAttachLast = 0;
  std::vector<std::weak_ptr<Clip>> mHeldClips;

 private:
  Scene() = default;
  // Raises the can't-open error unless the parser opens the file; refuses a
  // file that is already being loaded further up, so no include or merge
  // cycle can recurse without end.
  void OpenOrRaise(const std::string& normalized, const std::string& shown);
  void RecordCaughtError(const char* message) const;
  void ReadVar(const XMLElement& element);
  void ReadStruct(const XMLElement& element);
  void MergeVariables(const XMLElement& element);
  void AddVariable(const std::string& name, const std::shared_ptr<sVar>& var);
  void ReleaseHeldClips();
};

}  // namespace Kit
