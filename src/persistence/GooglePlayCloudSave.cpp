/*
 * Holds a key/value mirror in memory and keeps it in step with a local file and one saved game of
 * the online service. Changes to the mirror raise needToSave and advance changes_; SaveState
 * writes the file first and then commits the same data to the service. A load runs as a chain of
 * callbacks, LoadState, OnOpened, OnRead, ReadNextCompeting and FinishLoad, gathering the
 * service's data in server_ before merging it into the mirror. Until a first load has finished,
 * commits are postponed and only the file is written.
 */
#include "persistence/GooglePlayCloudSave.h"

#include <cstdio>
#include <utility>

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "persistence/NrbfDictionary.h"
#include "persistence/SaveMerge.h"
#include "util/DateTime.h"

namespace pellix {
namespace {
// For four-digit years the text has 19 characters, as in "2024-03-05 07:08:09", so it fits the
// buffer with its terminator.
std::string NowText() {
    const DateTime now = DateTime::Now();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", now.Year(), now.Month(),
                  now.Day(), now.Hour(), now.Minute(), now.Second());
    return buf;
}
}  // namespace

// The local copy is read at once, so the first write after start-up carries what the copy held
// instead of replacing it with only this run's changes.
GooglePlayCloudSave::GooglePlayCloudSave(OnlineService& service, std::string storageFolder)
    : service_(service), folder_(std::move(storageFolder)) {
    ReadLocalCopy();
}

GooglePlayCloudSave::~GooglePlayCloudSave() = default;

bool GooglePlayCloudSave::SignedIn() const {
    return service_.IsAvailable() && service_.IsAuthenticated();
}

// The flag says a commit is owed, while the counter lets the local file and a commit under way
// each tell whether they hold the latest state. Setting an equal value counts as a change too.
void GooglePlayCloudSave::SetValue(const std::string& key, CloudValue value) {
    localData.Set(key, std::move(value));
    needToSave = true;
    ++changes_;
}

// The default stands in only for a missing key: a stored null entry comes back as the null.
CloudValue GooglePlayCloudSave::GetValue(const std::string& key, CloudValue defaultValue) const {
    const CloudValue* v = localData.Find(key);
    return v ? *v : std::move(defaultValue);
}

// Counts as a change even when the key was not there, since the result of the removal is not
// looked at.
void GooglePlayCloudSave::RemoveValue(const std::string& key) {
    localData.Remove(key);
    needToSave = true;
    ++changes_;
}

void GooglePlayCloudSave::RemoveAll() {
    localData.Clear();
    needToSave = true;
    ++changes_;
}

std::vector<uint8_t> GooglePlayCloudSave::DictionaryToBytes(const CloudDictionary& dict) {
    return NrbfDictionary::Write(dict);
}

// Both callers handle zero bytes themselves, so an empty blob is not reported as a rejected one.
CloudDictionary GooglePlayCloudSave::BytesToDictionary(const std::vector<uint8_t>& bytes) {
    CloudDictionary dict;
    std::string why;
    if (!NrbfDictionary::Read(bytes.data(), bytes.size(), dict, &why))
        Log::Warning("Cloud save data rejected (" + why + "); it counts as empty");
    return dict;
}

void GooglePlayCloudSave::ReadLocalCopy() {
    // LoadState calls this again, so a filled mirror must be left alone: reading over it would
    // lose changes not yet written. A missing file is the normal first start and is not logged.
    if (!localData.Empty() || !AtomicFile::Exists(LocalSavePath())) return;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!AtomicFile::Read(LocalSavePath(), bytes, NrbfDictionary::kMaxBlobBytes, &error)) {
        // A directory or FIFO in its place would make every later save fail: set it aside.
        const bool special = !AtomicFile::SpecialKind(LocalSavePath()).empty();
        const bool aside = special && AtomicFile::MoveAside(LocalSavePath());
        Log::Warning("Cannot read the local cloud copy: " + error +
                     (aside ? "; it is moved aside to .corrupt" : ""));
    } else if (bytes.empty()) {
        Log::Warning("The local cloud copy " + LocalSavePath() +
                     " is empty (0 bytes): it holds nothing to merge");
    } else {
        // changes_ stays as it is, because the mirror now equals the file and needs no rewrite.
        localData = BytesToDictionary(bytes);
    }
}

// Whenever the mirror changed, reachable service or not: the local copy is what the next start
// merges from, and a copy left behind would take back games played meanwhile.
void GooglePlayCloudSave::WriteLocalCopy() {
    if (changes_ == changesInLocalCopy_) return;
    std::string error;
    if (!AtomicFile::Replace(LocalSavePath(), DictionaryToBytes(localData), &error)) {
        Log::Error("Cannot write the local cloud copy: " + error);
        return;
    }
    // Reached only after a successful replace; after a failure the counters still differ, so the
    // next call tries again.
    changesInLocalCopy_ = changes_;
}

void GooglePlayCloudSave::LoadState() {
    ReadLocalCopy();
    if (!SignedIn()) return;
    std::weak_ptr<int> alive = alive_;
    // The fetched list only decides a log line: the saved game is opened by its fixed name even if
    // the list is empty or the fetch failed.
    service_.FetchAllSavedGames(
        DataSource::ReadCacheOrNetwork,
        [this, alive](OnlineStatus, std::vector<SavedGameMetadata> games) {
            if (alive.expired()) return;
            if (!games.empty()) Log::Info("Loading NEW data from Google Play Saved Games system.");
            service_.OpenSavedGame(savedGamesFilename, DataSource::ReadCacheOrNetwork,
                                   ConflictResolution::UseMostRecentlySaved,
                                   [this, alive](OnlineStatus status, SavedGameMetadata game) {
                                       if (!alive.expired()) OnOpened(status, std::move(game));
                                   });
        });
}

void GooglePlayCloudSave::OnOpened(OnlineStatus status, SavedGameMetadata game) {
    if (status != OnlineStatus::Success) {
        Log::Info(std::string("Loading Saved Game failed: ") + OnlineStatusName(status));
        return;
    }
    // Competing versions are read after the opened one and merged into it; a commit then
    // drops the ones whose data it holds.
    pendingCompeting_ = std::move(game.competing);
    game.competing.clear();
    // Kept with an empty competing list, which ReadNextCompeting refills with just the handles
    // whose data was merged.
    openedSaveGame = game;
    std::weak_ptr<int> alive = alive_;
    service_.ReadSavedGame(game, [this, alive](OnlineStatus s, std::vector<uint8_t> data) {
        if (!alive.expired()) OnRead(s, std::move(data));
    });
}

void GooglePlayCloudSave::OnRead(OnlineStatus status, std::vector<uint8_t> data) {
    if (status != OnlineStatus::Success) {
        Log::Info("Loading Saved Game binary data failed!");
        return;
    }
    // Starts from empty so nothing of an earlier load remains; a saved game without data then
    // merges as an empty dictionary.
    server_ = CloudDictionary();
    if (!data.empty()) {
        Log::Info("Loaded " + std::to_string(data.size()) + " bytes from Saved Game file.");
        server_ = BytesToDictionary(data);
    }
    ReadNextCompeting();
}

// Reads one version per call, and its callback calls it again. With handles A and B pending, B is
// read, then A, and the third call finds none left and finishes the load.
void GooglePlayCloudSave::ReadNextCompeting() {
    if (pendingCompeting_.empty()) {
        FinishLoad();
        return;
    }
    SavedGameMetadata other = *openedSaveGame;
    other.handle = pendingCompeting_.back();
    pendingCompeting_.pop_back();
    std::weak_ptr<int> alive = alive_;
    service_.ReadSavedGame(other, [this, alive, handle = other.handle](
                                      OnlineStatus s, std::vector<uint8_t> data) {
        if (alive.expired()) return;
        CloudDictionary dict;
        std::string why;
        if (s != OnlineStatus::Success) {
            Log::Warning("A competing saved version could not be read (" +
                         std::string(OnlineStatusName(s)) + "); it stays for the next load");
        } else if (!NrbfDictionary::Read(data.data(), data.size(), dict, &why)) {
            Log::Warning("A competing saved version is damaged (" + why +
                         "); it stays, and nothing of it is merged");
        } else {
            // The opened version is the newer: its shared values stand, the rest merges in.
            server_ = SaveMerge::MergeDictionaries(dict, server_);
            openedSaveGame->competing.push_back(handle);
        }
        // Goes on after a failed read as well, so one bad version does not keep the load from
        // finishing.
        ReadNextCompeting();
    });
}

void GooglePlayCloudSave::FinishLoad() {
    // Set before the handlers run, so a SaveState called from one of them can commit instead of
    // being postponed.
    initialLoadDone = true;
    localData = SaveMerge::MergeDictionaries(localData, server_);
    server_ = CloudDictionary();
    // The merge bypasses SetValue, so it is counted here; otherwise WriteLocalCopy could take the
    // file for current.
    ++changes_;
    CloudDataLoaded.Invoke(localData.Keys());
    // Merged competing versions are dropped only by a commit that holds their data.
    if (!openedSaveGame->competing.empty()) {
        Log::Info("Merged " + std::to_string(openedSaveGame->competing.size()) +
                  " competing saved versions");
        // If the forced commit below fails, the flag lets a later unforced SaveState try again.
        needToSave = true;
        SaveState(true);
    } else if (doCloudSaveAfterLoad) {
        SaveState(true);
    }
}

void GooglePlayCloudSave::SaveState(bool forceSave) {
    if (!needToSave && !forceSave) return;
    WriteLocalCopy();
    if (!initialLoadDone || !openedSaveGame) {
        // needToSave stays set too; FinishLoad picks up the postponed commit.
        doCloudSaveAfterLoad = true;
        return;
    }
    if (!SignedIn()) return;
    std::vector<uint8_t> bytes = DictionaryToBytes(localData);
    Log::Info("Saving " + std::to_string(bytes.size()) +
              " bytes to Google Play Saved Games system.");
    std::weak_ptr<int> alive = alive_;
    // Taken with the bytes: if the commit starts at 5 and a SetValue makes it 6, OnCommitted sees
    // the difference and leaves needToSave set.
    const uint64_t changesAtCommit = changes_;
    service_.CommitSavedGame(*openedSaveGame, "Saved game at " + NowText(), std::move(bytes),
                             [this, alive, changesAtCommit](OnlineStatus s, SavedGameMetadata g) {
                                 if (!alive.expired())
                                     OnCommitted(s, std::move(g), changesAtCommit);
                             });
}

void GooglePlayCloudSave::OnCommitted(OnlineStatus status, SavedGameMetadata game,
                                      uint64_t changesAtCommit) {
    if (status != OnlineStatus::Success) {
        Log::Info(std::string("Saving Saved Game failed: ") + OnlineStatusName(status));
        return;
    }
    Log::Info("Saved Game data is saved!");
    // The next commit must build on the metadata this one returned; after a failure the former
    // metadata and needToSave both stay.
    openedSaveGame = std::move(game);
    // Changes made while the commit was on its way are not in it; they still need a save.
    if (changes_ == changesAtCommit) needToSave = false;
    doCloudSaveAfterLoad = false;
}

}  // namespace pellix
