#pragma once

#include <memory>
#include <stdexcept>
#include <string>

class THotelImpl;
struct TButton;
namespace Kit {
class ClipBase;
struct TGraphNode;
}  // namespace Kit

// A set-up failure that has already been reported, naming the level file
// and what it lacks.
class SetUpFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The level's building, step by step: each step makes one kind of the
// shift's objects from the owner screen's scene and its configuration and
// fills the shift's members with them. The shift's set-up calls them in
// the order the objects depend on each other.
class TShiftSetUp {
 public:
  explicit TShiftSetUp(THotelImpl& shift) : mShift(shift) {}

  // Gives what it is handed, or reports the level file and the missing
  // part and ends the set-up.
  template <class T>
  T Require(T found, const std::string& missing) const;
  void BuildCustomerSchedule();
  void CreatePlayer(const std::shared_ptr<Kit::ClipBase>& clip,
                    const std::shared_ptr<Kit::TGraphNode>& start);
  void CreateServant(const std::shared_ptr<Kit::ClipBase>& clip,
                     const std::shared_ptr<Kit::TGraphNode>& start);
  void CreateElevators();
  void CreateIntruders(const std::shared_ptr<Kit::ClipBase>& characters);
  void CreateRooms();
  void CreateReceptions();
  // Every structured "...Def" variable of the stage becomes a clickable area.
  void CreateDefinitionButtons();
  void CreateTutorial();
  void CreateHealthMeter(const std::shared_ptr<Kit::ClipBase>& clip);
  void CreateActionQueues();
  void ApplyUpgrades();
  void BindShopButton();

 private:
  void BindDefinitionButton(const std::string& name, const std::shared_ptr<TButton>& button);

  THotelImpl& mShift;
};
