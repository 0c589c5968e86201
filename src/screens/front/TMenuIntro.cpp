/*
 * Plays a timed series of pictures and then switches to the main menu. Load turns the usable scene
 * variables into slides with a clip each, showing just the first. UpdateF adds to the slide's
 * time, sets the veil and background colours from it and calls SkipSlide when the time is up; the
 * skip button and the space key call the same method. SkipSlide moves the index and restarts the
 * time; once the index is past the last slide, CurrentSlide gives null and UpdateF calls Finish.
 */
#include "screens/front/TMenuIntro.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "animation/TImageExRenderable.h"
#include "app/core/StringHelpers.h"
#include "app/core/StringTokens.h"
#include "app/core/System.h"
#include "clip/Clip.h"
#include "clip/Scene.h"
#include "clip/sVar.h"
#include "graphics/Graphics.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "resources/ResourceManager.h"

namespace {

const Kit::Color kBlack{0, 0, 0, 255};
const Kit::Color kWhite{255, 255, 255, 255};

// "Slide" followed by two characters that read as a decimal number.
bool IsSlideName(const std::string& name) {
  if (name.size() != 7 || name.compare(0, 5, "Slide") != 0) return false;
  int number = 0;
  return TryParse(name.substr(5), number);
}

// The manifest's image when it knows the id, else one already loaded
// under it.
std::shared_ptr<Kit::Image> FindSlideImage(const std::string& id) {
  if (!Kit::System::GetResourceManager()) return nullptr;
  if (Kit::System::GetResourceManager()->HasImage(id))
    return Kit::System::GetResourceManager()->GetImage(id);
  return Kit::System::GetResourceManager()->GetImageIfLoaded(id);
}

// The colour on the clip and on every clip below it, so that a veil or a
// ground of any content below takes it.
void ColourTree(const std::shared_ptr<Kit::ClipBase>& clip, const Kit::Color& colour) {
  if (!clip) return;
  clip->SetColor(colour);
  for (int i = 0; i < clip->GetChildCount(); ++i) ColourTree(clip->GetChild(i), colour);
}

}  // namespace

bool TryParse(const std::string& text, int& value) {
  if (text.empty()) return false;
  // strtol sets errno on overflow but does not clear it on success, so a value left from an
  // earlier call would reject a good number.
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + text.size() || errno == ERANGE) return false;
  if (parsed < std::numeric_limits<int>::min() || parsed > std::numeric_limits<int>::max())
    return false;
  value = static_cast<int>(parsed);
  return true;
}

TMenuIntro::~TMenuIntro() = default;

void TMenuIntro::Load() {
  TMenuBase::Load();
  mSkipButton = FindButton("SkipButton");
  mSlides.clear();
  const std::shared_ptr<Kit::ClipBase> holder = mScene ? mScene->GetClip("_root.Slides") : nullptr;
  if (mScene) {
    for (const auto& [name, var] : mScene->mVars) {
      if (!var || !IsSlideName(name)) continue;
      auto slide = std::make_shared<TSlide>();
      var->GetFloat("in", slide->mfIn, 0.0f);
      var->GetFloat("out", slide->mfOut, 0.0f);
      var->GetFloat("hold", slide->mfHold, 1.0f);
      var->GetBool("skippable", slide->mbSkippable, true);
      bool silent = false;
      var->GetBool("silent", silent, false);
      char clipName[16];
      // Numbered by the slides kept so far, not by the variable: if "Slide00" is dropped,
      // "Slide01" gets the clip name "Slide00".
      std::snprintf(clipName, sizeof clipName, "Slide%02d", static_cast<int>(mSlides.size()));
      slide->mClip = Kit::Clip::CreateDetached(clipName);

      std::string background;
      if (var->GetString("background", background, "")) {
        const std::string colour = Kit::ToLowerCopy(Kit::TrimString(background));
        if (colour == "white") slide->mBackgroundColor = kWhite;
      }

      std::string imageId;
      if (!var->GetString("image", imageId, "")) continue;
      slide->mImage = FindSlideImage(imageId);
      // A silent slide may lack its picture and then shows just its background for its time; a
      // slide whose "image" lookup fails is dropped even when silent.
      if (!slide->mImage && !silent) continue;
      if (slide->mImage) {
        const auto picture = slide->mClip->AddChild(
            std::make_shared<Kit::TImageExRenderable>(slide->mImage), "Image");
        if (picture) picture->SetPosition(512.0f, 384.0f);
      }
      slide->mClip->Show(mSlides.empty());
      if (holder) holder->AddChild(slide->mClip);
      mSlides.push_back(slide);
    }
    mFader = mScene->GetClip("_root.Fader");
    mBackground = mScene->GetClip("_root.Background");
  }
  mfSlideTime = 0.0f;
  miCurrentSlide = 0;
}

std::shared_ptr<TMenuIntro::TSlide> TMenuIntro::CurrentSlide() const {
  if (miCurrentSlide < 0 || miCurrentSlide >= static_cast<int>(mSlides.size())) return nullptr;
  return mSlides[static_cast<std::size_t>(miCurrentSlide)];
}

void TMenuIntro::UpdateF(const float seconds) {
  TMenuBase::UpdateF(seconds);
  const std::shared_ptr<TSlide> slide = CurrentSlide();
  if (!slide) {
    Finish();
    if (mBackground) ColourTree(mBackground, kBlack);
    return;
  }
  if (mBackground) ColourTree(mBackground, slide->mBackgroundColor);
  mfSlideTime += seconds;
  const float t = mfSlideTime;
  const float a = slide->mfIn;
  const float b = slide->mfIn + slide->mfHold;
  const float c = b + slide->mfOut;
  // With in 1, hold 2 and out 1 the limits are 1, 3 and 4: at 0.5 the level is 0.5, at 2 it is 1,
  // at 3.5 it is 0.5, and from 4 on the slide is due to leave. With out 0, c equals b, so the
  // division by the fade-out time is not reached.
  if (a != 0.0f && t < a) {
    SetFadeLevel(t / a);
  } else if (b != 0.0f && t < b) {
    SetFadeLevel(1.0f);
  } else if (c == 0.0f || !(t < c)) {
    SkipSlide();
  } else {
    SetFadeLevel(1.0f - (t - b) / slide->mfOut);
  }
}

void TMenuIntro::SetFadeLevel(const float level) {
  if (!mFader) return;
  // The veil is the opposite of the level: 0.5 gives 127 and so a veil alpha of 128, while level 1
  // leaves the veil clear.
  const int alpha = static_cast<int>(std::clamp(level * 255.0f, 0.0f, 255.0f));
  ColourTree(mFader, Kit::Color{0, 0, 0, 255 - alpha});
}

void TMenuIntro::SkipSlide() {
  const std::shared_ptr<TSlide> slide = CurrentSlide();
  if (!slide) return;
  const float end = slide->mfIn + slide->mfHold + slide->mfOut;
  // The limit is strict: a slide that may not be cut short stays at exactly its end time and
  // leaves at a later update.
  if (!slide->mbSkippable && !(mfSlideTime > end)) return;
  if (slide->mClip) slide->mClip->Show(false);
  ++miCurrentSlide;
  mfSlideTime = 0.0f;
  if (const std::shared_ptr<TSlide> next = CurrentSlide(); next && next->mClip)
    next->mClip->Show(true);
}

void TMenuIntro::Finish() {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  if (const std::shared_ptr<TMenuManager> menus = app ? app->GetMenuManager() : nullptr)
    menus->SwitchTo(EMenuId::ID_MAIN, {});
}

void TMenuIntro::Draw(Kit::Graphics& g) {
  g.SetColor(kBlack);
  g.FillRect(0.0f, 0.0f, static_cast<float>(mWidth), static_cast<float>(mHeight));
  TMenuBase::Draw(g);
}

void TMenuIntro::OnButtonClick(const ButtonPtr& button) {
  // The null test keeps an empty button from matching a skip button the layout does not have.
  if (button && button == mSkipButton) SkipSlide();
}

void TMenuIntro::OnKeyDown(const int key) {
  if (key == 32) SkipSlide();
}
