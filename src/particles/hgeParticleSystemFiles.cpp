#include "particles/hgeParticleSystem.h"

#include "particles/ParticleInfoBinaryReader.h"
#include "particles/ParticleInfoLayout.h"
#include "particles/ParticleInfoXmlReader.h"
#include "app/core/PathHelpers.h"
#include "app/core/StringConversion.h"
#include "app/core/StringHelpers.h"
#include "app/core/System.h"
#include "app/core/ipakstream.h"
#include "Renderer/Image.h"
#include "resources/ResourceManager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <optional>

namespace HGE {

namespace {

// Where the tool that wrote the descriptions kept the game's data; a
// sound path written with it is cut to the part after it.
constexpr char kDataMarker[] = "\\data\\Game\\";
constexpr std::size_t kMaxSoundPath = 1000;

std::shared_ptr<Kit::ResourceManager> Resources() { return Kit::System::GetResourceManager(); }

// The whole file through the file layer; nothing when it can't be opened.
std::optional<std::vector<char>> ReadFileBytes(const std::string& path) {
  Kit::ipakstream stream;
  if (!stream.open(Kit::StringToWString(path))) return std::nullopt;
  return std::vector<char>(std::istreambuf_iterator<char>(&stream),
                           std::istreambuf_iterator<char>());
}

template <class Reader>
bool ReadWith(Reader& reader, THgeParticleSystemInfo& description, std::string& error) {
  // Read into a copy: members a version does not store keep the values
  // they had, and a failed read changes nothing.
  THgeParticleSystemInfo read = description;
  try {
    reader.Read(read);
  } catch (const ParticleArchiveError& e) {
    error = e.what();
    return false;
  }
  description = std::move(read);
  return true;
}

std::string WithoutDataPrefix(const std::string& path) {
  const std::size_t at = path.find(kDataMarker);
  if (at == std::string::npos) return path;
  return path.substr(at + std::strlen(kDataMarker), kMaxSoundPath);
}

// The image of a path, unless its file is missing or broken: the
// placeholder the resource manager keeps for such a file is not drawn as
// particles, the effect goes without its texture.
Kit::Image* TextureAt(Kit::ResourceManager& resources, const std::string& path) {
  Kit::Image* const image = resources.GetImagePtr(path);
  if (!image) return nullptr;
  const auto* const record = static_cast<Kit::ResourceManager::ImageRes*>(image->GetResource());
  return record && record->mFileFailed ? nullptr : image;
}

std::wstring Backslashed(const std::string& path) {
  std::wstring wide = Kit::StringToWString(path);
  std::replace(wide.begin(), wide.end(), L'/', L'\\');
  return wide;
}

int SoundIdFor(const std::string& path) {
  const std::shared_ptr<Kit::ResourceManager> resources = Resources();
  return resources ? resources->GetSoundId(path) : -1;
}

}  // namespace

bool hgeParticleSystem::LoadDescriptionXml(THgeParticleSystemInfo& description,
                                           const std::string& path, std::string& error) {
  std::optional<std::vector<char>> bytes = ReadFileBytes(path);
  if (!bytes) {
    error = "the file can't be opened";
    return false;
  }
  ParticleInfoXmlReader reader(path, std::move(*bytes));
  return ReadWith(reader, description, error);
}

// A read error of any kind fails and leaves the description as it was.
bool hgeParticleSystem::LoadDescriptionBinary(THgeParticleSystemInfo& description,
                                              const std::string& path, std::string& error) {
  std::optional<std::vector<char>> bytes = ReadFileBytes(path);
  if (!bytes) {
    error = "the file can't be opened";
    return false;
  }
  ParticleInfoBinaryReader reader(std::move(*bytes));
  return ReadWith(reader, description, error);
}

bool hgeParticleSystem::LoadFromFile(const std::string& path, bool resolveTexture) {
  mFolder = Kit::GetDirectoryPart(path, false) + "\\";
  std::string xmlError;
  std::string binaryError;
  if (!LoadDescriptionXml(mInfo, path, xmlError) &&
      !LoadDescriptionBinary(mInfo, path, binaryError)) {
    mLoadError = "Particle description " + path + " can't be read: as XML, " + xmlError +
                 "; as binary, " + binaryError;
    return false;
  }
  mLoadError.clear();
  if (resolveTexture) ResolveTexture();
  mPrevLocationX = mInfo.LocationX();
  mPrevLocationY = mInfo.LocationY();
  ResolveSounds();
  return true;
}

std::string hgeParticleSystem::GetTexturePath() const {
  std::string path = mFolder + mInfo.mTextureName;
  Kit::NormalizePath(path);
  return path;
}

// Tried second: the texture name taken relative to the working folder, as
// a path from the description's folder.
bool hgeParticleSystem::ResolveTexture() {
  const std::shared_ptr<Kit::ResourceManager> resources = Resources();
  if (!resources) return false;
  mImage = TextureAt(*resources, GetTexturePath());
  if (mImage) return true;
  // Both with one kind of separator, so that their common part is found.
  const std::wstring folder = Kit::ResolveFromCurrentDir(Backslashed(mFolder));
  const std::wstring name = Kit::ResolveFromCurrentDir(Backslashed(mInfo.mTextureName));
  const std::string relative = Kit::WStringToString(Kit::MakeRelativePathW(folder, name));
  mImage = TextureAt(*resources, Kit::JoinPath(relative, Kit::WStringToString(folder)));
  if (!mImage) return false;
  mInfo.mTextureName = relative;
  return true;
}

void hgeParticleSystem::ResolveSounds() {
  mStartSound.reset();
  mEndSound.reset();
  mStartSoundId = -1;
  mEndSoundId = -1;
  if (!mInfo.m_soundStartPath.empty()) {
    mInfo.m_soundStartPath = WithoutDataPrefix(mInfo.m_soundStartPath);
    mStartSoundId = SoundIdFor(mInfo.m_soundStartPath);
  }
  if (!mInfo.m_soundEndPath.empty()) {
    mInfo.m_soundEndPath = WithoutDataPrefix(mInfo.m_soundEndPath);
    mEndSoundId = SoundIdFor(mInfo.m_soundEndPath);
  }
}

}  // namespace HGE
