#include "platform/LocalOnlineService.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <random>

#include "engine/AtomicFile.h"
#include "engine/Log.h"

namespace pellix {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Holds the folder's lock file, so devices in other processes never interleave their changes.
// A lock file that cannot be locked (replaced by a directory, a FIFO or a device) must not
// quietly leave the folder unprotected: the operation fails instead, and the cause is logged
// once for as long as it lasts (`lastProblem`).
class FolderLock {
public:
    FolderLock(const std::string& folder, std::string& lastProblem) {
        const std::string path = folder + "/lock";
        std::string problem;
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
        struct stat st {};
        if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
            problem = std::strerror(errno);
        } else if (const std::string kind = AtomicFile::SpecialKind(unsigned(st.st_mode));
                   !kind.empty()) {
            problem = "it is " + kind + ", not a regular file";
        } else if (::flock(fd_, LOCK_EX) != 0) {
            problem = std::strerror(errno);
        }
        if (problem.empty()) {
            if (!lastProblem.empty())
                Log::Info("Online service: the folder lock " + path + " works again");
            lastProblem.clear();
            return;
        }
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        if (problem != lastProblem)
            Log::Error("Online service: cannot lock " + path + " (" + problem +
                       "); the service is not used until the lock works");
        lastProblem = problem;
    }
    ~FolderLock() {
        if (fd_ >= 0) {
            ::flock(fd_, LOCK_UN);
            ::close(fd_);
        }
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool ParseDecimal(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// A JSON object read from the folder, or a discarded value when it is missing or malformed;
// `why` then tells which (empty when the file is simply not there).
json ReadJson(const std::string& path, std::string* why = nullptr) {
    const json none(json::value_t::discarded);
    std::string error;
    if (why) why->clear();
    if (!AtomicFile::Exists(path)) return none;
    std::vector<uint8_t> bytes;
    if (!AtomicFile::Read(path, bytes, LocalOnlineService::kMaxMetadataBytes, &error)) {
        if (why) *why = error;
        return none;
    }
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object()) {
        if (why) *why = path + (bytes.empty() ? " is empty (0 bytes)" : " is not a JSON object");
        return none;
    }
    return j;
}

bool WriteJson(const std::string& path, const json& j) {
    const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace);
    std::string error;
    if (AtomicFile::Replace(path, text.data(), text.size(), &error)) return true;
    Log::Error("Online service: " + error);
    return false;
}

// Reads a file the service rewrites. When it stands there but cannot be used, the cause is
// logged once (`reported` remembers it), and a directory, FIFO or device in its place is moved
// aside, or no rewrite could ever succeed.
json ReadRewrittenJson(const std::string& path, std::set<std::string>& reported) {
    std::string why;
    json j = ReadJson(path, &why);
    if (why.empty()) return j;
    const bool aside = !AtomicFile::SpecialKind(path).empty() && AtomicFile::MoveAside(path);
    if (aside || reported.insert(path + why).second)
        Log::Warning("Online service: " + why +
                     (aside ? "; it is moved aside to .corrupt" : "; it counts as missing"));
    return j;
}

// The player id ("id": 16 hex digits, as accounts are made) in a damaged account file, or "".
std::string FormerPlayerId(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!AtomicFile::Read(path, bytes, LocalOnlineService::kMaxMetadataBytes)) return "";
    const std::string text(bytes.begin(), bytes.end());
    const std::string tag = "\"id\"";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        size_t p = at + tag.size();
        while (p < text.size() && (text[p] == ' ' || text[p] == ':' || text[p] == '\n')) ++p;
        if (p >= text.size() || text[p] != '"' || p + 18 > text.size()) continue;
        const std::string id = text.substr(p + 1, 16);
        if (text[p + 17] == '"' && std::all_of(id.begin(), id.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            }))
            return id;
    }
    return "";
}

// Writes a new file, never over one that stands there (`existed` then says so).
bool CreateJson(const std::string& path, const json& j, bool& existed) {
    const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace);
    std::string error;
    if (AtomicFile::Create(path, text.data(), text.size(), &existed, &error)) return true;
    if (!existed) Log::Error("Online service: " + error);
    return false;
}

bool AllDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string Lower(std::string text) {
    for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A file name read from the folder, fit to be joined to the folder's path.
bool PlainFileName(const std::string& file) {
    return !file.empty() && file.size() <= 255 && file[0] != '.' &&
           file.find('/') == std::string::npos && file.find('\0') == std::string::npos;
}

int64_t IntField(const json& j, const char* name, int64_t fallback) {
    auto it = j.find(name);
    return it != j.end() && it->is_number_integer() ? it->get<int64_t>() : fallback;
}

}  // namespace

LocalOnlineService::LocalOnlineService(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    fs::create_directories(folder_ + "/saves", ec);
    if (ec) Log::Error("Online service: cannot create " + folder_ + ": " + ec.message());
}

void LocalOnlineService::SetFaults(const Faults& faults) {
    faults_ = faults;
    if (faults_.signedOut) signedIn_ = false;
}

bool LocalOnlineService::IsValidName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    });
}

bool LocalOnlineService::IsConflictCopy(const std::string& fileName) {
    if (!PlainFileName(fileName)) return false;
    const std::string lower = Lower(fileName);
    return lower.find(".sync-conflict-") != std::string::npos ||
           lower.find("conflicted copy") != std::string::npos;
}

void LocalOnlineService::Post(std::function<void()> answer) {
    queue_.push_back({pumps_ + 1, std::move(answer)});
}

void LocalOnlineService::Pump() {
    ++pumps_;
    std::vector<Pending> due;
    for (auto it = queue_.begin(); it != queue_.end();) {
        if (it->due <= pumps_) {
            due.push_back(std::move(*it));
            it = queue_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) p.fn();
}

bool LocalOnlineService::LoadAccount() {
    const json j = ReadRewrittenJson(folder_ + "/account.json", damageReported_);
    if (j.is_discarded()) return false;
    auto id = j.find("id");
    auto name = j.find("displayName");
    if (id == j.end() || !id->is_string() || id->get<std::string>().empty()) return false;
    player_.id = id->get<std::string>();
    player_.displayName = name != j.end() && name->is_string() ? name->get<std::string>() : "";
    return true;
}

void LocalOnlineService::Authenticate(bool silent, StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    if (faults_.signedOut) {
        status = silent ? OnlineStatus::NotSignedIn : OnlineStatus::Canceled;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        if (!LoadAccount()) {
            if (silent) {
                status = OnlineStatus::NotSignedIn;  // nobody has signed in on this service yet
            } else {
                std::random_device rd;
                char id[17];
                const unsigned high = rd(), low = rd();
                std::snprintf(id, sizeof id, "%08x%08x", high, low);
                player_ = {id, "Player"};
                const std::string path = folder_ + "/account.json";
                if (AtomicFile::Exists(path)) {
                    // The damaged file stays beside the new one, and the player it names is
                    // kept when its id can still be read out of it.
                    const std::string former = FormerPlayerId(path);
                    if (!former.empty()) player_.id = former;
                    const bool kept = AtomicFile::MoveAside(path);
                    Log::Warning(
                        "Online service: account.json is unreadable; " +
                        (former.empty() ? std::string("a new player account replaces it")
                                        : "its player " + former + " is kept in a new one") +
                        (kept ? ", the old file is kept as account.json.corrupt" : ""));
                }
                if (!WriteJson(folder_ + "/account.json",
                               {{"id", player_.id}, {"displayName", player_.displayName}}))
                    status = OnlineStatus::InternalError;
            }
        }
    }
    Post([this, status, done = std::move(done)] {
        if (status == OnlineStatus::Success && !faults_.signedOut) signedIn_ = true;
        if (done)
            done(signedIn_ || status != OnlineStatus::Success ? status : OnlineStatus::NotSignedIn);
    });
}

std::string LocalOnlineService::GameFolder(const std::string& name) const {
    return folder_ + "/saves/" + name;
}

std::vector<LocalOnlineService::Version> LocalOnlineService::ReadVersions(
    const std::string& name, std::vector<int64_t>* damaged) const {
    std::vector<Version> versions;
    std::error_code ec;
    auto reportDamage = [&](const std::string& path, const std::string& file, int64_t seq,
                            const std::string& why) {
        if (damaged && seq > 0) damaged->push_back(seq);
        // Read again at every request: said once per file and cause.
        if (damageReported_.insert(path + why).second)
            Log::Warning("Online service: ignoring damaged version " + file + " of " + name +
                         " (" + why + ")");
    };
    for (const auto& entry : fs::directory_iterator(GameFolder(name), ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() < 6 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        Version v;
        if (!ParseDecimal(std::string_view(file).substr(0, file.size() - 5), v.seq) || v.seq <= 0)
            continue;
        std::string why;
        const json j = ReadJson(entry.path().string(), &why);
        if (j.is_discarded() || IntField(j, "seq", -1) != v.seq) {
            reportDamage(entry.path().string(), file, v.seq,
                         why.empty() ? "its number does not match" : why);
            continue;
        }
        v.base = IntField(j, "base", 0);
        v.modifiedMs = IntField(j, "modified", 0);
        v.size = IntField(j, "size", 0);
        // A description whose data is missing or of another size (cut short, or the data of a
        // clash a sync tool settled the other way) is no version to open.
        const std::string bin = GameFolder(name) + "/" + std::to_string(v.seq) + ".bin";
        std::error_code sizeError;
        const bool regular = fs::is_regular_file(bin, sizeError);
        const auto size = regular ? fs::file_size(bin, sizeError) : 0;
        if (!regular || sizeError || static_cast<int64_t>(size) != v.size) {
            const std::string data = std::to_string(v.seq) + ".bin";
            const std::string kind = AtomicFile::SpecialKind(bin);
            reportDamage(bin, std::to_string(v.seq), v.seq,
                         !kind.empty() ? data + " is " + kind
                         : !regular    ? data + " is missing"
                                       : data + " holds " + std::to_string(size) +
                                          " bytes where " + std::to_string(v.size) +
                                          " were saved");
            continue;
        }
        auto d = j.find("description");
        if (d != j.end() && d->is_string()) v.description = d->get<std::string>();
        versions.push_back(std::move(v));
    }
    std::sort(versions.begin(), versions.end(),
              [](const Version& a, const Version& b) { return a.seq < b.seq; });
    return versions;
}

std::vector<std::string> LocalOnlineService::ConflictCopies(const std::string& name) const {
    std::vector<std::string> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(GameFolder(name), ec)) {
        const std::string file = entry.path().filename().string();
        if (IsConflictCopy(file) && file.size() > 4 &&
            file.compare(file.size() - 4, 4, ".bin") == 0 && entry.is_regular_file(ec))
            copies.push_back(file);
    }
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Called once a committed version holds the listed data: versions go whole, copies go, and
// with them the copies of descriptions the sync tool made alongside (they carry no data).
void LocalOnlineService::RemoveCompeting(const std::string& name,
                                         const std::vector<std::string>& handles) const {
    if (handles.empty()) return;
    std::error_code ec;
    for (const std::string& handle : handles) {
        std::string file;
        if (!ParseFileHandle(name, handle, file)) continue;
        const std::string stem = file.substr(0, file.size() - 4);
        int64_t seq = 0;
        if (AllDigits(stem) && ParseDecimal(stem, seq)) {
            RemoveVersion(name, seq);
        } else {
            fs::remove(GameFolder(name) + "/" + file, ec);
            Log::Info("Online service: conflict copy " + file + " of " + name +
                      " merged and removed");
        }
    }
    for (const auto& entry : fs::directory_iterator(GameFolder(name), ec)) {
        const std::string file = entry.path().filename().string();
        if (IsConflictCopy(file) && file.size() > 5 &&
            file.compare(file.size() - 5, 5, ".json") == 0)
            fs::remove(entry.path(), ec);
    }
}

// Versions nothing was committed on top of. More than one means devices committed from the
// same starting point: a conflict.
std::vector<LocalOnlineService::Version> LocalOnlineService::Heads(
    const std::vector<Version>& all) {
    std::vector<Version> heads;
    for (const Version& v : all) {
        const bool superseded =
            std::any_of(all.begin(), all.end(), [&](const Version& o) { return o.base == v.seq; });
        if (!superseded) heads.push_back(v);
    }
    return heads;
}

void LocalOnlineService::RemoveVersion(const std::string& name, int64_t seq) const {
    std::error_code ec;
    const std::string base = GameFolder(name) + "/" + std::to_string(seq);
    fs::remove(base + ".json", ec);
    fs::remove(base + ".bin", ec);
}

SavedGameMetadata LocalOnlineService::Describe(const std::string& name, const Version* v) const {
    SavedGameMetadata m;
    m.name = name;
    if (v) {
        m.description = v->description;
        m.lastModifiedMs = v->modifiedMs;
        m.sizeBytes = v->size;
    }
    return m;
}

bool LocalOnlineService::ParseHandle(const SavedGameMetadata& game, int64_t& seq) {
    const std::string prefix = game.name + ":";
    if (!IsValidName(game.name) || game.handle.compare(0, prefix.size(), prefix) != 0) return false;
    return ParseDecimal(std::string_view(game.handle).substr(prefix.size()), seq) && seq >= 0;
}

bool LocalOnlineService::ParseFileHandle(const std::string& gameName, const std::string& handle,
                                         std::string& file) {
    const std::string prefix = gameName + ":file:";
    if (!IsValidName(gameName) || handle.compare(0, prefix.size(), prefix) != 0) return false;
    file = handle.substr(prefix.size());
    if (!PlainFileName(file) || file.size() < 5 || file.compare(file.size() - 4, 4, ".bin") != 0)
        return false;
    return AllDigits(std::string_view(file).substr(0, file.size() - 4)) || IsConflictCopy(file);
}

void LocalOnlineService::FetchAllSavedGames(DataSource, ListCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    std::vector<SavedGameMetadata> games;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (faults_.failList) {
        status = OnlineStatus::NetworkError;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder_ + "/saves", ec)) {
            const std::string name = entry.path().filename().string();
            if (!IsValidName(name) || !entry.is_directory(ec)) continue;
            const auto heads = Heads(ReadVersions(name));
            if (heads.empty()) continue;
            const auto newest = std::max_element(heads.begin(), heads.end(), [](auto& a, auto& b) {
                return std::tie(a.modifiedMs, a.seq) < std::tie(b.modifiedMs, b.seq);
            });
            games.push_back(Describe(name, &*newest));
        }
    }
    Post([status, games = std::move(games), done = std::move(done)]() mutable {
        if (done) done(status, std::move(games));
    });
}

void LocalOnlineService::OpenSavedGame(const std::string& name, DataSource, ConflictResolution,
                                       OpenCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    SavedGameMetadata game;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (!IsValidName(name)) {
        status = OnlineStatus::BadInput;
    } else if (faults_.failOpen) {
        status = OnlineStatus::NetworkError;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        std::error_code ec;
        fs::create_directories(GameFolder(name), ec);
        std::vector<int64_t> damaged;
        const auto heads = Heads(ReadVersions(name, &damaged));
        const Version* winner = nullptr;
        for (const Version& v : heads)
            if (!winner ||
                std::tie(v.modifiedMs, v.seq) > std::tie(winner->modifiedMs, winner->seq))
                winner = &v;
        const int64_t winnerSeq = winner ? winner->seq : 0;
        // Nothing is dropped here: competing data is handed out to be merged, and goes only
        // once a commit holds it.
        auto fileHandle = [&](const std::string& file) { return name + ":file:" + file; };
        for (const Version& v : heads)
            if (&v != winner) game.competing.push_back(fileHandle(std::to_string(v.seq) + ".bin"));
        for (int64_t seq : damaged) {
            if (seq <= winnerSeq) continue;
            Log::Warning("Online service: version " + std::to_string(seq) + " of " + name +
                         " is damaged; opening " +
                         (winner ? "version " + std::to_string(winnerSeq) +
                                       ", the newest intact one"
                                 : std::string("no version, none is intact")));
            if (fs::is_regular_file(GameFolder(name) + "/" + std::to_string(seq) + ".bin", ec))
                game.competing.push_back(fileHandle(std::to_string(seq) + ".bin"));
        }
        for (const std::string& copy : ConflictCopies(name)) game.competing.push_back(fileHandle(copy));
        if (!game.competing.empty())
            Log::Info("Online service: " + std::to_string(game.competing.size()) +
                      " competing versions of " + name + " to merge");
        auto competing = std::move(game.competing);
        game = Describe(name, winner);
        game.competing = std::move(competing);
        game.handle = name + ":" + std::to_string(winnerSeq);
    }
    Post([status, game = std::move(game), done = std::move(done)]() mutable {
        if (done) done(status, std::move(game));
    });
}

void LocalOnlineService::ReadSavedGame(const SavedGameMetadata& game, ReadCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    std::vector<uint8_t> data;
    int64_t seq = 0;
    std::string file;
    const bool isFile = ParseFileHandle(game.name, game.handle, file);
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (!isFile && !ParseHandle(game, seq)) {
        status = OnlineStatus::BadInput;
    } else if (faults_.failRead) {
        status = OnlineStatus::NetworkError;
    } else if (!isFile && seq <= 0) {
        // Nothing was committed yet: no data.
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        std::string error;
        const std::string path =
            GameFolder(game.name) + "/" + (isFile ? file : std::to_string(seq) + ".bin");
        if (!AtomicFile::Read(path, data, kMaxSavedGameBytes, &error)) {
            Log::Warning("Online service: " + error);
            status =
                AtomicFile::Exists(path) ? OnlineStatus::InternalError : OnlineStatus::NotFound;
            data.clear();
        } else if (const json meta = ReadJson(GameFolder(game.name) + "/" + std::to_string(seq) +
                                              ".json");
                   !isFile && !meta.is_discarded() &&
                   IntField(meta, "size", -1) != static_cast<int64_t>(data.size())) {
            // A cut-short copy (a sync tool, a full disk) must not pass for a smaller save.
            Log::Warning("Online service: " + path + " holds " + std::to_string(data.size()) +
                         " bytes where " + std::to_string(IntField(meta, "size", -1)) +
                         " were saved");
        }
    }
    Post([status, data = std::move(data), done = std::move(done)]() mutable {
        if (done) done(status, std::move(data));
    });
}

void LocalOnlineService::CommitSavedGame(const SavedGameMetadata& game,
                                         const std::string& description, std::vector<uint8_t> data,
                                         OpenCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    SavedGameMetadata result;
    int64_t base = 0;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (!ParseHandle(game, base) || data.size() > kMaxSavedGameBytes) {
        status = OnlineStatus::BadInput;
    } else if (faults_.failCommit) {
        status = OnlineStatus::NetworkError;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        const std::string dir = GameFolder(game.name);
        std::error_code ec;
        fs::create_directories(dir, ec);
        std::vector<int64_t> damaged;
        const auto versions = ReadVersions(game.name, &damaged);
        int64_t seq = versions.empty() ? 1 : versions.back().seq + 1;
        for (int64_t d : damaged) seq = std::max(seq, d + 1);
        if (const json next = ReadRewrittenJson(dir + "/next.json", damageReported_);
            !next.is_discarded())
            seq = std::max(seq, IntField(next, "next", 1));
        // The data first, the description last: a version exists once its description does.
        // Neither is written over a file that stands there, so a writer the lock did not keep
        // out (another computer, a lock that does not reach) takes the next number instead.
        std::string error;
        bool written = false;
        Version v;
        for (int attempt = 0; attempt < 64 && !written && error.empty(); ++attempt, ++seq) {
            v = {seq, base, NowMs(), static_cast<int64_t>(data.size()), description};
            const std::string stem = dir + "/" + std::to_string(seq);
            bool existed = false;
            if (!AtomicFile::Create(stem + ".bin", data.data(), data.size(), &existed, &error)) {
                if (existed) error.clear();
                continue;
            }
            if (!CreateJson(stem + ".json",
                            {{"seq", v.seq},
                             {"base", v.base},
                             {"modified", v.modifiedMs},
                             {"size", v.size},
                             {"description", v.description}},
                            existed)) {
                fs::remove(stem + ".bin", ec);
                if (!existed) error = "cannot describe version " + std::to_string(seq);
                continue;
            }
            written = true;
            WriteJson(dir + "/next.json", {{"next", seq + 1}});
        }
        --seq;
        if (!written) {
            if (!error.empty()) Log::Error("Online service: " + error);
            status = OnlineStatus::InternalError;
        } else {
            // Old versions are kept a while for devices still reading them, then dropped.
            auto all = ReadVersions(game.name);
            const auto heads = Heads(all);
            int kept = 0;
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                const bool head = std::any_of(heads.begin(), heads.end(),
                                              [&](const Version& h) { return h.seq == it->seq; });
                if (!head && ++kept > kKeptOldVersions) RemoveVersion(game.name, it->seq);
            }
            RemoveCompeting(game.name, game.competing);
            result = Describe(game.name, &v);
            result.handle = game.name + ":" + std::to_string(seq);
        }
    }
    Post([status, result = std::move(result), done = std::move(done)]() mutable {
        if (done) done(status, std::move(result));
    });
}

void LocalOnlineService::ReportScore(const std::string& leaderboardId, int64_t score,
                                     StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (leaderboardId.empty() || leaderboardId.size() > 200) {
        status = OnlineStatus::BadInput;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        json boards = ReadRewrittenJson(folder_ + "/leaderboards.json", damageReported_);
        if (boards.is_discarded()) boards = json::object();
        if (score > IntField(boards, leaderboardId.c_str(), INT64_MIN))
            boards[leaderboardId] = score;
        if (!WriteJson(folder_ + "/leaderboards.json", boards))
            status = OnlineStatus::InternalError;
    }
    Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

int64_t LocalOnlineService::BestScore(const std::string& leaderboardId) const {
    const json boards = ReadJson(folder_ + "/leaderboards.json");
    return boards.is_discarded() ? -1 : IntField(boards, leaderboardId.c_str(), -1);
}

void LocalOnlineService::ReportProgress(const std::string& achievementId, double progress,
                                        StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (achievementId.empty() || achievementId.size() > 200 || !(progress >= 0)) {
        status = OnlineStatus::BadInput;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        json achievements = ReadRewrittenJson(folder_ + "/achievements.json", damageReported_);
        if (achievements.is_discarded()) achievements = json::object();
        auto it = achievements.find(achievementId);
        const double kept = it != achievements.end() && it->is_number() ? it->get<double>() : 0.0;
        achievements[achievementId] = std::min(100.0, std::max(kept, progress));
        if (!WriteJson(folder_ + "/achievements.json", achievements))
            status = OnlineStatus::InternalError;
    }
    Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void LocalOnlineService::ShowLeaderboardUI(const std::string& leaderboardId) {
    Log::Info("Online service: leaderboard screen for '" + leaderboardId +
              "' (local service: " + folder_ + "/leaderboards.json)");
}

void LocalOnlineService::ShowAchievementsUI() {
    Log::Info("Online service: achievement screen (local service: " + folder_ +
              "/achievements.json)");
}

}  // namespace pellix
