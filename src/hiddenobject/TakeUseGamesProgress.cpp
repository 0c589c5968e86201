// Saving and resuming a take-and-use adventure through the library's
// binary archives.

#include "hiddenobject/TakeUseGamesBase.h"

#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/ProgressFile.h"
#include "hiddenobject/SavedObjects.h"
#include "platform/files/AtomicFileWriter.h"
#include "platform/log/Log.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>
#include <boost/serialization/split_member.hpp>

#include <exception>
#include <utility>
#include <vector>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Kit {

namespace {

// What one save holds, in its order.
struct sProgress {
  std::shared_ptr<TakeUseGamesBase::sSubGame> mLocation;
  std::vector<std::shared_ptr<TakeUseGamesBase::cHintBase>> mHints;
  std::shared_ptr<Inventory> mInventory;

  void save(nsFunctionInfo::OutArchive& archive, unsigned int) const {
    archive << mLocation;
    SaveSequence(archive, mHints);
    archive << mInventory;
  }
  void load(nsFunctionInfo::InArchive& archive, unsigned int) {
    archive >> mLocation;
    LoadSequence(archive, mHints);
    archive >> mInventory;
  }
  BOOST_SERIALIZATION_SPLIT_MEMBER()
};

// The archive's opening: the length and text of boost's signature. Boost
// reads that length before it checks anything, and would try to hold as
// many bytes as any other file's first eight bytes say.
bool StartsAsAnArchive(const std::string& bytes) {
  static const std::string opening = [] {
    std::ostringstream out;
    { boost::archive::binary_oarchive archive(out); }
    const std::string empty = out.str();
    return empty.substr(0, 8 + empty[0]);
  }();
  return bytes.compare(0, opening.size(), opening) == 0;
}

// Reads the whole archive, or nothing: whatever stops the reading, the
// objects read so far are released while the archive that shares them
// still exists.
bool ReadProgress(const std::string& bytes, sProgress& progress,
                  std::vector<std::shared_ptr<Scene>>& scenes, std::string& why) {
  if (!StartsAsAnArchive(bytes)) {
    why = "not a save";
    return false;
  }
  cArchiveSession session;
  std::istringstream in(bytes);
  session.SetInput(in, bytes.size());
  try {
    boost::archive::binary_iarchive archive(in);
    try {
      archive >> progress;
    } catch (...) {
      progress = sProgress();
      session.Abandon();
      throw;
    }
    scenes = session.Finish();
    return true;
  } catch (const int) {
    why = "damaged save";
  } catch (const boost::archive::archive_exception& error) {
    why = error.what();
  } catch (const std::exception& error) {
    why = error.what();
  }
  return false;
}

}  // namespace

bool TakeUseGamesBase::FailProgress(std::string why) {
  mProgressError = std::move(why);
  Log(LogLevel::Error, mProgressError);
  return false;
}

bool TakeUseGamesBase::SaveProgress(const std::string& path) {
  mProgressError.clear();
  sProgress progress{mCurrentSubGame, mHints, mInventory};
  std::ostringstream out;
  // Nothing reaches the file unless every part was written.
  try {
    cArchiveSession session;
    boost::archive::binary_oarchive archive(out);
    const sProgress& saved = progress;
    archive << saved;
  } catch (const std::exception& error) {
    return FailProgress("Cannot save " + path + ": " + error.what());
  } catch (const int) {
    return FailProgress("Cannot save " + path);
  }
  if (!WriteFileAtomically(path, WrapProgress(out.str()))) {
    return FailProgress("Cannot write " + path);
  }
  return true;
}

bool TakeUseGamesBase::LoadProgress(const std::string& path) {
  mProgressError.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) return FailProgress("Cannot open " + path);
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  sProgress progress;
  std::vector<std::shared_ptr<Scene>> scenes;
  std::string archive;
  std::string why;
  // Only an archive whose checksum holds reaches the serialization library.
  if (!UnwrapProgress(bytes, archive, why) || !ReadProgress(archive, progress, scenes, why)) {
    return FailProgress("Damaged save " + path + ": " + why);
  }
  mSavedScenes = std::move(scenes);
  mHints = std::move(progress.mHints);
  mHintDone.fill(false);
  for (const std::shared_ptr<cHintBase>& hint : mHints) {
    if (hint && hint->mIndex >= 0 && hint->mIndex < kHintFlagCount) {
      mHintDone[static_cast<std::size_t>(hint->mIndex)] = hint->mDone;
    }
  }
  mInventory = std::move(progress.mInventory);
  if (progress.mLocation) SetCurrentSubGame(progress.mLocation);
  return true;
}

}  // namespace Kit
