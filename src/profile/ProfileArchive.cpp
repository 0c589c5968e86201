#include "profile/ProfileArchive.h"

#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <exception>
#include <iterator>
#include <optional>
#include <sstream>

namespace Kit {

namespace {

using boost::serialization::make_nvp;

// Profile files carry archive version 5 whatever the library writes today;
// the reader takes every version the library knows, 5 included.
constexpr wchar_t kRootTagStart[] =
    L"<boost_serialization signature=\"serialization::archive\" version=\"";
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

constexpr wchar_t kEndTag[] = L"</boost_serialization>";

enum class ArchiveReadResult { Read, BadHeader, BadBody };

// The input archive checks the end tag when it is destroyed, and throws
// from its destructor when that fails (a truncated file, or a read that
// stopped half way), which would end the program. So once reading is
// over, the stream is given a bare end tag to check instead; a reader
// that needs the end tag checks the rest of the stream itself.
template <class Read>
ArchiveReadResult ReadArchive(const std::wstring& text, Read read) {
  std::wistringstream stream(text);
  std::optional<boost::archive::xml_wiarchive> archive;
  try {
    archive.emplace(stream);
  } catch (const std::exception&) {
    return ArchiveReadResult::BadHeader;
  }
  ArchiveReadResult result = ArchiveReadResult::Read;
  try {
    read(*archive, stream);
  } catch (const std::exception&) {
    result = ArchiveReadResult::BadBody;
  }
  stream.clear();
  stream.str(kEndTag);
  archive.reset();
  return result;
}

bool OnlyEndTagRemains(std::wistream& stream) {
  std::wstring rest{std::istreambuf_iterator<wchar_t>(stream), std::istreambuf_iterator<wchar_t>()};
  const wchar_t* const blanks = L" \t\r\n";
  const size_t first = rest.find_first_not_of(blanks);
  if (first == std::wstring::npos) return false;
  return rest.substr(first, rest.find_last_not_of(blanks) + 1 - first) == kEndTag;
}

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

std::optional<std::wstring> WriteProfileArchive(PlayerProfile& profile,
                                                const ProfileManager& keys) {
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
  std::wstring read;
  const ArchiveReadResult result =
      ReadArchive(text, [&](boost::archive::xml_wiarchive& archive, std::wistream&) {
        archive >> make_nvp("name", read);
      });
  switch (result) {
    case ArchiveReadResult::BadHeader:
      return ArchiveNameResult::BadHeader;
    case ArchiveReadResult::BadBody:
      return ArchiveNameResult::BadName;
    case ArchiveReadResult::Read:
      break;
  }
  name = read;
  return ArchiveNameResult::Read;
}

bool ReadProfileArchive(const std::wstring& text, PlayerProfile& profile,
                        const ProfileManager& keys) {
  const ArchiveReadResult result =
      ReadArchive(text, [&](boost::archive::xml_wiarchive& archive, std::wistream& stream) {
        std::wstring name;
        ProfileItem item{profile, keys};
        archive >> make_nvp("name", name);
        archive >> make_nvp("profile", item);
        if (!OnlyEndTagRemains(stream))
          throw boost::archive::archive_exception(
              boost::archive::archive_exception::input_stream_error);
      });
  return result == ArchiveReadResult::Read;
}

}  // namespace Kit
