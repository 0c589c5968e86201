#pragma once

#include "menu/TMenuBase.h"
#include "widgets/EditListener.h"

#include <functional>
#include <memory>
#include <string>

namespace Kit {
class EditWidget;
}

// The dialog in which a player types the name of a new profile. The field
// takes letters, digits, blanks (not leading ones) and "_"; two clips tell
// whether the name is still free, ignoring letter case, and two more that
// a character was refused or that the name is as long as it can be; Create (or Enter)
// stores, selects and makes current the new profile and closes the dialog.
// In first-profile mode Cancel is disabled and the difficulty dialog
// follows.
class TMenuCreateProfileDialog : public TMenuBase, public Kit::EditListener {
 public:
  TMenuCreateProfileDialog();
  ~TMenuCreateProfileDialog() override;

  void AddedToManager(Kit::WidgetManager* manager) override;
  void RemovedFromManager(Kit::WidgetManager* manager) override;
  void GotFocus() override;
  void Init(const std::shared_ptr<TMenuBase>& self, const std::shared_ptr<IMenuHost>& app,
            const std::string& xmlPath, Recreate recreate) override;
  void Load() override;
  void OnButtonClick(const ButtonPtr& button) override;
  virtual void SetFirstProfileMode();

  void SetOnProfileCreated(std::function<void()> onCreated) {
    mOnProfileCreated = std::move(onCreated);
  }

  // The field's listener.
  void TextEntered(int id, const std::wstring& text) override;
  bool AllowChar(int id, wchar_t ch) override;
  bool AllowText(int id, const std::wstring& text, bool& keep) override;
  void CharNotShown(int id, wchar_t ch) override;

  // The field's limit: 15 characters for product 0, 8 for this game, 16
  // for any other product.
  static int MaxNameLength(int productIndex);
  // The form in which a name is stored: every backslash doubled.
  static std::wstring StoredName(const std::wstring& name);

  std::shared_ptr<Kit::EditWidget> GetEditWidget() const { return mEditWidget; }
  bool IsFirstProfileMode() const { return mbFirstProfileMode; }

 private:
  void ShowNameWarning(bool collides);
  // One note below the field at a time: a character refused (until the
  // next change of the name), or the name at the field's limit.
  enum class Notice { None, Refused, Limit };
  void ShowNotice(Notice notice);
  // A stored profile has the name, exactly or ignoring letter case.
  bool Collides(const std::wstring& trimmed);
  void CreateProfile(const std::wstring& name);
  int ProductIndex() const;

  std::shared_ptr<Kit::EditWidget> mEditWidget;
  ButtonPtr mCreateButton;
  ButtonPtr mCancelButton;
  bool mbFirstProfileMode = false;
  std::function<void()> mOnProfileCreated;
};
