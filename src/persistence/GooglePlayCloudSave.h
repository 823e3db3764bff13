#pragma once
// The cloud save: a dictionary mirroring every cloud-saved store value, kept as one blob in a
// local file and as one saved game of the online service, merged with the service's copy when
// that arrives.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/OnlineService.h"
#include "persistence/CloudDictionary.h"
#include "persistence/CloudEvent.h"

namespace pellix {

class GooglePlayCloudSave {
public:
    static constexpr const char* localSaveFilename = "localCloud.bytes";
    static constexpr const char* savedGamesFilename = "pellixSave";

    // `storageFolder` holds the local copy of the blob.
    GooglePlayCloudSave(OnlineService& service, std::string storageFolder);
    ~GooglePlayCloudSave();
    GooglePlayCloudSave(const GooglePlayCloudSave&) = delete;
    GooglePlayCloudSave& operator=(const GooglePlayCloudSave&) = delete;

    CloudDictionary localData;
    bool needToSave = false;
    bool doCloudSaveAfterLoad = false;
    bool initialLoadDone = false;
    std::optional<SavedGameMetadata> openedSaveGame;
    KeysLoadedEvent CloudDataLoaded;

    void SetValue(const std::string& key, CloudValue value);
    CloudValue GetValue(const std::string& key, CloudValue defaultValue) const;
    void RemoveValue(const std::string& key);
    void RemoveAll();
    void LoadState();
    void SaveState(bool forceSave);
    // Writes the local copy of the blob when the mirror changed since it was last written.
    void WriteLocalCopy();

    static std::vector<uint8_t> DictionaryToBytes(const CloudDictionary& dict);
    // Anything but a well-formed blob reads as an empty dictionary (and is logged).
    static CloudDictionary BytesToDictionary(const std::vector<uint8_t>& bytes);

    std::string LocalSavePath() const { return folder_ + "/" + localSaveFilename; }

private:
    bool SignedIn() const;
    void ReadLocalCopy();
    void OnOpened(OnlineStatus status, SavedGameMetadata game);
    void OnRead(OnlineStatus status, std::vector<uint8_t> data);
    void ReadNextCompeting();
    void FinishLoad();
    void OnCommitted(OnlineStatus status, SavedGameMetadata game, uint64_t changesAtCommit);

    OnlineService& service_;
    std::string folder_;
    uint64_t changes_ = 0;  // counts every change, so a commit knows what it carried
    uint64_t changesInLocalCopy_ = 0;
    CloudDictionary server_;                     // the service's copy while a load reads it
    std::vector<std::string> pendingCompeting_;  // competing versions still to read
    // Answers arriving after this object is gone find the token expired and do nothing.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pellix
