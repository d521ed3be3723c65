/*
 * Holds the in-memory store and the SQLite file store to one contract, then tests what just the
 * file store can get wrong. The file tests reopen the file or query it over a second raw
 * connection, which separates what reached the disk from what the session merely remembers. A
 * table of unusable files checks that opening refuses each one with an exact reason and changes
 * nothing on disk. The remaining tests cover bad paths, the default path derived from environment
 * variables, and opening while another connection holds a lock.
 */
#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <thread>

#include "tests/prefs/prefs_test_support.h"

namespace mh {
namespace {

using namespace prefs_test;
using testing::HasSubstr;
using testing::StartsWith;

using Entries = std::vector<std::pair<std::string, int>>;

// Records the open error as a test failure but still returns, since EXPECT does not stop a test.
// The result can be null, so callers check it with ASSERT_NE before first use.
std::unique_ptr<PreferencesStore> openOrFail(const fs::path& file) {
    PrefsOpenResult result = openPreferencesFile(file.string());
    EXPECT_EQ(result.error, "");
    return std::move(result.store);
}

// ---- the contract both stores keep ----

struct MemoryStore {
    static std::unique_ptr<PreferencesStore> make() { return std::make_unique<MemoryPreferences>(); }
};
struct FileStore {
    // The folder is named after the running test and emptied on each call, so a test never meets a
    // file left by an earlier run.
    static std::unique_ptr<PreferencesStore> make() {
        return openOrFail(freshTestDir() / "prefs.sqlite3");
    }
};

template <typename Kind>
class PreferencesContract : public testing::Test {
protected:
    // Built together with the fixture object, which googletest creates anew for each test, so no
    // key carries over from one test to the next.
    std::unique_ptr<PreferencesStore> store = Kind::make();
};
using StoreKinds = testing::Types<MemoryStore, FileStore>;
TYPED_TEST_SUITE(PreferencesContract, StoreKinds);

TYPED_TEST(PreferencesContract, NeverStoredKeyReadsZeroAndIsAbsent) {
    // The fixture is a dependent base class in a typed test, so its members are found only through
    // this->.
    ASSERT_NE(this->store, nullptr);
    EXPECT_EQ(this->store->getInt("levelTruckGame1"), 0);
    EXPECT_FALSE(this->store->hasKey("levelTruckGame1"));
    EXPECT_TRUE(this->store->all().empty());
}

TYPED_TEST(PreferencesContract, ValuesRoundTripIncludingExtremes) {
    ASSERT_NE(this->store, nullptr);
    const Entries cases = {{"zero", 0},    {"one", 1},           {"minusOne", -1},
                           {"min", INT_MIN}, {"max", INT_MAX}, {"wrapped", 501}};
    // All writes come before the first read, so a store that mixed up keys or kept just the latest
    // value would fail below.
    for (const auto& [key, value] : cases) {
        this->store->setInt(key, value);
    }
    for (const auto& [key, value] : cases) {
        EXPECT_EQ(this->store->getInt(key), value) << key;
        EXPECT_TRUE(this->store->hasKey(key)) << key;  // a stored zero is still stored
    }
}

TYPED_TEST(PreferencesContract, AllListsEveryKeyOnceInByteOrder) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("b", 5);
    this->store->setInt("a", 0);
    this->store->setInt("ä", 2);  // UTF-8, sorts after every ASCII key
    this->store->setInt("C", 1);
    this->store->setInt("b", 0);  // overwritten, not added
    // C is 0x43 and a is 0x61, so the capital comes first; an order that ignores case would give
    // a, b, C. Five writes leave four entries because the second b replaces 5 with 0.
    EXPECT_EQ(this->store->all(), (Entries{{"C", 1}, {"a", 0}, {"b", 0}, {"ä", 2}}));
}

TYPED_TEST(PreferencesContract, KeysAreOpaqueText) {
    ASSERT_NE(this->store, nullptr);
    // The second key would end an INSERT statement early if it were pasted into the SQL text. The
    // two Coin keys look the same on screen but differ in their bytes, so they have to stay two
    // entries.
    const Entries keys = {{"it's", 1},
                          {"x'); DROP TABLE prefs; --", 2},
                          {"", 3},
                          {"CoinСount", 4},  // Cyrillic С
                          {"CoinCount", 5},
                          {"with space", 6}};
    for (const auto& [key, value] : keys) {
        this->store->setInt(key, value);
    }
    for (const auto& [key, value] : keys) {
        EXPECT_EQ(this->store->getInt(key), value) << "'" << key << "'";
    }
    // Reading each key back would not reveal a stray extra row; the count does.
    EXPECT_EQ(this->store->all().size(), keys.size());
    // Unlike a view of a literal, this one has a null data pointer with length 0. SQLite binds a
    // null text pointer as NULL, so a store that passed it straight on would miss the row stored
    // under the empty key.
    EXPECT_EQ(this->store->getInt(std::string_view()), 3);  // a default view is the empty key
}

TYPED_TEST(PreferencesContract, DeleteAllForgetsEveryKey) {
    ASSERT_NE(this->store, nullptr);
    this->store->setInt("CoinGame3", 40);
    this->store->setInt("CurrentTruck", 2);
    this->store->deleteAll();
    EXPECT_EQ(this->store->getInt("CoinGame3"), 0);
    EXPECT_FALSE(this->store->hasKey("CurrentTruck"));
    EXPECT_TRUE(this->store->all().empty());
    // A write after the erase shows that the store is still usable and that CurrentTruck does not
    // come back along with it.
    this->store->setInt("CoinGame3", 1);
    EXPECT_EQ(this->store->all(), (Entries{{"CoinGame3", 1}}));
}

// ---- the file store ----

class PreferencesFile : public testing::Test {
protected:
    // Has to stay above `file`: members are initialised in declaration order and `file` is built
    // from this path.
    const fs::path dir = freshTestDir();
    const fs::path file = dir / "prefs.sqlite3";
};

TEST_F(PreferencesFile, EverythingSurvivesReopening) {
    // Listed in byte order, because the whole vector is compared with all() below, and a different
    // order would fail even with the right values.
    const Entries expected = {{"", 7},       {"CoinGame3", INT_MAX}, {"HighScoreGame2", 0},
                              {"it's", -1}, {"low", INT_MIN}};
    {
        auto store = openOrFail(file);
        ASSERT_NE(store, nullptr);
        // This key is erased before the lasting writes and must not return on reopening. CoinGame3
        // is written twice after that, so the file must end with INT_MAX and not 5.
        store->setInt("gone", 3);
        store->deleteAll();
        store->setInt("CoinGame3", 5);
        for (const auto& [key, value] : expected) {
            store->setInt(key, value);
        }
    }
    auto reopened = openOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->all(), expected);
    EXPECT_EQ(reopened->getInt("low"), INT_MIN);

    // An erase must outlive the session as well. The store is destroyed before the next open, so
    // the empty list that follows comes from the file and not from memory.
    reopened->deleteAll();
    reopened.reset();
    auto erased = openOrFail(file);
    ASSERT_NE(erased, nullptr);
    EXPECT_TRUE(erased->all().empty());
}

TEST_F(PreferencesFile, EachWriteIsCommittedBeforeSetIntReturns) {
    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    store->setInt("CoinGame5", 12);
    // A second connection sees only committed data.
    EXPECT_EQ(querySql(file, "SELECT value FROM prefs WHERE key = 'CoinGame5'"), "12");
    // WAL mode is recorded in the database file itself, so this separate connection reports the
    // mode the store chose.
    EXPECT_EQ(querySql(file, "PRAGMA journal_mode"), "wal");
}

TEST_F(PreferencesFile, CreatesMissingFolders) {
    // The test folder has just been emptied, so neither `data` nor `minihaul` exists and both
    // levels have to be created; SQLite creates a database file but not its folders.
    const fs::path nested = dir / "data" / "minihaul" / "prefs.sqlite3";
    auto store = openOrFail(nested);
    ASSERT_NE(store, nullptr);
    store->setInt("Game4Petnashki", 3);
    EXPECT_TRUE(fs::is_regular_file(nested));
}

TEST_F(PreferencesFile, EmptyFileBecomesANewStore) {
    // SQLite takes a file of zero length for a new, empty database, so this one is accepted while
    // the text file in kBadFiles is refused.
    writeBytes(file, "");
    {
        auto store = openOrFail(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->all().empty());
        store->setInt("Game5ClearBox", 4);
    }
    // The first store went out of scope above, so the 4 read here has come from the disk.
    auto reopened = openOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("Game5ClearBox"), 4);
}

// Points stderr at a file for the lifetime of the object.
class StderrCapture {
public:
    // Keeps the real stderr open under a spare descriptor, then points descriptor 2 at the file.
    // Working on the descriptor catches output however it is written, through stdio, std::cerr or
    // a plain write.
    explicit StderrCapture(const fs::path& file) : file_(file), saved_(::dup(STDERR_FILENO)) {
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(fd, STDERR_FILENO);
        ::close(fd);
    }
    // Restores stderr even when a failed ASSERT leaves the test before it calls release() itself.
    ~StderrCapture() { release(); }
    // Puts the real stderr back and returns what the file caught. The -1 marks the restore as
    // done, so the later call from the destructor does not close the saved descriptor a second
    // time.
    std::string release() {
        if (saved_ >= 0) {
            ::dup2(saved_, STDERR_FILENO);
            ::close(saved_);
            saved_ = -1;
        }
        return readBytes(file_);
    }

private:
    fs::path file_;
    int saved_;
};

TEST_F(PreferencesFile, FailedWriteIsReportedOnceAndTheSessionKeepsTheValue) {
    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    store->setInt("CoinGame6", 1);

    // Another connection holding the write lock makes every write of ours fail.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, without waiting for a first write, so the lock is
    // already held when our store tries to save.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Capturing begins once the lock is held and ends before it is released, so the text covers
    // just the four calls that cannot reach the file.
    StderrCapture capture(dir / "stderr.txt");
    store->setInt("CoinGame6", 2);
    store->setInt("CoinGame6", 3);
    // The erase cannot reach the file either, yet the session must forget CoinGame6. With the one
    // key set after it, all() is expected to list a single entry.
    store->deleteAll();
    store->setInt("Game6MovePlanet", 9);
    const std::string logged = capture.release();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_THAT(logged, HasSubstr("'" + file.string() + "'"));
    EXPECT_THAT(logged, HasSubstr("cannot save 'CoinGame6' (database is locked)"));
    // Four calls fail to save but one line is expected: the first failure is reported and the
    // repeats stay silent, so a long session on a blocked file does not flood the log.
    EXPECT_EQ(std::count(logged.begin(), logged.end(), '\n'), 1) << logged;
    EXPECT_EQ(store->all(), (Entries{{"Game6MovePlanet", 9}}));

    // Once the file is free again, writes land as before.
    store->setInt("CoinGame11", 4);
    EXPECT_EQ(querySql(file, "SELECT value FROM prefs WHERE key = 'CoinGame11'"), "4");
    // ...and so does everything the lock held back: the erase, then the later key.
    EXPECT_EQ(querySql(file, "SELECT value FROM prefs WHERE key = 'Game6MovePlanet'"), "9");
    // The file held CoinGame6 = 1 from before the lock, so a count of 0 proves that the delayed
    // erase was carried out and not just the later writes.
    EXPECT_EQ(querySql(file, "SELECT count(*) FROM prefs WHERE key = 'CoinGame6'"), "0");
    EXPECT_TRUE(store->unsavedKeys().empty());
}

// ---- files that are not a usable store ----

struct BadFile {
    const char* name;
    // Called with a path in an existing, empty folder; it has to leave the unusable file, or
    // directory, at exactly that path.
    std::function<void(const fs::path& file)> make;
    std::string reason;  // what the error says after the path
    bool rootIgnoresIt = false;  // file permissions, which do not hold back root
};
// googletest finds this overload through the argument's namespace and prints the case name in
// failure messages instead of a dump of the struct.
void PrintTo(const BadFile& bad, std::ostream* os) {
    *os << bad.name;
}

// Goes through the real store so that the file gets its true schema. The store closes on return,
// which leaves the file free for a case to alter with raw SQL, bytes or permissions.
void makeOurStore(const fs::path& file, const Entries& entries) {
    auto store = openOrFail(file);
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : entries) {
        store->setInt(key, value);
    }
}

// Overwrites one page in the middle of a real store, as a bad sector would.
void damagePage(const fs::path& file) {
    Entries many;
    // Enough rows to spread the table over several pages; the size assertion below stops the test
    // if they ever fit into fewer than four.
    for (int i = 0; i < 400; ++i) {
        many.push_back({"key number " + std::to_string(i), i});
    }
    makeOurStore(file, many);  // closing the last connection folds the log into the file
    std::string bytes = readBytes(file);
    const size_t pageSize = 4096;
    ASSERT_GE(bytes.size(), 4 * pageSize);
    // Covers bytes 8192 to 12287, the third page. The first page with the SQLite header stays
    // whole, so the file still passes for a database and the damage has to be found in its
    // content.
    for (size_t i = 2 * pageSize; i < 3 * pageSize; ++i) {
        bytes[i] = static_cast<char>(i * 7);
    }
    writeBytes(file, bytes);
}

// Each reason is matched as a prefix of the text after the path. DamagedPage can therefore stop at
// "integrity_check: " and leave open which fault SQLite names first.
const BadFile kBadFiles[] = {
    {"Text",
     [](const fs::path& f) { writeBytes(f, std::string(200, 'x') + "\nnot a database\n"); },
     "is not a SQLite database"},
    {"BinaryPage",
     [](const fs::path& f) {
         // Has the size of a common database page, so length does not give it away, but it begins
         // with the bytes 5, 36, 67 and not with SQLite's header text.
         std::string bytes(4096, '\0');
         for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + 5);
         writeBytes(f, bytes);
     },
     "is not a SQLite database"},
    {"Directory", [](const fs::path& f) { fs::create_directory(f); },
     "is a directory, not a file"},
    {"OtherSchema",
     [](const fs::path& f) {
         // Two foreign tables, so the expected message also pins down how several names are
         // listed.
         execSql(f, "CREATE TABLE scores (player TEXT, points INTEGER);"
                    "CREATE TABLE settings (name TEXT);"
                    "INSERT INTO scores VALUES ('ann', 12);");
     },
     "is a SQLite database of something else (it holds scores, settings, no prefs table)"},
    {"PrefsTableOfAnotherShape",
     [](const fs::path& f) { execSql(f, "CREATE TABLE prefs (name TEXT, level INTEGER)"); },
     "has a prefs table with columns (name, level), expected (key, value)"},
    {"PrefsTableWithoutPrimaryKey",
     [](const fs::path& f) { execSql(f, "CREATE TABLE prefs (key TEXT, value INTEGER)"); },
     "has a prefs table whose primary key is not (key), so a key could be stored twice"},
    // Rows sorted by one collation, read by another: quick_check says ok.
    {"RowsOutOfKeyOrder",
     [](const fs::path& f) {
         // The store keeps these in byte order: C, D, a, b. NOCASE expects a, b, C, D, so once the
         // schema is edited the step from D to a runs backwards.
         makeOurStore(f, {{"a", 1}, {"b", 2}, {"C", 3}, {"D", 4}});
         // writable_schema allows the stored table definition to be edited as text. No row of
         // prefs is rewritten, so the rows keep the order of the old collation.
         execSql(f, "PRAGMA writable_schema = ON; UPDATE sqlite_schema SET sql = 'CREATE TABLE prefs "
                    "(key TEXT COLLATE NOCASE PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID' "
                    "WHERE name = 'prefs'");
     },
     "is damaged (integrity_check: row not in PRIMARY KEY order for prefs)"},
    {"ValueBeyond32Bits",
     [](const fs::path& f) {
         // SQLite integers have 64 bits, so the column accepts a value above INT_MAX (2147483647).
         // Cut to 32 bits it would read as 705032704, a believable number of coins, which is why
         // opening must refuse it.
         makeOurStore(f, {{"CoinGame3", 1}});
         execSql(f, "UPDATE prefs SET value = 5000000000 WHERE key = 'CoinGame3'");
     },
     "key 'CoinGame3' holds 5000000000, not a 32-bit integer"},
    {"ValueNotAnInteger",
     [](const fs::path& f) {
         // An INTEGER column converts text that looks like a number and stores other text as it
         // is, so 'seven' remains text.
         makeOurStore(f, {{"levelTruckGame1", 1}});
         execSql(f, "UPDATE prefs SET value = 'seven' WHERE key = 'levelTruckGame1'");
     },
     "key 'levelTruckGame1' holds seven, not a 32-bit integer"},
    {"DamagedPage", damagePage, "is damaged (integrity_check: "},
    {"Unreadable",
     [](const fs::path& f) {
         // The content is a valid store, which leaves the permissions as the sole reason to refuse
         // it.
         makeOurStore(f, {{"CoinGame3", 1}});
         fs::permissions(f, fs::perms::none);
     },
     "cannot be read (Permission denied)", true},
    {"ReadOnly",
     [](const fs::path& f) {
         // Reading would work here. The open is still refused, so that a player learns at the
         // start, and not after playing, that nothing can be saved.
         makeOurStore(f, {{"CoinGame3", 1}});
         fs::permissions(f, fs::perms::owner_read);
     },
     "is read-only (Permission denied); progress could not be saved", true},
};

class PreferencesBadFile : public testing::TestWithParam<BadFile> {
protected:
    // Every file under `dir` with its bytes (directories as a marker), so a
    // stray rewrite, truncation or leftover journal shows up as a difference.
    static std::map<std::string, std::string> snapshot(const fs::path& dir) {
        // Keyed by path, so two snapshots compare equal whatever order the directory iterator
        // visits the entries in.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir)) {
            files[entry.path().string()] = entry.is_directory() ? "<dir>" : readBytes(entry.path());
        }
        return files;
    }
};

TEST_P(PreferencesBadFile, IsReportedWithThePathAndLeftUntouched) {
    const BadFile& bad = GetParam();
    if (bad.rootIgnoresIt && ::geteuid() == 0) {
        GTEST_SKIP() << "root reads any file";
    }
    // A subfolder that holds nothing but the bad file, so a -wal, -shm or journal file created
    // beside it shows up in the second snapshot.
    const fs::path dir = freshTestDir() / "data";
    fs::create_directory(dir);
    const fs::path file = dir / "prefs.sqlite3";
    bad.make(file);
    // A failed ASSERT inside `make` returns from that helper alone, so the test has to ask for it
    // here or it would go on with a half-built file.
    ASSERT_FALSE(HasFatalFailure());
    const auto before = snapshot(dir);

    const PrefsOpenResult result = openPreferencesFile(file.string());

    EXPECT_EQ(result.store, nullptr);
    EXPECT_THAT(result.error, StartsWith("preferences file '" + file.string() + "': " + bad.reason));
    EXPECT_EQ(snapshot(dir), before);
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);  // let the next run clean up
}

INSTANTIATE_TEST_SUITE_P(, PreferencesBadFile, testing::ValuesIn(kBadFiles),
                         [](const testing::TestParamInfo<BadFile>& info) {
                             // googletest appends this to the test name, so names must be unique
                             // and made of letters, digits or underscores. freshTestDir uses the
                             // full name, which gives each case its own folder.
                             return std::string(info.param.name);
                         });

TEST(PreferencesBadPath, AFileWhereAFolderShouldBeIsReported) {
    const fs::path dir = freshTestDir();
    // A plain file occupies the folder's name, so creating the folder must fail; the last check
    // shows that the file was not replaced to make room.
    writeBytes(dir / "minihaul", "a file");
    const fs::path file = dir / "minihaul" / "prefs.sqlite3";
    const PrefsOpenResult result = openPreferencesFile(file.string());
    EXPECT_EQ(result.store, nullptr);
    EXPECT_THAT(result.error, StartsWith("preferences file '" + file.string() +
                                         "': cannot create its folder '" +
                                         (dir / "minihaul").string() + "' ("));
    EXPECT_EQ(readBytes(dir / "minihaul"), "a file");
}

TEST(PreferencesBadPath, EmptyPathIsReported) {
    // SQLite itself accepts an empty name and opens a temporary database that is gone after
    // closing, so the path has to be refused before it gets that far.
    const PrefsOpenResult result = openPreferencesFile("");
    EXPECT_EQ(result.store, nullptr);
    EXPECT_EQ(result.error, "preferences file '': no path given");
}

// ---- where the game keeps its file ----

class PreferencesDefaultPath : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            // A null pointer means unset, which is kept apart from set but empty so that TearDown
            // can restore either. The text is copied because a later setenv may invalidate the
            // pointer.
            const char* value = std::getenv(name);
            saved_[name] = value ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    // Runs after a failed assertion too, so the altered variables do not reach later tests in the
    // same process.
    void TearDown() override {
        for (const auto& [name, value] : saved_) {
            set(name.c_str(), value ? value->c_str() : nullptr);
        }
    }
    static void set(const char* name, const char* value) {
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

TEST_F(PreferencesDefaultPath, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::string expected;
    };
    // Only an absolute value counts. Empty and relative ones are passed over in favour of HOME,
    // and when HOME is no better the path is empty. The "/data/" row shows that a trailing slash
    // does not get doubled.
    const Case cases[] = {
        {"/data", "/home/ann", "/data/minihaul/prefs.sqlite3"},
        {"/data/", "/home/ann", "/data/minihaul/prefs.sqlite3"},
        {nullptr, "/home/ann", "/home/ann/.local/share/minihaul/prefs.sqlite3"},
        {"", "/home/ann", "/home/ann/.local/share/minihaul/prefs.sqlite3"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/minihaul/prefs.sqlite3"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"relative/data", "relative/home", ""},
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(defaultPreferencesPath(), c.expected)
            << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
            << " HOME=" << (c.home ? c.home : "(unset)");
    }
    // The ignored relative value is said, with where the progress goes instead.
    set("XDG_DATA_HOME", "rel/data");
    set("HOME", "/home/ann");
    // The table above calls without this argument, so the explanation is optional; here a path is
    // found and `why` is filled all the same.
    std::string why;
    EXPECT_EQ(defaultPreferencesPath(&why), "/home/ann/.local/share/minihaul/prefs.sqlite3");
    EXPECT_EQ(why, "XDG_DATA_HOME is relative ('rel/data'), which the XDG rules ignore: saved progress goes under "
                   "HOME, to /home/ann/.local/share/minihaul/prefs.sqlite3");
}

// Never a shared temporary folder: with no absolute place the reason is given.
TEST_F(PreferencesDefaultPath, NoAbsolutePlaceIsRefusedWithTheReason) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* reason;
    };
    // No row offers an absolute path. An empty variable is described as "not set", just like a
    // missing one, while a relative one is quoted so the user can recognise it.
    const Case cases[] = {
        {nullptr, nullptr, "XDG_DATA_HOME is not set and HOME is not set"},
        {"data", "", "XDG_DATA_HOME is relative ('data') and HOME is not set"},
        {"", "home/ann", "XDG_DATA_HOME is not set and HOME is relative ('home/ann')"},
    };
    for (const Case& c : cases) {
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        std::string why;
        EXPECT_EQ(defaultPreferencesPath(&why), "");
        EXPECT_THAT(why, HasSubstr(c.reason));
        EXPECT_THAT(why, HasSubstr("give --prefs FILE"));
    }
}

// A second game on the same file waits for the first one's write to end
// rather than refusing to start: a writer that blocks reading (EXCLUSIVE) and
// one that lets the file be read but not leave its rollback journal
// (IMMEDIATE), which SQLite's own busy wait does not cover.
TEST(PreferencesLock, OpeningWaitsForAnotherWriterToFinish) {
    for (const char* lock : {"EXCLUSIVE", "IMMEDIATE"}) {
        SCOPED_TRACE(lock);
        const fs::path file = freshTestDir() / (std::string(lock) + ".sqlite3");
        fs::remove(file);
        sqlite3* other = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
        // A database made this way uses a rollback journal, SQLite's default, so the store meets a
        // file not yet in WAL mode. The update stays uncommitted: until the COMMIT the stored
        // value is still 4.
        ASSERT_EQ(sqlite3_exec(other,
                               ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) "
                                "WITHOUT ROWID; INSERT INTO prefs VALUES ('coins', 4); BEGIN " +
                                std::string(lock) + "; UPDATE prefs SET value = 9")
                                   .c_str(),
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        // Ends the transaction from a second thread, since the main thread is busy opening the
        // store. The main thread leaves `other` alone until the join.
        std::thread writer([other] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        });
        PrefsOpenResult result = openPreferencesFile(file.string());
        // Joined before the connection is closed, as the thread still uses it, and before the next
        // ASSERT, because returning with a joinable thread would terminate the process.
        writer.join();
        sqlite3_close(other);
        ASSERT_EQ(result.error, "");
        EXPECT_EQ(result.store->getInt("coins"), 9) << "the other writer's value, read after it committed";
    }
}

}  // namespace
}  // namespace mh
