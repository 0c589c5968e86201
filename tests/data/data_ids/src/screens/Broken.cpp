// A screen of the data-id check's fixture: every id below but the ones
// marked "declared" or "not an id" is missing from the fixture's data.
#include <string>
#include <vector>

namespace {

// A literal in a comment is no use: "IMAGE_IN_A_COMMENT".
const char* const kStartupGroups[] = {"Init", "GroupMissingFromAnArray"};

}  // namespace

void Broken::GetResourceGroups(std::vector<std::string>& groups, std::vector<std::string>&) {
  for (const char* name : kStartupGroups) groups.emplace_back(name);
  groups.emplace_back("GroupMissingFromAFunction");
  if (groups.empty()) Report("the group \"" + groups.front() + "\" is unknown");
}

void Broken::Show() {
  Draw(GetImage("IMAGE_DECLARED"));
  Draw(GetImage("IMAGE_GENERATED"));
  Draw(GetImage("IMAGE_MISSING"));
  Draw(GetImage(std::string("IMAGE_") + "PUT_TOGETHER"));
  PlayMenuSound("SND_MISSING");
  SetTitle(GetString("TEXT_DECLARED"));
  SetTitle(GetString("TEXT_MISSING_IN_CODE"));
}
