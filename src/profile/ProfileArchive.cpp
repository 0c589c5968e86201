#include "profile/ProfileArchive.h"

#include "profile/PlayerProfile.h"
#include "profile/ProfileManager.h"

#include "app/core/InputLimits.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/xml_wiarchive.hpp>
#include <boost/archive/xml_woarchive.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/string.hpp>

#include <cwctype>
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

// The shortest item a list of the archive can hold, "<item></item>".
constexpr std::size_t kShortestItem = 13;
// Generous for the largest list element the record keeps (a key and value
// pair of strings).
constexpr std::uint64_t kLargestItemBytes = 128;

bool IsCharacter(std::uint64_t code) {
  return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

// The number a character reference "&#...;" or "&#x...;" at the position
// names, and where it ends; false when there is no well-formed reference.
bool ReadCharacterReference(const std::wstring& text, std::size_t at, std::uint64_t& code,
                            std::size_t& end) {
  std::size_t i = at + 2;
  const bool hex = i < text.size() && (text[i] == L'x' || text[i] == L'X');
  if (hex) ++i;
  const std::size_t first = i;
  code = 0;
  for (; i < text.size() && i - first < 16; ++i) {
    const wchar_t c = text[i];
    int digit = -1;
    if (c >= L'0' && c <= L'9')
      digit = c - L'0';
    else if (hex && c >= L'a' && c <= L'f')
      digit = c - L'a' + 10;
    else if (hex && c >= L'A' && c <= L'F')
      digit = c - L'A' + 10;
    if (digit < 0) break;
    code = code * (hex ? 16 : 10) + static_cast<std::uint64_t>(digit);
  }
  if (i == first || i >= text.size() || text[i] != L';') return false;
  end = i + 1;
  return true;
}

// A list count that the text cannot hold, or that is beyond the limit,
// would have the library allocate it whole before reading one item.
bool CountFits(const std::wstring& text, std::size_t at) {
  std::size_t i = at + 7;  // after "<count>"
  std::uint64_t count = 0;
  const std::size_t first = i;
  for (; i < text.size() && i - first < 20 && std::iswdigit(static_cast<wint_t>(text[i])); ++i)
    count = count * 10 + static_cast<std::uint64_t>(text[i] - L'0');
  if (i < text.size() && std::iswdigit(static_cast<wint_t>(text[i]))) return false;
  return count <= text.size() / kShortestItem && InputLimits::TableFits(count, kLargestItemBytes);
}

// What the reader takes from the file's text before the library sees it:
// every list count must fit the text, and a character reference naming no
// Unicode character (a lone surrogate, a number past U+10FFFF) reads as
// U+FFFD, as the writer would never write one. Nothing for a bad count.
std::optional<std::wstring> CheckedArchiveText(const std::wstring& text) {
  std::wstring out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = text.find_first_of(L"<&"); at != std::wstring::npos;
       at = text.find_first_of(L"<&", at + 1)) {
    if (text[at] == L'<') {
      if (text.compare(at, 7, L"<count>") == 0 && !CountFits(text, at)) return std::nullopt;
      continue;
    }
    std::uint64_t code = 0;
    std::size_t end = 0;
    if (text.compare(at, 2, L"&#") != 0 || !ReadCharacterReference(text, at, code, end) ||
        IsCharacter(code))
      continue;
    out.append(text, copied, at - copied);
    out += L"&#xFFFD;";
    copied = end;
    at = end - 1;
  }
  out.append(text, copied, std::wstring::npos);
  return out;
}

// The input archive checks the end tag when it is destroyed, and throws
// from its destructor when that fails (a truncated file, or a read that
// stopped half way), which would end the program. So once reading is
// over, the stream is given a bare end tag to check instead; a reader
// that needs the end tag checks the rest of the stream itself.
template <class Read>
ArchiveReadResult ReadArchive(const std::wstring& fileText, Read read) {
  const std::optional<std::wstring> text = CheckedArchiveText(fileText);
  if (!text) return ArchiveReadResult::BadBody;
  std::wistringstream stream(*text);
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
