/*
 * Drives a character who walks in, lays a trap and leaves again, with one timer serving both the
 * wait between visits and the wait on the spot. mTrapNode tells the two apart: while it is empty,
 * an expired timer starts a visit, and once it is set, it calls DeployTrap. The trap's done
 * callback leads to Act, which shows him again, sends him to an entrance and clears both mTrapNode
 * and mbStopped. Until then mbStopped keeps the timer still.
 */
#include "hotel/characters/THotelHucksterIntruder.h"

#include "hotel/characters/THotelTrap.h"
#include "hotel/core/IGame.h"
#include "hotel/core/IShiftServices.h"
#include "hotel/core/config/ConfigText.h"
#include "hotel/core/config/THotelConfigs.h"

#include "app/core/Random.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TGraph.h"
#include "menu/TGameBase.h"

#include <cstdlib>
#include <string>
#include <vector>

std::shared_ptr<THotelHucksterIntruder> THotelHucksterIntruder::Create(
    const std::shared_ptr<IGame>& game, const ClipPtr& clip) {
  auto huckster = std::make_shared<THotelHucksterIntruder>();
  if (!huckster->Init(huckster, game, clip)) return nullptr;
  return huckster;
}

bool THotelHucksterIntruder::Init(const std::weak_ptr<TCharacter>& self,
                                  const std::weak_ptr<IGame>& game, const ClipPtr& clip) {
  if (!THotelIntruder::Init(self, game, clip, nullptr)) return false;
  DrawTimer();
  mbStopped = mbActive = false;
  return true;
}

// Static and tolerant of a null pointer, so it may be called with no peddler targeted. The trap is
// held weakly, and one that is already gone is skipped.
void THotelHucksterIntruder::SetActive(const bool value,
                                       const std::shared_ptr<THotelHucksterIntruder>& huckster) {
  if (!huckster) return;
  huckster->mbActive = value;
  if (const std::shared_ptr<THotelTrap> trap = huckster->mTrap.lock()) trap->SetTargeted(value);
  huckster->OnHoverUpdate();
}

void THotelHucksterIntruder::OnHoverUpdate() {
  // Acts only while the flag is up, so running it on every frame does no harm.
  if (mbActive && IsHovered()) ClearHovered();
}

void THotelHucksterIntruder::DrawTimer() {
  const std::shared_ptr<THotelIntruderConfig> config = GetIntruderConfig();
  const float low = config ? config->mfMinTime : 15.0f;
  const float high = config ? config->mfMaxTime : 20.0f;
  mfTimer = low + (static_cast<float>(Kit::RuntimeRand15()) / 32766.0f) * (high - low);
}

void THotelHucksterIntruder::Update(const float dt, const float timeLeft) {
  TCharacter::Update(dt);
  if (IsMoving() || mbStopped) return;
  mfTimer -= dt;
  if (mfTimer >= 0.0f || !GetClip()) return;
  // Drawn before the branches below, so each of them leaves a fresh delay behind. The one drawn
  // ahead of DeployTrap becomes the wait for the next visit, which starts to run after Act.
  DrawTimer();
  if (mTrapNode) {
    DeployTrap();
    return;
  }
  if (timeLeft <= TunedOr(GetIntruderConfig()).mfLastVisitSeconds) {
    // No trap node is set at this point, so Act returns early and cannot lift this stop.
    mbStopped = true;
    return;
  }
  const NodePtr entrance = ChooseNode("Entrance", true);
  const NodePtr spot = ChooseNode("Trap", false);
  // Without either he tries again after the new delay.
  if (!entrance || !spot) return;
  PlaceAtNode(entrance);
  MoveTo(spot, nullptr);
  mTrapNode = spot;
  const std::shared_ptr<THotelIntruderConfig> config = GetIntruderConfig();
  // Replaces the delay drawn above. Since the timer rests while he moves, the deploy time, 3
  // seconds without a configuration, starts only when he has reached the spot.
  mfTimer = config ? config->mfTrapDeployTime : 3.0f;
}

// Turns the configured trap name into a template clip of the scene's library and builds the trap
// from it at mTrapNode. A missing scene, name or template ends in the same failure branch as a
// trap that could not be created.
void THotelHucksterIntruder::DeployTrap() {
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TGameBase> screen = game ? game->GetOwner() : nullptr;
  const std::shared_ptr<Kit::Scene> scene = screen ? screen->GetScene() : nullptr;
  const std::shared_ptr<THotelIntruderConfig> config = GetIntruderConfig();
  const std::string name = config ? config->msTrap : std::string();
  const ClipPtr trapTemplate = scene ? scene->GetClip("_library." + name) : nullptr;
  const std::shared_ptr<THotelTrap> trap =
      trapTemplate ? THotelTrap::Create(game, mTrapNode, trapTemplate) : nullptr;
  if (!trap) {
    // No trap to lay: the level's author is told, and he walks out.
    ReportConfigMessage("The huckster " + (GetClip() ? GetClip()->GetName() : std::string()) +
                        " cannot lay the trap \"_library." + name + "\" at " + mTrapNode->mName +
                        ": the level lacks the template, the floor's trap container, or the "
                        "template's Start, Run or Stop; he leaves");
    // Works here because mTrapNode is still set and he is standing; Act would ignore the call
    // otherwise.
    Act();
    return;
  }
  if (const std::shared_ptr<IShiftServices> shift = GetShift()) shift->OnHucksterEvent(trap);
  mbStopped = true;
  // Held weakly, so the trap does not keep him alive and its callback does nothing once he is
  // gone.
  const std::weak_ptr<TCharacter> me = mSelf;
  trap->AddDoneCallback([me] {
    if (const auto huckster = std::dynamic_pointer_cast<THotelHucksterIntruder>(me.lock()))
      huckster->Act();
  });
  if (const ClipPtr clip = GetClip()) clip->SetVisible(false);
  mTrap = trap;
}

// Does nothing without a trap node or while he is walking, so he can be chased off only when he
// stands on his spot.
void THotelHucksterIntruder::Act() {
  if (!mTrapNode || IsMoving()) return;
  if (const ClipPtr clip = GetClip()) clip->SetVisible(true);
  // Drawn anew, so he may leave by another entrance than he came in by. If there is none he stays
  // where he is, but the visit is still closed below.
  if (const NodePtr entrance = ChooseNode("Entrance", true)) MoveTo(entrance, nullptr);
  mTrapNode.reset();
  mbStopped = false;
}

std::uint32_t THotelHucksterIntruder::GroupMask() const {
  const std::shared_ptr<IGame> game = GetGame();
  const std::shared_ptr<TGameBase> owner = game ? game->GetOwner() : nullptr;
  const std::shared_ptr<Kit::Scene> scene = owner ? owner->GetScene() : nullptr;
  return scene ? static_cast<std::uint32_t>(scene->mGroupMask) : 0xffffffffu;
}

// The graph comes from his clip's scene and the mask from the game screen's scene. Null means that
// no node fits, and callers must check for it.
TCharacter::NodePtr THotelHucksterIntruder::ChooseNode(const char* id,
                                                       const bool groundFloorOnly) const {
  const ClipPtr clip = GetClip();
  const std::shared_ptr<Kit::Scene> scene = clip ? clip->GetScene() : nullptr;
  if (!scene || scene->mGraphs.empty()) return nullptr;
  std::vector<NodePtr> nodes;
  scene->mGraphs.front().CollectNodesNamed(nodes, id, GroupMask());
  // Keeps the nodes whose first seven characters are "Floor00", so one named for "Floor01" is
  // dropped.
  if (groundFloorOnly)
    std::erase_if(nodes,
                  [](const NodePtr& node) { return node->mName.compare(0, 7, "Floor00") != 0; });
  if (nodes.empty()) return nullptr;
  return nodes[static_cast<std::size_t>(std::rand()) % nodes.size()];
}
