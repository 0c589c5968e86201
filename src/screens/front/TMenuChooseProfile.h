#pragma once

#include "menu/TMenuBase.h"

#include <memory>
#include <string>
#include <vector>

class TProfileInfo;

namespace Kit {
class ClipBase;
}

// The list of stored profiles in the layout's slots: name, creation date,
// level, stage and points of each; a check button per slot picks one, which
// Select makes current, Delete removes after a confirmation and Back
// forgets again (the profile current on entry comes back). With no profile
// at all the screen opens the create dialog by itself and leaves once a
// profile was made.
class TMenuChooseProfile : public TMenuBase {
 public:
  struct TProfileSlot {
    std::shared_ptr<TProfileInfo> mProfile;
    ButtonPtr mButton;
    std::shared_ptr<Kit::ClipBase> mClip;
  };
  using SlotPtr = std::shared_ptr<TProfileSlot>;

  ~TMenuChooseProfile() override;

  void AddedToManager(Kit::WidgetManager* manager) override;
  void ScreenActivated() override;
  void SetDisabled(bool disabled) override;
  void GetResourceGroups(std::vector<std::string>& groups,
                         std::vector<std::string>& atlases) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  void OnButtonCheck(const ButtonPtr& button) override;

  // The confirmation's yes-answer.
  void DeleteSelectedProfile();

  const std::vector<SlotPtr>& GetSlots() const { return mSlots; }
  SlotPtr GetSelectedSlot() const { return mSelectedSlot; }

 private:
  void BuildSlots();
  void RefreshSlots();
  void FillSlot(const TProfileSlot& slot);
  void SelectByName(const std::wstring& name);
  // Marks that the create dialog was opened from here.
  std::function<void()> ProfileCreatedNotice();

  std::vector<SlotPtr> mSlots;
  SlotPtr mSelectedSlot;
  std::wstring msInitialProfileName;
  ButtonPtr mCreateButton;
  ButtonPtr mDeleteButton;
  ButtonPtr mSelectButton;
  ButtonPtr mBackButton;
  bool mbProfileCreated = false;
  bool mbNoProfiles = false;
  bool mbSlotsBuilt = false;
};
