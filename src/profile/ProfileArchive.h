#pragma once

#include <optional>
#include <string>

namespace Kit {

class PlayerProfile;
class ProfileManager;

// The profile file's archive: the boost serialization XML header with
// archive version 5, the item "name" (the profile's display name), the
// item "profile" (the record), and the end tag. Wide text with plain line
// feeds; ProfileFileText turns it into the file's bytes.

// Nothing on an archive error.
std::optional<std::wstring> WriteProfileArchive(PlayerProfile& profile, const ProfileManager& keys);

enum class ArchiveNameResult { Read, BadHeader, BadName };
// Reads the header and the item "name" only.
ArchiveNameResult ReadProfileArchiveName(const std::wstring& text, std::wstring& name);

// Reads the whole archive into the profile; false on any archive error or
// bad value, and the profile is then only partly filled.
bool ReadProfileArchive(const std::wstring& text, PlayerProfile& profile,
                        const ProfileManager& keys);

}  // namespace Kit
