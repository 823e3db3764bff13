/*
 * Keeps player profiles, saved games, leaderboards and achievements as files in one folder that
 * several devices may share. A request checks sign-in and arguments, does its file work at once
 * under the folder lock and hands the answer to Post; callbacks run later, from Pump, without that
 * lock. Saved games are numbered versions that record the version they were built on.
 * OpenSavedGame hands out the newest one together with competing data, and CommitSavedGame removes
 * that data once a merged version is written. Sign-in comes first, since most paths depend on the
 * signed-in player.
 */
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
#include "engine/Preferences.h"
#include "platform/LeaderboardTable.h"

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
    // Waits in flock until another holder lets go. A second FolderLock on the same folder in the
    // same process would wait for the first as well, since flock ties the lock to each separate
    // open. Code that already holds it must therefore call ListPlayers and not Players.
    FolderLock(const std::string& folder, std::string& lastProblem) {
        const std::string path = folder + "/lock";
        std::string problem;
        // O_NONBLOCK keeps the open from waiting on a device or other special file in the lock's
        // place, and O_CLOEXEC keeps programs started later from inheriting the descriptor and
        // with it the lock.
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
        // lastProblem belongs to the caller and outlives this object: a failure is logged when its
        // text changes, and the first success after one logs the recovery and clears it.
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

// The whole text must be one number: 12 is taken, while an empty text, 12a or a value beyond
// int64_t is refused. A leading minus is accepted, so callers check the range themselves.
bool ParseDecimal(std::string_view text, int64_t& out) {
    if (text.empty()) return false;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size();
}

// A JSON object read from the folder, or a discarded value when it is missing or malformed;
// `why` then tells which (empty when the file is simply not there).
json ReadJson(const std::string& path, std::string* why = nullptr,
              size_t maxBytes = LocalOnlineService::kMaxMetadataBytes) {
    const json none(json::value_t::discarded);
    std::string error;
    if (why) why->clear();
    if (!AtomicFile::Exists(path)) return none;
    std::vector<uint8_t> bytes;
    if (!AtomicFile::Read(path, bytes, maxBytes, &error)) {
        if (why) *why = error;
        return none;
    }
    // With exceptions switched off, malformed text parses to a discarded value, which is_object
    // refuses along with arrays and plain values, so one test covers them.
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!j.is_object()) {
        if (why) *why = path + (bytes.empty() ? " is empty (0 bytes)" : " is not a JSON object");
        return none;
    }
    return j;
}

bool WriteJson(const std::string& path, const json& j) {
    // The replace handler writes U+FFFD for invalid UTF-8, where dump would otherwise throw.
    const std::string text = j.dump(2, ' ', false, json::error_handler_t::replace);
    std::string error;
    if (AtomicFile::Replace(path, text.data(), text.size(), &error)) return true;
    Log::Error("Online service: " + error);
    return false;
}

// Reads a file the service rewrites. When it stands there but cannot be used, the cause is
// logged once (`reported` remembers it), and a directory, FIFO or device in its place is moved
// aside, or no rewrite could ever succeed.
json ReadRewrittenJson(const std::string& path, std::set<std::string>& reported,
                       size_t maxBytes = LocalOnlineService::kMaxMetadataBytes) {
    std::string why;
    json j = ReadJson(path, &why, maxBytes);
    if (why.empty()) return j;
    // Only a special file is moved; a damaged regular file stays for the caller to deal with. The
    // set's key holds path and cause, so a new cause for the same file is logged again.
    const bool aside = !AtomicFile::SpecialKind(path).empty() && AtomicFile::MoveAside(path);
    if (aside || reported.insert(path + why).second)
        Log::Warning("Online service: " + why +
                     (aside ? "; it is moved aside to .corrupt" : "; it counts as missing"));
    return j;
}

// The posts of a leaderboard file; `skipped` counts its malformed rows. A file that stands there
// but is no leaderboard counts as empty (logged once); false then, and when it cannot be read.
bool ReadBoard(const std::string& path, std::set<std::string>& reported,
               std::vector<LeaderboardTable::Post>& posts, int& skipped) {
    const json j = ReadRewrittenJson(path, reported, LocalOnlineService::kMaxLeaderboardBytes);
    const bool readable = !j.is_discarded() && LeaderboardTable::FromJson(j, posts, skipped);
    if (!j.is_discarded() && !readable && reported.insert(path + "shape").second)
        Log::Warning("Online service: " + path + " is not a leaderboard; it counts as empty");
    return readable;
}

// The player id ("id": 16 hex digits, as accounts are made) in a damaged account file, or "".
std::string FormerPlayerId(const std::string& path) {
    // The file may no longer parse as JSON, so its text is searched for the quoted key and each
    // hit is tried until a value has the right form.
    std::vector<uint8_t> bytes;
    if (!AtomicFile::Read(path, bytes, LocalOnlineService::kMaxMetadataBytes)) return "";
    const std::string text(bytes.begin(), bytes.end());
    const std::string tag = "\"id\"";
    for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag, at + 1)) {
        size_t p = at + tag.size();
        while (p < text.size() && (text[p] == ' ' || text[p] == ':' || text[p] == '\n')) ++p;
        // The value takes 18 characters from p: the opening quote, 16 digits at p + 1 to p + 16
        // and the closing quote at p + 17. A hit with less text left is skipped.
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
    // Refusing a leading dot rules out . and .. as well as hidden files; with the slash test, the
    // name can only mean an entry of the folder itself.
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
    // A device signed out this way stays so after the fault is cleared, until a new sign-in.
    if (faults_.signedOut) signedIn_ = false;
}

bool LocalOnlineService::IsValidName(const std::string& name) {
    // Names become parts of paths, and . and .. would pass the character test below. The colon is
    // not in the allowed set, so it can separate a name from the rest of a handle.
    if (name.empty() || name.size() > 100 || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.' || c == '_' || c == '~';
    });
}

bool LocalOnlineService::IsConflictCopy(const std::string& fileName) {
    if (!PlainFileName(fileName)) return false;
    const std::string lower = Lower(fileName);
    // The markers stand somewhere inside the name, as in 7.sync-conflict-x.bin or 7 (conflicted
    // copy).bin, so the lower-cased name is searched for them.
    return lower.find(".sync-conflict-") != std::string::npos ||
           lower.find("conflicted copy") != std::string::npos;
}

void LocalOnlineService::Post(std::function<void()> answer) {
    // Due at the next Pump, not within the call that posts: with pumps_ at 4 the answer is due at
    // 5. A callback that sends a new request gets its answer one Pump later.
    queue_.push_back({pumps_ + 1, std::move(answer)});
}

void LocalOnlineService::Pump() {
    ++pumps_;
    // Due answers leave the queue before the first one runs, because a callback may Post again and
    // change queue_ while it is being walked.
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

std::string LocalOnlineService::BoardPath(const std::string& leaderboardId) const {
    return folder_ + "/leaderboards/" + leaderboardId + ".json";
}

std::string LocalOnlineService::AchievementsPath(const std::string& playerId) const {
    return folder_ + "/achievements/" + playerId + ".json";
}

// Expects the folder lock to be held, since it may rewrite the profile. A missing file gives
// false. A damaged one is made anew, so false then means that the new profile could not be
// written, even though out is filled.
bool LocalOnlineService::LoadPlayer(const std::string& id, OnlinePlayer& out) {
    if (!LeaderboardTable::IsPlayerId(id)) return false;
    const std::string path = folder_ + "/players/" + id + ".json";
    if (!AtomicFile::Exists(path)) return false;
    std::string why;
    const json j = ReadJson(path, &why);
    if (!j.is_discarded()) {
        auto name = j.find("displayName");
        if (j.value("id", std::string()) == id && name != j.end() && name->is_string() &&
            LeaderboardTable::IsDisplayName(name->get<std::string>())) {
            out = {id, name->get<std::string>()};
            return true;
        }
        why = path + " does not describe player " + id;
    }
    // The file name still says who it was: the profile is made again under the same id, with
    // the name this device remembers for it, so the player's scores stay theirs.
    std::string name = kDefaultPlayerName;
    if (Preferences::GetString(kRememberedIdKey) == id) {
        const std::string remembered = Preferences::GetString(kRememberedNameKey);
        if (LeaderboardTable::IsDisplayName(remembered)) name = remembered;
    }
    const bool kept = AtomicFile::MoveAside(path);
    Log::Warning("Online service: " + why + "; player " + id + " is kept in a new profile" +
                 (kept ? ", the old file is kept as .corrupt" : ""));
    out = {id, name};
    // The first creation time is lost with the damaged file, so a repaired profile counts as made
    // now and ListPlayers sorts it behind older ones.
    return WriteJson(path, {{"id", id}, {"displayName", name}, {"created", NowMs()}});
}

bool LocalOnlineService::CreatePlayer(const std::string& name, OnlinePlayer& out) {
    if (!LeaderboardTable::IsDisplayName(name)) return false;
    std::random_device rd;
    char id[17];
    const unsigned high = rd(), low = rd();
    // Two 32-bit values padded to eight digits each give the 16 lowercase hex digits IsPlayerId
    // asks for; id has one place more for the terminator.
    std::snprintf(id, sizeof id, "%08x%08x", high, low);
    out = {id, name};
    std::error_code ec;
    fs::create_directories(folder_ + "/players", ec);
    bool existed = false;
    return CreateJson(folder_ + "/players/" + out.id + ".json",
                      {{"id", out.id}, {"displayName", name}, {"created", NowMs()}}, existed);
}

std::vector<OnlinePlayer> LocalOnlineService::ListPlayers() {
    // A folder from before profiles has its one player in account.json: it becomes a profile.
    const std::string legacy = folder_ + "/account.json";
    // Converting does not delete account.json, so this block can run again at later calls; the
    // checks for an existing profile and for existing target folders keep repeats from overwriting
    // anything.
    if (AtomicFile::Exists(legacy)) {
        const json j = ReadRewrittenJson(legacy, damageReported_);
        std::string id = j.is_discarded() ? FormerPlayerId(legacy) : j.value("id", std::string());
        std::string name = j.is_discarded() ? "" : j.value("displayName", std::string());
        if (!LeaderboardTable::IsDisplayName(name)) name = kDefaultPlayerName;
        if (LeaderboardTable::IsPlayerId(id) &&
            !AtomicFile::Exists(folder_ + "/players/" + id + ".json")) {
            std::error_code ec;
            fs::create_directories(folder_ + "/players", ec);
            bool existed = false;
            // A creation time of 0 sorts this player before those made later, so Authenticate
            // picks the old account when it takes the first profile.
            CreateJson(folder_ + "/players/" + id + ".json",
                       {{"id", id}, {"displayName", name}, {"created", 0}}, existed);
        }
        // Its saved games lay directly in saves/; they move to the player's own folder there.
        if (LeaderboardTable::IsPlayerId(id)) {
            std::error_code ec;
            for (const auto& entry : fs::directory_iterator(folder_ + "/saves", ec)) {
                const std::string game = entry.path().filename().string();
                // A folder named like a player id is taken for a player's own folder and stays;
                // the others with valid names are games.
                if (!IsValidName(game) || LeaderboardTable::IsPlayerId(game) ||
                    !entry.is_directory(ec))
                    continue;
                const std::string to = folder_ + "/saves/" + id + "/" + game;
                fs::create_directories(folder_ + "/saves/" + id, ec);
                if (fs::exists(to, ec)) continue;
                fs::rename(entry.path(), to, ec);
                if (!ec)
                    Log::Info("Online service: saved game " + game + " now belongs to player " +
                              id);
            }
        }
    }
    struct Found {
        int64_t created;
        OnlinePlayer player;
    };
    std::vector<Found> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder_ + "/players", ec)) {
        const std::string file = entry.path().filename().string();
        if (file.size() != 21 || file.compare(16, 5, ".json") != 0) continue;
        const std::string id = file.substr(0, 16);
        OnlinePlayer p;
        if (!LeaderboardTable::IsPlayerId(id) || !LoadPlayer(id, p)) continue;
        // Read after LoadPlayer, which may just have made the file anew. A profile without a
        // usable creation time counts as 0 and sorts first.
        const json j = ReadJson(entry.path().string());
        found.push_back({j.is_discarded() ? 0 : IntField(j, "created", 0), p});
        if (found.size() >= kMaxProfiles) break;
    }
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.created, a.player.id) < std::tie(b.created, b.player.id);
    });
    std::vector<OnlinePlayer> players;
    for (Found& f : found) players.push_back(std::move(f.player));
    return players;
}

std::vector<OnlinePlayer> LocalOnlineService::Players() {
    FolderLock lock(folder_, lockProblem_);
    return lock.held() ? ListPlayers() : std::vector<OnlinePlayer>{};
}

void LocalOnlineService::SignInAs(const OnlinePlayer& player) {
    // Sets whom requests act for, but not signedIn_, which the posted answer turns on. The
    // remembered name lets LoadPlayer rebuild a damaged profile.
    player_ = player;
    Preferences::SetString(kRememberedIdKey, player.id);
    Preferences::SetString(kRememberedNameKey, player.displayName);
}

void LocalOnlineService::Authenticate(bool silent, StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    std::vector<OnlinePlayer> players;
    // The prompt is used only for an explicit sign-in with asking switched on; a simulated
    // sign-out or a set automatic player settles the outcome without it.
    const bool ask =
        !silent && prompt_ && asking_ && !faults_.signedOut && automaticPlayer_.empty();
    if (faults_.signedOut) {
        status = silent ? OnlineStatus::NotSignedIn : OnlineStatus::Canceled;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        // The lock is declared in an else-if condition, so it lives through the remaining branches
        // and is released where the chain ends, before the answer is posted. The request methods
        // below use the same form.
        status = OnlineStatus::InternalError;
    } else if (!automaticPlayer_.empty()) {
        // The automatic player is matched by display name and made only when no profile fits, so a
        // second start finds the profile the first one made.
        players = ListPlayers();
        auto it = std::find_if(players.begin(), players.end(), [&](const OnlinePlayer& p) {
            return p.displayName == automaticPlayer_;
        });
        OnlinePlayer made;
        if (it != players.end())
            SignInAs(*it);
        else if (CreatePlayer(automaticPlayer_, made))
            SignInAs(made);
        else
            status = OnlineStatus::BadInput;
    } else {
        // ListPlayers comes first because it may turn an old account.json into the profile that
        // LoadPlayer looks for.
        players = ListPlayers();
        OnlinePlayer remembered;
        const bool known = LoadPlayer(Preferences::GetString(kRememberedIdKey), remembered);
        if (known) {
            if (!ask) SignInAs(remembered);
        } else if (silent) {
            status = OnlineStatus::NotSignedIn;  // this device never signed in here
        } else if (!ask) {
            // Nobody to ask: the device takes the oldest profile, or makes the first one.
            OnlinePlayer made;
            if (!players.empty())
                SignInAs(players.front());
            else if (CreatePlayer(kDefaultPlayerName, made))
                SignInAs(made);
            else
                status = OnlineStatus::InternalError;
        }
    }
    // The prompt opens from Pump rather than inside this call, and prompt_ may be null by then,
    // which counts as a cancel. Its answer keeps a pointer to this service, so the service must
    // still exist when the choice comes back.
    if (ask && status == OnlineStatus::Success) {
        Post([this, players = std::move(players), done = std::move(done)]() mutable {
            if (!prompt_) {
                if (done) done(OnlineStatus::Canceled);
                return;
            }
            prompt_->Ask(std::move(players), [this, done = std::move(done)](SignInChoice c) {
                AnswerChoice(c, done);
            });
        });
        return;
    }
    Post([this, status, done = std::move(done)] {
        // SetFaults may have signed the device out between the request and this answer; signedIn_
        // then stays false and a Success is passed on as NotSignedIn.
        if (status == OnlineStatus::Success && !faults_.signedOut) signedIn_ = true;
        if (done)
            done(signedIn_ || status != OnlineStatus::Success ? status : OnlineStatus::NotSignedIn);
    });
}

// The lock Authenticate held is gone by the time the prompt answers, so this takes its own and
// loads the chosen profile afresh; one removed meanwhile gives NotFound.
void LocalOnlineService::AnswerChoice(const SignInChoice& choice, StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    if (choice.kind == SignInChoice::Kind::Cancel || faults_.signedOut) {
        status = OnlineStatus::Canceled;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else if (choice.kind == SignInChoice::Kind::Existing) {
        OnlinePlayer p;
        if (LoadPlayer(choice.playerId, p))
            SignInAs(p);
        else
            status = OnlineStatus::NotFound;
    } else {
        OnlinePlayer p;
        // BadInput stands alike for a full list, an unfit name and a profile that could not be
        // written. The count is tested first, so nothing is created past the limit.
        if (ListPlayers().size() >= kMaxProfiles || !CreatePlayer(choice.name, p))
            status = OnlineStatus::BadInput;
        else
            SignInAs(p);
    }
    Post([this, status, done = std::move(done)] {
        if (status == OnlineStatus::Success) signedIn_ = true;
        if (done) done(status);
    });
}

// Depends on player_, so it is only meaningful after SignInAs; the request methods check signedIn_
// before they come here.
std::string LocalOnlineService::GameFolder(const std::string& name) const {
    // Saved games belong to the player, as a network service's do.
    return folder_ + "/saves/" + player_.id + "/" + name;
}

// Builds the list from pairs such as 7.json and 7.bin: the number in the name must match the
// description's seq, and the data must be a regular file of the recorded size. A pair that fails
// is left out, and its number goes to damaged when the caller passes that list.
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
        // next.json and conflict copies of descriptions can end in .json too; their stems are not
        // plain numbers, so they are passed over in silence.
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
    // CommitSavedGame relies on this order: it takes the last element for the highest number and
    // walks backwards from the newest.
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
        // A stem of digits only is a version's own data, so 5.bin takes 5.json with it; anything
        // else is a single copied file.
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
        // With 4 and 5 both committed on 3, version 3 is superseded and 4 and 5 are heads. A merge
        // saved as 6 on top of 5 leaves 4 and 6 until RemoveCompeting drops 4.
        const bool superseded =
            std::any_of(all.begin(), all.end(), [&](const Version& o) { return o.base == v.seq; });
        if (!superseded) heads.push_back(v);
    }
    return heads;
}

void LocalOnlineService::RemoveVersion(const std::string& name, int64_t seq) const {
    std::error_code ec;
    const std::string base = GameFolder(name) + "/" + std::to_string(seq);
    // The description goes first: if the second removal does not happen, what is left is data
    // without a description, which ReadVersions does not list as a version.
    fs::remove(base + ".json", ec);
    fs::remove(base + ".bin", ec);
}

SavedGameMetadata LocalOnlineService::Describe(const std::string& name, const Version* v) const {
    // A null v leaves the other fields at their defaults, for a game without versions. Handle and
    // competing are not set here; callers that need them add them.
    SavedGameMetadata m;
    m.name = name;
    if (v) {
        m.description = v->description;
        m.lastModifiedMs = v->modifiedMs;
        m.sizeBytes = v->size;
    }
    return m;
}

// Takes slot1:7 apart into name and number. 0 is allowed and stands for a game with nothing
// committed yet. A file handle such as slot1:file:7.bin fails here because its rest is no number,
// so it cannot become the base of a commit.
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
    // Only version data and conflict copies may be named, so a handle cannot reach next.json, a
    // description or other files of the folder.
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
        for (const auto& entry : fs::directory_iterator(folder_ + "/saves/" + player_.id, ec)) {
            const std::string name = entry.path().filename().string();
            if (!IsValidName(name) || !entry.is_directory(ec)) continue;
            const auto heads = Heads(ReadVersions(name));
            if (heads.empty()) continue;
            // Takes the newest head by time, then by number, the same choice OpenSavedGame makes.
            // A game with no intact version has no head and is left out above. The listed entry
            // gets no handle, so the game must be opened before it can be read.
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
        // Several heads mean a conflict. The latest modification time wins and equal times fall
        // back on the higher number, so devices looking at the same files pick the same winner.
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
            // A damaged version numbered below the winner is passed over: with winner 5, damaged 3
            // is ignored while damaged 6 is offered, since it may hold later progress.
            if (seq <= winnerSeq) continue;
            Log::Warning("Online service: version " + std::to_string(seq) + " of " + name +
                         " is damaged; opening " +
                         (winner ? "version " + std::to_string(winnerSeq) +
                                       ", the newest intact one"
                                 : std::string("no version, none is intact")));
            // The description may be all that is broken, so the data is still offered for merging
            // if its file is there.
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
        // The number here becomes the base of the next commit; 0 says nothing intact was found,
        // and reading that handle gives empty data.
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
            // A file that is gone, perhaps dropped by a commit on another device, is told apart
            // from one that stands there but cannot be read.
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

// Adds a new version on top of the one the handle names. That base is not compared with the newest
// version: two devices committing from the same handle can both succeed, and the next open then
// finds two heads to merge.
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
        // The new number must exceed each intact version, each damaged one and what the stored
        // counter allows. With intact 5, damaged 7 and a counter of 7 it is max(6, 8, 7) = 8. The
        // counter matters once the highest version was removed, when the files alone would give
        // its number out again.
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
        // An existing file costs one attempt and one number; another failure is kept in error and
        // ends the loop. The cap of 64 bounds the search when file after file is in the way.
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
                // Without its description the data is no version, so it is taken back. If a 7.json
                // was in the way, the loop goes on with 8.
                fs::remove(stem + ".bin", ec);
                if (!existed) error = "cannot describe version " + std::to_string(seq);
                continue;
            }
            written = true;
            WriteJson(dir + "/next.json", {{"next", seq + 1}});
        }
        // The loop's ++seq also ran after the successful attempt, so this steps back to the number
        // that was written.
        --seq;
        if (!written) {
            if (!error.empty()) Log::Error("Online service: " + error);
            status = OnlineStatus::InternalError;
        } else {
            // Old versions are kept a while for devices still reading them, then dropped.
            auto all = ReadVersions(game.name);
            const auto heads = Heads(all);
            int kept = 0;
            // Walks from newest to oldest, so the limit kKeptOldVersions falls on the oldest.
            // Heads are neither counted nor removed here, because they may hold progress nobody
            // has merged yet.
            for (auto it = all.rbegin(); it != all.rend(); ++it) {
                const bool head = std::any_of(heads.begin(), heads.end(),
                                              [&](const Version& h) { return h.seq == it->seq; });
                if (!head && ++kept > kKeptOldVersions) RemoveVersion(game.name, it->seq);
            }
            // Runs only once the merged version is on disk; a failed commit leaves the competing
            // data for another try.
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
    } else if (!IsValidName(leaderboardId)) {
        status = OnlineStatus::BadInput;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        const std::string path = BoardPath(leaderboardId);
        std::vector<LeaderboardTable::Post> posts;
        int skipped = 0;
        // The board is read, extended and written back under one lock, so processes that honour it
        // do not lose each other's scores. A missing board reads as empty and is created by the
        // write.
        const bool readable = ReadBoard(path, damageReported_, posts, skipped);
        // A damaged board is kept aside rather than written over: its posts may be mended.
        if (!readable && AtomicFile::Exists(path)) AtomicFile::MoveAside(path);
        const int64_t now = NowMs();
        posts.push_back({player_.id, player_.displayName, score, now});
        LeaderboardTable::Prune(posts, now);
        std::error_code ec;
        fs::create_directories(folder_ + "/leaderboards", ec);
        if (!WriteJson(path, LeaderboardTable::ToJson(posts))) status = OnlineStatus::InternalError;
    }
    Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void LocalOnlineService::LoadScores(const std::string& leaderboardId, LeaderboardSpan span,
                                    bool lowerIsBetter, int maxRows, ScoresCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    LeaderboardPage page;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (!IsValidName(leaderboardId)) {
        status = OnlineStatus::BadInput;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        const std::string path = BoardPath(leaderboardId);
        std::vector<LeaderboardTable::Post> posts;
        int skipped = 0;
        ReadBoard(path, damageReported_, posts, skipped);
        // The count is part of the key, so the warning comes again only when a different number of
        // rows is malformed.
        if (skipped > 0 && damageReported_.insert(path + "rows" + std::to_string(skipped)).second)
            Log::Warning("Online service: " + path + " has " + std::to_string(skipped) +
                         " malformed rows; they are left out");
        page = LeaderboardTable::Rank(posts, LeaderboardTable::SpanStart(span, NowMs()),
                                      lowerIsBetter, maxRows, player_.id);
    }
    Post([status, page = std::move(page), done = std::move(done)]() mutable {
        if (done) done(status, std::move(page));
    });
}

void LocalOnlineService::ReportProgress(const std::string& achievementId, double progress,
                                        StatusCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (!IsValidName(achievementId) || !(progress >= 0)) {
        // The test is written as !(progress >= 0) so that NaN, which fails every ordered
        // comparison, is refused along with negative values.
        status = OnlineStatus::BadInput;
    } else if (progress < 100) {
        // Only complete achievements are kept: the game reports nothing partial.
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        const std::string path = AchievementsPath(player_.id);
        json file = ReadRewrittenJson(path, damageReported_);
        json unlocked = file.is_object() && file.contains("unlocked") && file["unlocked"].is_object()
                            ? file["unlocked"]
                            : json::object();
        // A damaged file is set aside before the write below would replace it, so earlier unlock
        // times may still be recovered from it.
        if (AtomicFile::Exists(path) && !file.is_object()) AtomicFile::MoveAside(path);
        auto it = unlocked.find(achievementId);
        // An achievement already unlocked keeps its first time and the file is not rewritten; an
        // entry without a whole number counts as not unlocked.
        if (it == unlocked.end() || !it->is_number_integer()) {
            unlocked[achievementId] = NowMs();
            std::error_code ec;
            fs::create_directories(folder_ + "/achievements", ec);
            if (!WriteJson(path, {{"player", player_.id}, {"unlocked", unlocked}}))
                status = OnlineStatus::InternalError;
        }
    }
    Post([status, done = std::move(done)] {
        if (done) done(status);
    });
}

void LocalOnlineService::LoadAchievements(AchievementsCallback done) {
    OnlineStatus status = OnlineStatus::Success;
    std::vector<AchievementRecord> records;
    if (!signedIn_) {
        status = OnlineStatus::NotSignedIn;
    } else if (FolderLock lock(folder_, lockProblem_); !lock.held()) {
        status = OnlineStatus::InternalError;
    } else {
        const std::string path = AchievementsPath(player_.id);
        const json file = ReadRewrittenJson(path, damageReported_);
        const bool shaped =
            file.is_object() && file.contains("unlocked") && file["unlocked"].is_object();
        if (!file.is_discarded() && !shaped && damageReported_.insert(path + "shape").second)
            Log::Warning("Online service: " + path + " holds no achievements; it counts as empty");
        // Entries with an unfit id, or a time that is negative or not whole, are dropped in
        // silence. Locked achievements do not appear at all, since only unlocked ones are stored.
        if (shaped)
            for (const auto& [id, when] : file["unlocked"].items())
                if (IsValidName(id) && when.is_number_integer() && when.get<int64_t>() >= 0)
                    records.push_back({id, true, when.get<int64_t>()});
    }
    Post([status, records = std::move(records), done = std::move(done)]() mutable {
        if (done) done(status, std::move(records));
    });
}

void LocalOnlineService::ShowLeaderboardUI(const std::string& leaderboardId) {
    // The game draws the local service's screens itself; this only says what was asked.
    Log::Info("Online service: leaderboard screen asked for '" + leaderboardId + "'");
}

void LocalOnlineService::ShowAchievementsUI() {
    Log::Info("Online service: achievement screen asked for");
}

}  // namespace pellix
