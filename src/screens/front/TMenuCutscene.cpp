/*
 * Plays a scene file as a row of slides, the children of "_root.Slides", one shown at a time.
 * SetCutscene has to come after Init, which clears the kind, and before GetResourceGroups and
 * Load, which read the kind and the path. After Init, GoToSlide alone changes the current slide;
 * it ties the "finish" mark of the new slide's timeline to Advance, which shows the next slide or
 * calls Finish. Keys and buttons use the same methods, and JumpToMark skips ahead within a slide.
 */
#include "screens/front/TMenuCutscene.h"

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "clip/TSoundXAudio.h"
#include "clip/TTimeAnimation.h"
#include "app/core/System.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/TGameProfile.h"
#include "profile/TProfileManager.h"
#include "screens/ScreenAccess.h"
#include "sound/music/MusicInterface.h"

namespace {

constexpr int kKeySpace = 32;
constexpr int kKeyEscape = 27;
// The last stage of the last level, both counted from 0.
constexpr int kLastLevel = 4;
constexpr int kLastStage = 9;

// The clip must not be null; content that is not a sound is left alone.
void StopSound(const std::shared_ptr<Kit::ClipBase>& clip) {
  if (const auto sound = std::dynamic_pointer_cast<Kit::TSoundXAudio>(clip->GetContent()))
    sound->Stop();
}

}  // namespace

// Searches depth first, a clip's own content before its children, so the first branch that holds a
// timeline decides. Null when there is none.
std::shared_ptr<Kit::TTimeAnimation> FindTimeline(const std::shared_ptr<Kit::ClipBase>& clip) {
  if (!clip) return nullptr;
  if (auto own = std::dynamic_pointer_cast<Kit::TTimeAnimation>(clip->GetContent())) return own;
  for (int i = 0; i < clip->GetChildCount(); ++i) {
    if (auto found = FindTimeline(clip->GetChild(i))) return found;
  }
  return nullptr;
}

// Moves every timeline in the tree on by the same number of frames, so that nested animations keep
// step with each other.
void FastForward(const std::shared_ptr<Kit::ClipBase>& clip, const int frames) {
  if (!clip) return;
  if (const auto timeline = std::dynamic_pointer_cast<Kit::TTimeAnimation>(clip->GetContent())) {
    timeline->Step(frames);
    if (const std::shared_ptr<Kit::ClipBase> owner = timeline->GetOwner()) {
      for (int i = 0; i < owner->GetChildCount(); ++i) {
        const std::shared_ptr<Kit::ClipBase> child = owner->GetChild(i);
        // Frames passed on the way can start sounds; stopping those of the owner's children and
        // grandchildren keeps the skip silent.
        StopSound(child);
        for (int j = 0; j < child->GetChildCount(); ++j) StopSound(child->GetChild(j));
      }
    }
  }
  // A copy: a named frame run on the way may change the tree.
  const Kit::ClipBase::ChildList children = clip->GetChildren();
  for (const auto& child : children) FastForward(child, frames);
}

std::shared_ptr<TMenuCutscene> GetTopMenuAsCutscene(const std::shared_ptr<TMenuManager>& menus) {
  return ScreenAccess::GetMenuAs<TMenuCutscene>(menus);
}

TMenuCutscene::~TMenuCutscene() = default;

void TMenuCutscene::Init(const std::shared_ptr<TMenuBase>& self,
                         const std::shared_ptr<IMenuHost>& app, const std::string& xmlPath,
                         Recreate recreate) {
  TMenuBase::Init(self, app, xmlPath, std::move(recreate));
  miCurrentSlide = -1;
  miSlideCount = 0;
  miKind = 0;
}

void TMenuCutscene::SetCutscene(const std::string& scenePath, const int kind) {
  msScenePath = scenePath;
  miKind = kind;
}

void TMenuCutscene::GetResourceGroups(std::vector<std::string>& groups,
                                      std::vector<std::string>& atlases) {
  const auto add = [&](const char* name) {
    groups.emplace_back(name);
    atlases.emplace_back(name);
  };
  add("Cutscene");
  if (miKind == kBeforeStage) {
    add("CutsceneIntro");
    add("CutsceneIntroHQ");
    add("MainMenuBackgroundForCutscene");
  } else if (miKind == kAfterStage) {
    add("CutsceneOutro");
  }
}

void TMenuCutscene::Load() {
  TMenuBase::Load();
  // Once this cutscene has been shown, the switch that follows it must not
  // open it again.
  if (const std::shared_ptr<IMenuHost> app = GetApplication())
    app->GetSession().SetCutsceneSkipped(true);
  if (mScene) {
    // The cutscene goes into the scene that the base class has set up. The buttons are created
    // afterwards, because GoToSlide below looks them up by name.
    mScene->LoadSceneFile(msScenePath);
    CreateButtons();
  }
  const std::shared_ptr<Kit::ClipBase> slides = mScene ? mScene->GetClip("_root.Slides") : nullptr;
  // Without slides the count is 0, GoToSlide(0) turns into -1, and of the buttons it sets only
  // Play is shown.
  miSlideCount = slides ? slides->GetChildCount() : 0;
  GoToSlide(0);
  if (const auto music = Kit::System::GetMusicInterface()) music->SelectPlaylist("Cutscene");
}

std::shared_ptr<Kit::ClipBase> TMenuCutscene::SlideClip(const int index) const {
  const std::shared_ptr<Kit::ClipBase> slides = mScene ? mScene->GetClip("_root.Slides") : nullptr;
  if (!slides || index < 0 || index >= slides->GetChildCount()) return nullptr;
  return slides->GetChild(index);
}

void TMenuCutscene::ShowButton(const char* name, const bool shown) {
  if (const ButtonPtr button = FindButton(name)) button->SetVisible(shown);
}

void TMenuCutscene::GoToSlide(int n) {
  // An index of -1 stands for no slide. With 3 slides, asking for slide 3 gives -1 and hides them
  // all.
  if (n < 0 || n >= miSlideCount) n = -1;
  const std::shared_ptr<Kit::ClipBase> slides = mScene ? mScene->GetClip("_root.Slides") : nullptr;
  if (slides) {
    // Leaving a slide forward, the first one included, plays it silently to
    // its end, so that the next slide starts from where this one ends.
    if (n > miCurrentSlide && miCurrentSlide >= 0) {
      const std::shared_ptr<Kit::ClipBase> current = SlideClip(miCurrentSlide);
      if (const std::shared_ptr<Kit::TTimeAnimation> timeline = FindTimeline(current)) {
        // Taken off before the skip: on reaching "finish" the callback would call Advance and
        // change the slide a second time.
        timeline->SetNamedFrameCallback("finish", {});
        const int finish = timeline->GetNamedFrameTime("finish", 0);
        // With "finish" at frame 120 and the timeline at 45, the slide moves on by 75 frames. A
        // slide without that mark is just stopped where it is.
        if (finish >= 0) FastForward(current, finish - timeline->GetFrame());
        timeline->StopTree();
      }
    }
    const Kit::ClipBase::ChildList children = slides->GetChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
      children[i]->Show(static_cast<int>(i) == n);
      // Hidden slides are stopped too, so that only the new one runs once it is restarted below.
      if (const auto timeline = FindTimeline(children[i])) timeline->StopTree();
    }
  }
  miCurrentSlide = n;
  const bool valid = n >= 0 && miSlideCount > 0;
  // With 3 slides, slide 0 shows Next and Skip, slide 1 adds Previous, and slide 2 shows Previous
  // and Play.
  ShowButton("NextButton", valid && n + 1 < miSlideCount);
  ShowButton("SkipButton", valid && n + 1 < miSlideCount);
  ShowButton("PreviousButton", valid && n - 1 >= 0);
  ShowButton("PlayButton", !valid || n + 1 == miSlideCount);
  ShowButton("ContinueButton", false);
  if (const std::shared_ptr<Kit::TTimeAnimation> timeline = FindTimeline(SlideClip(n))) {
    timeline->RestartTree();
    // The timeline keeps this callback, so it holds the screen weakly and does nothing once the
    // screen is gone.
    const std::weak_ptr<TMenuBase> weak = mWeakSelf;
    timeline->SetNamedFrameCallback("finish", [weak] {
      if (const auto self = std::dynamic_pointer_cast<TMenuCutscene>(weak.lock())) self->Advance();
    });
  }
}

void TMenuCutscene::Advance() {
  // With 3 slides, slide 1 leads to slide 2, and slide 2 ends the cutscene because 2 + 1 equals
  // the count.
  if (miCurrentSlide + 1 != miSlideCount)
    GoToSlide(miCurrentSlide + 1);
  else
    Finish();
}

bool TMenuCutscene::JumpToMark(const std::string& mark) {
  const std::shared_ptr<Kit::TTimeAnimation> timeline = FindTimeline(SlideClip(miCurrentSlide));
  if (!timeline) return false;
  // Taken before the timeline is sent to the mark, since the distance is needed afterwards: from
  // frame 30 to a mark at 80, the clips below are moved on by 50.
  const int from = timeline->GetFrame();
  const int entry = timeline->GotoNextNamedFrame(mark);
  if (entry < 0) return false;
  const int to = timeline->GetNamedFrameTime(mark, entry);
  if (to < 0 || to <= from) return false;
  const std::shared_ptr<Kit::ClipBase> owner = timeline->GetOwner();
  if (!owner) return true;
  // For "next" only the owner's children are moved on; for another mark the owner's own content is
  // stepped as well.
  if (mark == "next") {
    const Kit::ClipBase::ChildList children = owner->GetChildren();
    for (const auto& child : children) FastForward(child, to - from);
  } else {
    FastForward(owner, to - from);
  }
  return true;
}

void TMenuCutscene::Finish() {
  // The switch takes this screen off the stack; it lives until the end of
  // this call.
  const std::shared_ptr<TMenuBase> keep = mWeakSelf.lock();
  const std::shared_ptr<TMenuManager> menus = ScreenAccess::Menus(*this);
  if (!menus) return;
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // A current game profile can only be reached through an application, so this first test also
  // guards the uses of app after it. Level and stage are read before the switch below.
  const bool gameOver = ScreenAccess::CurrentGameProfile(*this) && miKind == kAfterStage &&
                        app->GetSession().GetLevel() == kLastLevel &&
                        app->GetSession().GetStage() == kLastStage;
  menus->SwitchTo(EMenuId::ID_NEXT, {});
  if (gameOver) menus->ShowMenu(EMenuId::ID_CREDITS, {});
}

void TMenuCutscene::OnKeyDown(const int key) {
  if (key == kKeySpace) {
    GoToSlide(miCurrentSlide + 1);
    // Space on the last slide asks for an index past the end, which GoToSlide turns into -1, and
    // so ends the cutscene.
    if (miCurrentSlide == -1) Finish();
  } else if (key == kKeyEscape) {
    Finish();
  }
}

void TMenuCutscene::OnButtonClick(const ButtonPtr& button) {
  if (!button) return;
  const std::string& name = button->mName;
  // Part of the name is enough, so a layout can hold several such buttons, for example
  // "JumpButton1" and "JumpButton2".
  if (name.find("JumpButton") != std::string::npos) {
    // With no later "next" mark to reach on this slide, the click moves on as if the slide had
    // finished.
    if (!JumpToMark("next")) Advance();
  } else if (name == "NextButton") {
    // The next slide is opened directly only when no "finish" mark lies ahead.
    if (!JumpToMark("finish")) GoToSlide(miCurrentSlide + 1);
  } else if (name == "PreviousButton") {
    GoToSlide(miCurrentSlide - 1);
  } else if (name == "PlayButton" || name == "SkipButton" || name == "ContinueButton") {
    Finish();
  }
}
