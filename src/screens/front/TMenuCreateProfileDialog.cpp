/*
 * Runs the name field as its listener: AllowChar judges single characters, and AllowText judges
 * the whole text and sets the Create button and the notes from it. The button and Enter both end
 * in CreateProfile, which stores the name and closes the dialog. Names are trimmed first, and
 * StoredName is applied just before a lookup or a write. SetFirstProfileMode has to come after
 * Init, which clears that mode.
 */
#include "screens/front/TMenuCreateProfileDialog.h"

#include "menu/IMenuHost.h"
#include "menu/TGameSession.h"
#include "app/core/CharacterLocale.h"
#include "app/core/OSServices.h"
#include "app/core/System.h"
#include "clip/ClipBase.h"
#include "clip/Scene.h"
#include "menu/ClipUiHelpers.h"
#include "menu/EMenuId.h"
#include "menu/TButton.h"
#include "menu/TButtonEx.h"
#include "menu/TMenuManager.h"
#include "profile/TProfileInfo.h"
#include "profile/TProfileManager.h"
#include "resources/Font.h"
#include "screens/ScreenAccess.h"
#include "widgets/EditWidget.h"
#include "widgets/WidgetManager.h"

#include <cwctype>

namespace {

// The character tests and case comparisons follow the player's own locale.
class UserLocale : public Kit::CharacterLocale {
 public:
  UserLocale() : CharacterLocale(Name()) {}

 private:
  // Static because it is called while the base class is not yet constructed.
  static std::string Name() {
    const std::shared_ptr<Kit::OSServices> services = Kit::System::GetServices();
    return services ? services->GetLocaleName() : std::string();
  }
};

// Compares character by character through towlower, which follows the C locale in force, so the
// caller sets up a UserLocale first. Names of different lengths never match.
bool EqualIgnoringCase(const std::wstring& a, const std::wstring& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
      return false;
  }
  return true;
}

}  // namespace

TMenuCreateProfileDialog::TMenuCreateProfileDialog() = default;

TMenuCreateProfileDialog::~TMenuCreateProfileDialog() {
  // The widget is shared and may outlive the dialog, so it must not keep a pointer to a listener
  // that is gone.
  if (mEditWidget) mEditWidget->mEditListener = nullptr;
}

int TMenuCreateProfileDialog::MaxNameLength(const int productIndex) {
  if (productIndex == 0) return 15;
  if (productIndex == 1) return 8;
  return 16;
}

std::wstring TMenuCreateProfileDialog::StoredName(const std::wstring& name) {
  std::wstring stored;
  stored.reserve(name.size());
  for (const wchar_t c : name) {
    // A typed a\b becomes a\\b, three characters stored as four, so the field's limit holds for
    // the typed form and not for the stored one.
    stored.push_back(c);
    if (c == L'\\') stored.push_back(c);
  }
  return stored;
}

int TMenuCreateProfileDialog::ProductIndex() const {
  const std::shared_ptr<IMenuHost> app = GetApplication();
  // Without an application, -1 matches no product: MaxNameLength then gives 16, and AllowChar
  // takes blanks.
  return app ? app->GetProductIndex() : -1;
}

void TMenuCreateProfileDialog::Init(const std::shared_ptr<TMenuBase>& self,
                                    const std::shared_ptr<IMenuHost>& app,
                                    const std::string& xmlPath, Recreate recreate) {
  TMenuBase::Init(self, app, xmlPath, std::move(recreate));
  mbFirstProfileMode = false;
}

void TMenuCreateProfileDialog::SetFirstProfileMode() {
  mbFirstProfileMode = true;
  // Serves a call made after Load. When the call comes earlier there is no button yet, and Load
  // disables Cancel from the flag.
  if (mCancelButton) mCancelButton->SetEnabled(false);
}

void TMenuCreateProfileDialog::Load() {
  TMenuBase::Load();
  mCreateButton = FindButton("CreateButton");
  // The field starts without a name, so Create stays disabled until AllowText has seen one that is
  // free.
  if (mCreateButton) mCreateButton->SetEnabled(false);
  mCancelButton = FindButton("CancelButton");
  if (mCancelButton && mbFirstProfileMode) mCancelButton->SetEnabled(false);

  const ButtonPtr field = FindButton("EditButton");
  mEditWidget = std::make_shared<Kit::EditWidget>(0, this);
  mEditWidget->SetMaxChars(MaxNameLength(ProductIndex()));
  // Only the layout's art shows behind the text.
  mEditWidget->mDrawBackground = false;
  mEditWidget->mDrawBorder = false;
  // The name in the labels' cream on the dark field; a selection in gold.
  mEditWidget->SetColor(2, Kit::Color(244, 230, 200));
  mEditWidget->SetColor(3, Kit::Color(214, 170, 86));
  mEditWidget->SetColor(4, Kit::Color(30, 18, 42));
  // The layout's button lends the field its font and rectangle. A font of another class than
  // Kit::Font comes out of the cast as null.
  if (field && field->mWidget) {
    mEditWidget->SetFont(dynamic_cast<Kit::Font*>(field->mWidget->mFont));
    mEditWidget->Resize(static_cast<int>(field->mWidget->mX), static_cast<int>(field->mWidget->mY),
                        field->mWidget->mWidth, field->mWidget->mHeight);
  }
}

void TMenuCreateProfileDialog::AddedToManager(Kit::WidgetManager* manager) {
  TMenuBase::AddedToManager(manager);
  // The manager is given a raw pointer; mEditWidget keeps the widget alive until
  // RemovedFromManager has taken it out again.
  if (manager != nullptr && mEditWidget) manager->AddWidget(mEditWidget.get());
}

void TMenuCreateProfileDialog::RemovedFromManager(Kit::WidgetManager* manager) {
  if (manager != nullptr && mEditWidget) manager->RemoveWidget(mEditWidget.get());
  TMenuBase::RemovedFromManager(manager);
}

void TMenuCreateProfileDialog::GotFocus() {
  TMenuBase::GotFocus();
  // Lets the player type at once, without clicking the field first.
  if (mWidgetManager != nullptr && mEditWidget) mWidgetManager->SetFocus(mEditWidget.get());
}

void TMenuCreateProfileDialog::OnButtonClick(const ButtonPtr& button) {
  if (button != mCreateButton || !mEditWidget) return;
  // The name is not checked again here: AllowText enables Create only for a name that is not empty
  // and does not collide.
  CreateProfile(Kit::TrimWide(mEditWidget->GetText()));
  // Moved out and emptied before the call, so the notice runs at most once, even if it sets a new
  // one.
  const std::function<void()> onCreated = std::move(mOnProfileCreated);
  mOnProfileCreated = {};
  if (onCreated) onCreated();
}

void TMenuCreateProfileDialog::TextEntered(int, const std::wstring& text) {
  // The button's state carries AllowText's last verdict, including a collision that differs only
  // in case; the lookup below finds exact matches only.
  if (!AcceptsInput() || (mCreateButton && !mCreateButton->IsWidgetEnabled())) return;
  const std::wstring name = Kit::TrimWide(text);
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (profiles && profiles->FindProfileByName(StoredName(name))) {
    ShowNameWarning(true);
  } else if (!name.empty()) {
    CreateProfile(name);
  }
}

bool TMenuCreateProfileDialog::AllowChar(int, const wchar_t ch) {
  // Judged against the trimmed text, so a field holding nothing but blanks still counts as empty.
  const std::wstring current = mEditWidget ? Kit::TrimWide(mEditWidget->GetText()) : L"";
  const UserLocale locale;
  const bool space = std::iswspace(static_cast<wint_t>(ch)) != 0;
  // A blank at the start is simply not taken; any other refused character
  // gets the sign, as one the font cannot show does.
  if (current.empty() && space) return false;
  // Product 0 takes no blanks at all: there the blank in "Ann Lee" is refused and the sign shown,
  // while other products accept it.
  const bool allowed = (std::iswalnum(static_cast<wint_t>(ch)) != 0 || space || ch == L'_') &&
                       !(space && ProductIndex() == 0);
  if (!allowed) ShowNotice(Notice::Refused);
  return allowed;
}

void TMenuCreateProfileDialog::CharNotShown(int, wchar_t) { ShowNotice(Notice::Refused); }

// Stored names carry their backslashes doubled, so the typed name is
// compared in that form.
bool TMenuCreateProfileDialog::Collides(const std::wstring& trimmed) {
  const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this);
  if (!profiles) return false;
  const std::wstring stored = StoredName(trimmed);
  // The exact lookup comes first; the loop then catches names differing only in case, so a typed
  // "anna" collides with a stored "Anna".
  if (profiles->FindProfileByName(stored)) return true;
  const UserLocale locale;
  for (int i = 0; i < profiles->GetProfileInfoCount(); ++i) {
    if (const std::shared_ptr<TProfileInfo> info = profiles->GetProfileInfo(i)) {
      if (EqualIgnoringCase(info->GetName(), stored)) return true;
    }
  }
  return false;
}

bool TMenuCreateProfileDialog::AllowText(int, const std::wstring& text, bool& keep) {
  const std::wstring trimmed = Kit::TrimWide(text);
  const bool collides = Collides(trimmed);
  if (mCreateButton) mCreateButton->SetEnabled(!trimmed.empty() && !collides);
  ShowNameWarning(collides);
  // A name as long as the field takes says so: a letter more is not taken.
  const bool full = mEditWidget && static_cast<int>(text.size()) >= MaxNameLength(ProductIndex());
  // The untrimmed text counts: at a limit of 8, seven letters and a blank already show the limit
  // note. A shorter text clears an earlier refusal.
  ShowNotice(full ? Notice::Limit : Notice::None);
  keep = !collides;
  return true;
}

void TMenuCreateProfileDialog::ShowNotice(const Notice notice) {
  if (!mScene || !mScene->mRoot) return;
  if (const auto refused = mScene->mRoot->FindChild("Dialog.Refused"))
    refused->Show(notice == Notice::Refused);
  if (const auto limit = mScene->mRoot->FindChild("Dialog.Limit"))
    limit->Show(notice == Notice::Limit);
}

// The two clips exclude each other: one says the name is free, the other that it is taken.
void TMenuCreateProfileDialog::ShowNameWarning(const bool collides) {
  if (!mScene || !mScene->mRoot) return;
  if (const auto info = mScene->mRoot->FindChild("Dialog.Info")) info->Show(!collides);
  if (const auto warning = mScene->mRoot->FindChild("Dialog.Warning")) warning->Show(collides);
}

void TMenuCreateProfileDialog::CreateProfile(const std::wstring& name) {
  const std::wstring stored = StoredName(name);
  // A profile that could not be written is not selected: selecting an
  // unknown name would end the profile that was current.
  if (const std::shared_ptr<TProfileManager> profiles = ScreenAccess::Profiles(*this)) {
    if (profiles->CreateProfile(stored)) profiles->SelectProfile(stored);
  }
  const std::shared_ptr<TMenuManager> menus = ScreenAccess::Menus(*this);
  if (!menus) return;
  // Closing comes first, so that the difficulty dialog opens over the menu below and not over this
  // dialog.
  menus->SwitchTo(EMenuId::ID_BACK, {});
  if (mbFirstProfileMode) menus->ShowMenu(EMenuId::ID_CHOOSE_DIFFICULTY_DIALOG, {});
}
