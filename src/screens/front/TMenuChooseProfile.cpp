/*
 * Binds the layout's numbered slots to the profile manager's list and keeps one slot as the
 * selection. Load builds the slots, and RefreshSlots rereads the manager on loading, activation, a
 * check and a deletion, so that slot i shows profile info i. Clicks act on the selected slot
 * through the menu and profile managers. Callbacks that run later hold the screen by weak pointer,
 * since it may be gone by then.
 */
#include "screens/front/TMenuChooseProfile.h"

#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TMenuManager.h"
#include "profile/TProfile.h"
#include "profile/TProfileInfo.h"
#include "profile/TProfileManager.h"
#include "screens/ScreenAccess.h"
#include "screens/front/TMenuConfirmDialog.h"
#include "screens/front/TMenuCreateProfileDialog.h"

#include <cstdio>
#include <ctime>

namespace {

// At most this many profiles can be stored.
constexpr int kMaxProfiles = 8;

// Text beyond 63 characters is cut, and the format must hold exactly one int conversion.
std::string Formatted(const char* format, int value) {
  char text[64];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Gives the day in local time, or an empty string when the time cannot be converted.
std::string CreationDate(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm local{};
  if (localtime_r(&time, &local) == nullptr) return {};
  char text[32];
  // The tm fields count months from 0 and years from 1900: tm_mon 2 prints as 03 and tm_year 100
  // as 2000.
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mday, local.tm_mon + 1,
                local.tm_year + 1900);
  return text;
}

}  // namespace

TMenuChooseProfile::~TMenuChooseProfile() = default;

void TMenuChooseProfile::GetResourceGroups(std::vector<std::string>& groups,
                                           std::vector<std::string>& atlases) {
  for (const char* name : {"Menu", "MainMenuBackground"}) {
    groups.emplace_back(name);
    atlases.emplace_back(name);
  }
}

void TMenuChooseProfile::Load() {
  TMenuBase::Load();
  mCreateButton = FindButton("CreateButton");
  mDeleteButton = FindButton("DeleteButton");
  mSelectButton = FindButton("SelectButton");
  mBackButton = FindButton("BackButton");
  mbProfileCreated = false;
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  // Noted on loading, before a profile can be created from here; ScreenActivated acts on it once.
  mbNoProfiles = profiles && profiles->GetProfileInfoCount() == 0;
  // Kept as a name, not as a pointer, because Back looks the profile up again by it.
  if (profiles && profiles->GetCurrentProfile())
    msInitialProfileName = profiles->GetCurrentProfile()->GetName();
  BuildSlots();
  mbSlotsBuilt = true;
  RefreshSlots();
}

void TMenuChooseProfile::AddedToManager(Kit::WidgetManager* manager) {
  TMenuBase::AddedToManager(manager);
  RefreshSlots();
}

void TMenuChooseProfile::SetDisabled(const bool disabled) {
  TMenuBase::SetDisabled(disabled);
  // A call that comes before Load has built the slots leaves them alone.
  if (mbSlotsBuilt) RefreshSlots();
}

void TMenuChooseProfile::BuildSlots() {
  mSlots.clear();
  if (!mScene || !mScene->mRoot) return;
  // The layout decides how many slots there are. Counting stops at the first number that lacks its
  // button or its clip: with buttons 0 to 2 but clips 0 and 1, two slots result, and slots after a
  // gap are left out.
  for (int i = 0;; ++i) {
    const ButtonPtr button = FindButton("SelectSlot" + std::to_string(i) + "Button");
    const std::shared_ptr<Kit::ClipBase> clip =
        mScene->mRoot->FindChild("List.Slot" + std::to_string(i));
    if (!button || !clip) break;
    auto slot = std::make_shared<TProfileSlot>();
    slot->mButton = button;
    slot->mClip = clip;
    mSlots.push_back(slot);
  }
}

// Needs a slot whose profile and clip are both set, which RefreshSlots sees to. Text clips that
// the layout lacks are skipped.
void TMenuChooseProfile::FillSlot(const TProfileSlot& slot) {
  TProfileInfo& info = *slot.mProfile;
  const auto set = [&](const char* child, const std::wstring& text) {
    if (const std::shared_ptr<Kit::ClipBase> clip = slot.mClip->FindChild(child))
      Kit::SetTextWithShadows(text, clip);
  };
  const auto setA = [&](const char* child, const std::string& text) {
    if (const std::shared_ptr<Kit::ClipBase> clip = slot.mClip->FindChild(child))
      Kit::SetTextWithShadowsA(text, clip);
  };
  set("ProfileName", info.GetName());
  setA("TimeStamp", CreationDate(info.GetCreationTime()));
  const int level = info.GetCurrentLevel();
  const int stage = info.GetCurrentStage();
  // Level and stage count from 0, and a negative value means there is none to show: 0 prints as
  // "Level: 1", -1 clears the text.
  setA("Level", level < 0 ? std::string() : Formatted("Level: %d", level + 1));
  setA("Stage", stage < 0 ? std::string() : Formatted("Stage: %d", stage + 1));
  setA("Points", Formatted("Points: %d", info.GetPointCount()));
}

void TMenuChooseProfile::RefreshSlots() {
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  // The selection is remembered by slot, not by profile, so after a deletion the same slot may
  // stand for another profile.
  const SlotPtr remembered = mSelectedSlot;
  int shown = 0;
  for (std::size_t i = 0; i < mSlots.size(); ++i) {
    TProfileSlot& slot = *mSlots[i];
    slot.mProfile = profiles ? profiles->GetProfileInfo(static_cast<int>(i)) : nullptr;
    if (!slot.mProfile) {
      slot.mClip->Show(false);
      slot.mButton->Uncheck();
      continue;
    }
    slot.mClip->Show(true);
    FillSlot(slot);
    if (mSlots[i] == remembered) {
      slot.mButton->Check();
      mSelectedSlot = mSlots[i];
    } else {
      slot.mButton->Uncheck();
    }
    ++shown;
  }
  // With 7 filled slots Create stays enabled, with 8 it is disabled. Profiles beyond the layout's
  // slots are not counted.
  if (mCreateButton) mCreateButton->SetEnabled(shown < kMaxProfiles);
  // These three need a selection; with nothing checked, they stay disabled.
  for (const ButtonPtr& button : {mDeleteButton, mSelectButton, mBackButton}) {
    if (button) button->SetEnabled(remembered != nullptr);
  }
}

void TMenuChooseProfile::OnButtonCheck(const ButtonPtr& button) {
  // The old selection goes first, so a check button that belongs to no slot leaves nothing
  // selected.
  mSelectedSlot.reset();
  for (const SlotPtr& slot : mSlots) {
    if (slot->mButton == button) {
      mSelectedSlot = slot;
      break;
    }
  }
  RefreshSlots();
}

void TMenuChooseProfile::SelectByName(const std::wstring& name) {
  if (const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this))
    profiles->SelectProfile(name);
}

std::function<void()> TMenuChooseProfile::ProfileCreatedNotice() {
  const std::weak_ptr<TMenuChooseProfile> self =
      std::dynamic_pointer_cast<TMenuChooseProfile>(mWeakSelf.lock());
  return [self] {
    if (const std::shared_ptr<TMenuChooseProfile> screen = self.lock())
      screen->mbProfileCreated = true;
  };
}

void TMenuChooseProfile::OnButtonClick(const ButtonPtr& button) {
  const std::shared_ptr<TMenuManager> menus = ScreenAccess::Menus(*this);
  if (!menus) return;
  if (button == mCreateButton) {
    menus->ShowMenu(EMenuId::ID_CREATE_PROFILE, {});
    // ShowMenu comes first because the dialog is looked up as the top menu. If a menu of another
    // class is there, no notice is set.
    if (const auto dialog = ScreenAccess::GetMenuAs<TMenuCreateProfileDialog>(menus))
      dialog->SetOnProfileCreated(ProfileCreatedNotice());
  } else if (button == mDeleteButton) {
    menus->ShowMenu(EMenuId::ID_CONFIRM_DIALOG, {});
    const std::weak_ptr<TMenuChooseProfile> self =
        std::dynamic_pointer_cast<TMenuChooseProfile>(mWeakSelf.lock());
    if (const auto dialog = ScreenAccess::GetMenuAs<TMenuConfirmDialog>(menus)) {
      // The answer comes in a later click, so DeleteSelectedProfile looks at the selection again
      // at that time.
      dialog->SetOnYes([self] {
        if (const std::shared_ptr<TMenuChooseProfile> screen = self.lock())
          screen->DeleteSelectedProfile();
      });
    }
  } else if (button == mSelectButton) {
    if (mSelectedSlot && mSelectedSlot->mProfile) SelectByName(mSelectedSlot->mProfile->GetName());
    menus->SwitchTo(EMenuId::ID_BACK, {});
  } else if (button == mBackButton) {
    // Leaving is the button's own "next" or "dialog" key.
    if (!msInitialProfileName.empty()) {
      // The name from entry wins over the selection. It is empty when no profile was current or
      // when that profile was deleted here, and then the selected slot's profile becomes current.
      SelectByName(msInitialProfileName);
    } else if (mSelectedSlot && mSelectedSlot->mProfile) {
      SelectByName(mSelectedSlot->mProfile->GetName());
    }
  }
}

void TMenuChooseProfile::ScreenActivated() {
  TMenuBase::ScreenActivated();
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (profiles && profiles->GetCurrentProfile()) {
    const std::wstring& current = profiles->GetCurrentProfile()->GetName();
    for (const SlotPtr& slot : mSlots) {
      if (slot->mProfile && slot->mProfile->GetName() == current) {
        // If no slot shows the current profile, the earlier selection stays.
        mSelectedSlot = slot;
        break;
      }
    }
  }
  RefreshSlots();
  const std::weak_ptr<TMenuChooseProfile> self =
      std::dynamic_pointer_cast<TMenuChooseProfile>(mWeakSelf.lock());
  if (mbNoProfiles) {
    // Cleared at once, so that later activations do not open the create dialog by themselves
    // again.
    mbNoProfiles = false;
    const std::function<void()> notice = ProfileCreatedNotice();
    // The menu change waits for the command manager, so it does not happen inside this activation;
    // the screen is looked up again when the command runs.
    ScreenAccess::Defer(*this, [self, notice] {
      const std::shared_ptr<TMenuChooseProfile> screen = self.lock();
      const std::shared_ptr<TMenuManager> menus = screen ? ScreenAccess::Menus(*screen) : nullptr;
      if (menus)
        menus->ShowMenu(EMenuId::ID_CREATE_PROFILE,
                        [notice](const std::shared_ptr<TMenuBase>&) { notice(); });
    });
  } else if (mbProfileCreated) {
    ScreenAccess::Defer(*this, [self] {
      const std::shared_ptr<TMenuChooseProfile> screen = self.lock();
      if (const auto menus = screen ? ScreenAccess::Menus(*screen) : nullptr)
        menus->SwitchTo(EMenuId::ID_BACK, {});
    });
  }
}

void TMenuChooseProfile::DeleteSelectedProfile() {
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (!profiles || !mSelectedSlot || !mSelectedSlot->mProfile) return;
  // A copy, so that the name does not depend on the slot's profile info while the manager changes.
  const std::wstring name = mSelectedSlot->mProfile->GetName();
  // The manager deletes whichever profile is current, so the selected one has to be made current
  // first.
  profiles->SelectProfile(name);
  // Otherwise Back would ask for a name that has just been deleted.
  if (msInitialProfileName == name) msInitialProfileName.clear();
  profiles->DeleteCurrentProfile();
  // Reads the changed list into the slots before a successor is sought; the loop below would
  // otherwise still find the deleted profile.
  RefreshSlots();
  // The first filled slot takes over as the selection and its profile becomes current. With no
  // profile left, nothing is selected.
  mSelectedSlot.reset();
  for (const SlotPtr& slot : mSlots) {
    if (!slot->mProfile) continue;
    mSelectedSlot = slot;
    profiles->SelectProfile(slot->mProfile->GetName());
    break;
  }
}
