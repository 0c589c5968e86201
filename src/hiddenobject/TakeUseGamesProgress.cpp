// Saving and resuming a take-and-use adventure through the library's
// binary archives.

#include "hiddenobject/TakeUseGamesBase.h"

#include "hiddenobject/HiddenObjectArchive.h"
#include "hiddenobject/SavedObjects.h"
#include "platform/files/AtomicFileWriter.h"

#include <boost/archive/archive_exception.hpp>
#include <boost/archive/binary_iarchive.hpp>
#include <boost/archive/binary_oarchive.hpp>

#include <exception>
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

  template <class Archive>
  void serialize(Archive& archive, unsigned int) {
    archive& mLocation& mHints& mInventory;
  }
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
bool ReadProgress(const std::string& bytes, sProgress& progress, std::string& why) {
  if (!StartsAsAnArchive(bytes)) {
    why = "not a save";
    return false;
  }
  cArchiveSession session;
  session.SetByteLimit(bytes.size());
  std::istringstream in(bytes);
  try {
    boost::archive::binary_iarchive archive(in);
    try {
      archive >> progress;
    } catch (...) {
      progress = sProgress();
      session.Abandon();
      throw;
    }
    session.Finish();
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

bool TakeUseGamesBase::SaveProgress(const std::string& path) {
  mProgressError.clear();
  sProgress progress{mCurrentSubGame, mHints, mInventory};
  std::ostringstream out;
  try {
    cArchiveSession session;
    boost::archive::binary_oarchive archive(out);
    const sProgress& saved = progress;
    archive << saved;
  } catch (const std::exception& error) {
    mProgressError = "Cannot save " + path + ": " + error.what();
    return false;
  } catch (const int) {
    mProgressError = "Cannot save " + path;
    return false;
  }
  if (!WriteFileAtomically(path, out.str())) {
    mProgressError = "Cannot write " + path;
    return false;
  }
  return true;
}

bool TakeUseGamesBase::LoadProgress(const std::string& path) {
  mProgressError.clear();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    mProgressError = "Cannot open " + path;
    return false;
  }
  const std::string bytes{std::istreambuf_iterator<char>(file), {}};
  sProgress progress;
  std::string why;
  if (!ReadProgress(bytes, progress, why)) {
    mProgressError = "Damaged save " + path + ": " + why;
    return false;
  }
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
