#include "profile/ProfileArchive.h"

#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <exception>
#include <sstream>

namespace Kit {

namespace {

using boost::serialization::make_nvp;

// Profile files carry archive version 5 whatever the library writes today;
// the reader accepts that version and every later one it knows.
constexpr wchar_t kRootTagStart[] = L"<boost_serialization signature=\"serialization::archive\" version=\"";
constexpr wchar_t kFileArchiveVersion[] = L"5";

// The "profile" item: the record, read or written with the manager's keys.
struct ProfileItem {
  PlayerProfile& profile;
  const ProfileManager& keys;

  template <class Archive>
  void serialize(Archive& archive, const unsigned int) {
    if constexpr (Archive::is_saving::value)
      profile.SaveRecord(archive, keys);
    else
      profile.LoadRecord(archive, keys);
  }
};

bool SetArchiveVersion(std::wstring& text) {
  const size_t start = text.find(kRootTagStart);
  if (start == std::wstring::npos) return false;
  const size_t first = start + std::char_traits<wchar_t>::length(kRootTagStart);
  const size_t end = text.find(L'"', first);
  if (end == std::wstring::npos) return false;
  text.replace(first, end - first, kFileArchiveVersion);
  return true;
}

}  // namespace

std::optional<std::wstring> WriteProfileArchive(PlayerProfile& profile, const ProfileManager& keys) {
  std::wostringstream stream;
  try {
    boost::archive::xml_woarchive archive(stream);
    const std::wstring name = profile.m_Name;
    const ProfileItem item{profile, keys};
    archive << make_nvp("name", name);
    archive << make_nvp("profile", item);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (!stream) return std::nullopt;
  std::wstring text = stream.str();
  if (!SetArchiveVersion(text)) return std::nullopt;
  return text;
}

ArchiveNameResult ReadProfileArchiveName(const std::wstring& text, std::wstring& name) {
  std::wistringstream stream(text);
  std::optional<boost::archive::xml_wiarchive> archive;
  try {
    archive.emplace(stream);
  } catch (const std::exception&) {
    return ArchiveNameResult::BadHeader;
  }
  try {
    std::wstring read;
    *archive >> make_nvp("name", read);
    name = read;
  } catch (const std::exception&) {
    return ArchiveNameResult::BadName;
  }
  return ArchiveNameResult::Read;
}

bool ReadProfileArchive(const std::wstring& text, PlayerProfile& profile, const ProfileManager& keys) {
  std::wistringstream stream(text);
  try {
    boost::archive::xml_wiarchive archive(stream);
    std::wstring name;
    ProfileItem item{profile, keys};
    archive >> make_nvp("name", name);
    archive >> make_nvp("profile", item);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace Kit
