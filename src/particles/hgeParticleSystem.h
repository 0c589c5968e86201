#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "clip/transform/KitTransform2D.h"
#include "particles/ParticleLanes.h"
#include "particles/THgeParticleSystemInfo.h"
#include "resources/IParticleSystem.h"

namespace Kit {
class Graphics;
class Image;
class SoundInstance;
}  // namespace Kit

namespace HGE {

// One particle effect: an emitter that spawns textured particles at a set
// rate in fixed steps of 1/30 s and draws them as one batch of image
// instances. Systems are copies of a particle resource's prototype.
class hgeParticleSystem : public Kit::IParticleSystem {
 public:
  static constexpr float kStep = 0.033333335f;
  static constexpr int kMaxParticles = 500;
  // mAge of a stopped system, and of one fired with an endless lifetime.
  static constexpr float kAgeStopped = -2.0f;
  static constexpr float kAgeEndless = -1.0f;

  hgeParticleSystem();
  // A copy of the prototype (the default state when null); a delayed move
  // is not copied.
  explicit hgeParticleSystem(const hgeParticleSystem* prototype);
  ~hgeParticleSystem() override;

  void Update(float dt);
  void Render(Kit::Graphics* g);
  void Fire();
  void Stop(bool killParticles);
  void StopOrFinish();
  void SetPaused(bool paused);
  void SetInfinite(bool infinite) { mInfinite = infinite; }
  // A delay of exactly 0 places and fires the emitter at once; a positive
  // one does so when it has run down in the steps.
  void MoveTo(float x, float y, float delay);
  void SetTransform(const Kit::KitTransform2D& transform, bool keepParticles);
  void SetScale(float scale);
  float GetScale() const { return mScale; }
  void SetColorRGBA(int r, int g, int b, int a);
  void SetColorMultiplied(float r, float g, float b, float a);
  void GetTint(float* r, float* g, float* b, float* a) const;
  void SetBaseColor(float r, float g, float b, float a);
  void SetBaseColorRGBA(int r, int g, int b, int a);
  void GetBaseColor(float* r, float* g, float* b, float* a) const;
  float GetMaxDuration() const;

  // The resource layer's view of a system.
  void SetResourceId(const std::string& id) override { mResourceId = id; }
  bool LoadFromFile(const std::string& path, bool resolveTexture) override;
  std::string GetTexturePath() const override;
  void SetImage(const std::shared_ptr<Kit::Image>& image) override { mImage = image.get(); }
  bool HasImage() const override { return mImage != nullptr; }
  bool ResolveTexture() override;
  std::shared_ptr<Kit::IParticleSystem> CopyFromPrototype() const override;
  const std::string& GetLoadError() const override { return mLoadError; }

  void ResolveSounds();

  // Each answers false, with why in error, when the file can't be read as
  // that archive kind; description is then left as it was.
  static bool LoadDescriptionXml(THgeParticleSystemInfo& description, const std::string& path,
                                 std::string& error);
  static bool LoadDescriptionBinary(THgeParticleSystemInfo& description, const std::string& path,
                                    std::string& error);

  const THgeParticleSystemInfo& GetInfo() const { return mInfo; }
  THgeParticleSystemInfo& GetInfo() { return mInfo; }
  const std::string& GetResourceId() const { return mResourceId; }
  const std::string& GetFolder() const { return mFolder; }
  Kit::Image* GetImage() const { return mImage; }
  int GetAliveCount() const { return mAliveCount; }
  // A copy of live particle i's values.
  Particle GetParticle(int i) const { return mParticles.Get(i); }
  float GetAge() const { return mAge; }
  bool IsPaused() const { return mPaused; }
  bool IsStopping() const { return mStopping; }
  bool IsInfinite() const { return mInfinite; }
  float GetStepTimer() const { return mStepTimer; }
  float GetEmissionResidue() const { return mEmissionResidue; }
  int GetStartSoundId() const { return mStartSoundId; }
  int GetEndSoundId() const { return mEndSoundId; }
  const Kit::KitTransform2D& GetTransform() const { return mTransform; }

 private:
  void Step(float dt);
  void RunDelayedMove(float dt);
  void StartSoundWhenDue(float dt);
  void Age(float dt);
  void MoveParticles(float dt);
  // Ages every particle and lets the dead go: the last live particle takes
  // a dead one's place and is aged in the same pass.
  void AgeParticles(float dt);
  // Pulls and moves every live particle; ex, ey: the emitter location.
  void PushParticles(float ex, float ey, float dt);
  void ColorLiveParticles();
  // Where the colour segments of a particle of life span life end, as
  // SegmentAt finds them.
  void SegmentEnds(float life, float& end0, float& end1) const;
  // Works the segment ends out again when the colour periods changed since
  // they were.
  void RefreshSegmentEnds();
  void Emit(float dt);
  // Each draws its values from the generators in a fixed order.
  void CreateParticle(Particle& p);
  void PlaceParticle(Particle& p);
  void LaunchParticle(Particle& p);
  void GrowParticle(Particle& p);
  void ColorParticle(Particle& p) const;
  // The colour segment of a particle of life span life at time age, and
  // when that segment starts.
  int SegmentAt(float age, float life, float& start) const;
  void UpdateDrawColor();

  bool mPaused = false;
  bool mStopping = false;
  hgeColor mTint{1.0f, 1.0f, 1.0f, 1.0f};
  hgeColor mBaseColor{1.0f, 1.0f, 1.0f, 1.0f};
  hgeColor mDrawColor{1.0f, 1.0f, 1.0f, 1.0f};
  Kit::KitTransform2D mTransform;
  std::string mResourceId;
  std::shared_ptr<Kit::SoundInstance> mStartSound;
  std::shared_ptr<Kit::SoundInstance> mEndSound;
  std::int32_t mStartSoundId = -1;
  std::int32_t mEndSoundId = -1;
  float mSoundTimer = 0.0f;
  bool mInfinite = false;
  THgeParticleSystemInfo mInfo;
  Kit::Image* mImage = nullptr;
  std::string mFolder;
  float mStepTimer = 0.0f;
  float mScale = 1.0f;
  float mAge = kAgeStopped;
  float mEmissionResidue = 1.0f;
  float mMoveDelay = 0.0f;
  float mMoveTargetX = 0.0f, mMoveTargetY = 0.0f;
  float mPrevLocationX = 0.0f, mPrevLocationY = 0.0f;
  std::int32_t mAliveCount = 0;
  ParticleLanes mParticles;
  // The colour periods the particles' segment ends were worked out with.
  float mEndPeriods[THgeParticleSystemInfo::kColorPeriods] = {0.0f, 0.0f};
  std::string mLoadError;
};

// The system behind a resource-layer handle; empty for none.
std::shared_ptr<hgeParticleSystem> AsParticleSystem(std::shared_ptr<Kit::IParticleSystem> system);

// Lets the resource manager make particle systems for the manifests'
// particle resources. Called once at start-up, before the manifests load.
void RegisterParticleSystemMaker();

}  // namespace HGE
