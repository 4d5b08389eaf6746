#include "engine/prefs/preferences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "support/test_paths.h"

using engine::Preferences;
using engine::Result;
namespace fs = std::filesystem;

namespace {

class PreferencesTest : public ::testing::Test {
 protected:
  void SetUp() override { Preferences::Close(); }
  void TearDown() override {
    Preferences::Close();
    fs::remove_all(dir);
  }

  fs::path dir = testing_support::FreshTempDir("prefs");
  fs::path file = dir / "prefs.sqlite3";
  engine::Debug::Capture log;
};

using testing_support::ReadFile;

void WriteBytes(const fs::path& p, const std::string& bytes, std::streamoff at = 0) {
  std::fstream out(p, std::ios::binary | std::ios::in | std::ios::out);
  if (!out) out.open(p, std::ios::binary | std::ios::out);
  out.seekp(at);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs `body` in a forked child which then reports one byte ('y' when body
// returned true) and waits to be killed. The parent kills it with SIGKILL the
// moment the byte arrives, so nothing after `body` gets a chance to run.
// Returns the byte; the child is reaped before returning.
char RunInChildThenKill(const std::function<bool()>& body,
                        const std::function<void()>& whileAlive = {}) {
  int fds[2];
  if (pipe(fds) != 0) return 'p';
  pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    char verdict = body() ? 'y' : 'n';
    if (write(fds[1], &verdict, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(fds[1]);
  char verdict = 'e';  // the child died before reporting
  if (read(fds[0], &verdict, 1) != 1) verdict = 'e';
  if (whileAlive && verdict == 'y') whileAlive();
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  close(fds[0]);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return verdict;
}

}  // namespace

TEST_F(PreferencesTest, WorksInMemoryWithoutAStore) {
  EXPECT_TRUE(Preferences::file().empty());
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_EQ(Preferences::GetInt("a", 7), 7);
  EXPECT_TRUE(Preferences::SetInt("a", 3));
  EXPECT_TRUE(Preferences::SetString("b", "x"));
  EXPECT_EQ(Preferences::GetInt("a", 7), 3);
  EXPECT_TRUE(Preferences::HasKey("a"));
  Preferences::DeleteKey("a");
  EXPECT_FALSE(Preferences::HasKey("a"));
  Preferences::DeleteAll();
  EXPECT_FALSE(Preferences::HasKey("b"));
  Preferences::SetInt("c", 1);
  Preferences::Close();
  EXPECT_FALSE(Preferences::HasKey("c"));
  EXPECT_TRUE(fs::is_empty(dir));
}

TEST_F(PreferencesTest, AKeyReadWithTheWrongTypeReadsAsTheDefault) {
  ASSERT_TRUE(Preferences::Open(file));
  Preferences::SetInt("int", 5);
  Preferences::SetFloat("float", 2.0f);  // whole-valued, still a float
  Preferences::SetString("string", "5");
  // Reopen so the types come back from the file, not from anything cached.
  Preferences::Close();
  ASSERT_TRUE(Preferences::Open(file));

  EXPECT_EQ(Preferences::GetInt("int", -1), 5);
  EXPECT_EQ(Preferences::GetFloat("int", -1), -1);
  EXPECT_EQ(Preferences::GetString("int", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("float", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("float", -1), 2.0f);
  EXPECT_EQ(Preferences::GetString("float", "d"), "d");
  EXPECT_EQ(Preferences::GetInt("string", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("string", -1), -1);
  EXPECT_EQ(Preferences::GetString("string", "d"), "5");
  for (const char* key : {"int", "float", "string"}) EXPECT_TRUE(Preferences::HasKey(key)) << key;

  // Setting with another type replaces the value and its type.
  Preferences::SetString("int", "now text");
  EXPECT_EQ(Preferences::GetInt("int", -1), -1);
  EXPECT_EQ(Preferences::GetString("int"), "now text");
}

TEST_F(PreferencesTest, AwkwardKeysAndValuesRoundTripThroughTheFile) {
  const std::string nul("a\0b", 3);
  const std::string big(100000, 'z');
  const std::pair<std::string, std::string> strings[] = {
      {"", "empty key"},    {"'; DROP TABLE prefs; --", "quoted"},
      {"Привет", "¡Hola!"}, {nul, nul},
      {"big", big},         {"blank", ""},
  };
  const std::pair<std::string, int> ints[] = {{"max", std::numeric_limits<int>::max()},
                                              {"min", std::numeric_limits<int>::min()},
                                              {"zero", 0}};
  const std::pair<std::string, float> floats[] = {
      {"inf", std::numeric_limits<float>::infinity()},
      {"-inf", -std::numeric_limits<float>::infinity()},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"third", 1.0f / 3.0f}};

  ASSERT_TRUE(Preferences::Open(file));
  for (auto& [k, v] : strings) ASSERT_TRUE(Preferences::SetString(k, v));
  for (auto& [k, v] : ints) ASSERT_TRUE(Preferences::SetInt(k, v));
  for (auto& [k, v] : floats) ASSERT_TRUE(Preferences::SetFloat(k, v));
  ASSERT_TRUE(Preferences::SetFloat("nan", std::nanf("")));
  Preferences::Close();

  ASSERT_TRUE(Preferences::Open(file));
  for (auto& [k, v] : strings) EXPECT_EQ(Preferences::GetString(k, "default"), v) << k;
  for (auto& [k, v] : ints) EXPECT_EQ(Preferences::GetInt(k, 42), v) << k;
  for (auto& [k, v] : floats) EXPECT_EQ(Preferences::GetFloat(k, 42), v) << k;
  EXPECT_EQ(Preferences::GetFloat("nan", 42), 42);
  EXPECT_TRUE(Preferences::HasKey("nan"));
  EXPECT_FALSE(Preferences::HasKey("a"));  // a prefix of the key with a NUL in it
}

TEST_F(PreferencesTest, ReopeningFindsTheValuesAndEachFileIsItsOwnStore) {
  fs::path other = dir / "nested" / "other.sqlite3";
  ASSERT_TRUE(Preferences::Open(file));
  EXPECT_EQ(Preferences::file(), file);
  Preferences::SetInt("GameTime", 120);
  Preferences::SetString("Language", "ru");
  Preferences::SetInt("gone", 1);
  Preferences::DeleteKey("gone");

  ASSERT_TRUE(Preferences::Open(other));  // closes the first store; makes its folder
  EXPECT_FALSE(Preferences::HasKey("GameTime"));
  Preferences::SetInt("GameTime", 5);

  ASSERT_TRUE(Preferences::Open(file));
  EXPECT_EQ(Preferences::GetInt("GameTime"), 120);
  EXPECT_EQ(Preferences::GetString("Language"), "ru");
  EXPECT_FALSE(Preferences::HasKey("gone"));
  Preferences::DeleteAll();
  Preferences::Close();

  ASSERT_TRUE(Preferences::Open(file));
  EXPECT_FALSE(Preferences::HasKey("GameTime"));
  ASSERT_TRUE(Preferences::Open(other));
  EXPECT_EQ(Preferences::GetInt("GameTime"), 5);
}

TEST_F(PreferencesTest, EveryChangeThatReturnedSurvivesAKilledProcess) {
  ASSERT_TRUE(Preferences::Open(file));
  Preferences::SetInt("old", 1);
  Preferences::SetInt("deleted", 1);
  Preferences::Close();

  char verdict = RunInChildThenKill([&] {
    bool ok = Preferences::Open(file).ok();
    ok &= Preferences::SetInt("GameTime", 300);
    ok &= Preferences::SetFloat("MusicVolume", 0.25f);
    ok &= Preferences::SetString("Language", "es");
    ok &= Preferences::SetInt("old", 2);
    Preferences::DeleteKey("deleted");
    return ok;
  });
  ASSERT_EQ(verdict, 'y');

  ASSERT_TRUE(Preferences::Open(file));
  EXPECT_EQ(Preferences::GetInt("GameTime"), 300);
  EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.25f);
  EXPECT_EQ(Preferences::GetString("Language"), "es");
  EXPECT_EQ(Preferences::GetInt("old"), 2);
  EXPECT_FALSE(Preferences::HasKey("deleted"));
}

TEST_F(PreferencesTest, DeleteAllExceptKeepsTheNamedKeysWithTheirTypesInOneChange) {
  for (bool inFile : {false, true}) {
    SCOPED_TRACE(inFile ? "file store" : "memory store");
    if (inFile) {
      ASSERT_TRUE(Preferences::Open(file));
    }
    Preferences::SetFloat("MusicVolume", 0.25f);
    Preferences::SetString("Language", "es");
    Preferences::SetInt("it's", 3);  // a key SQL would have to quote
    Preferences::SetInt("IntroComplete", 1);
    Preferences::SetString("door-17", "open");
    Preferences::DeleteAllExcept({"MusicVolume", "Language", "it's", "NeverSet"});
    if (inFile) {
      ASSERT_TRUE(Preferences::Open(file));  // what the file holds, not a cache
    }
    EXPECT_EQ(Preferences::GetFloat("MusicVolume"), 0.25f);
    EXPECT_EQ(Preferences::GetString("Language"), "es");
    EXPECT_EQ(Preferences::GetInt("it's"), 3);
    EXPECT_FALSE(Preferences::HasKey("IntroComplete"));
    EXPECT_FALSE(Preferences::HasKey("door-17"));
    EXPECT_FALSE(Preferences::HasKey("NeverSet"));
    Preferences::DeleteAllExcept({});
    EXPECT_FALSE(Preferences::HasKey("MusicVolume"));
    Preferences::Close();
  }
}

TEST_F(PreferencesTest, SaveFoldsChangesIntoTheMainFile) {
  ASSERT_TRUE(Preferences::Open(file));
  Preferences::SetInt("Sensitivity", 9);
  Preferences::Save();
  // The main file alone, without its write-ahead log, must now hold the value.
  fs::path copy = dir / "copy.sqlite3";
  fs::copy_file(file, copy);
  ASSERT_TRUE(Preferences::Open(copy));
  EXPECT_EQ(Preferences::GetInt("Sensitivity"), 9);
}

// The background sync folds the log into the main file without a Save.
TEST_F(PreferencesTest, ChangesReachTheMainFileInTheBackground) {
  ASSERT_TRUE(Preferences::Open(file));
  for (int i = 0; i < 3; ++i) {
    Preferences::SetInt("GameTime", 100 + i);
    Preferences::SetString("Language", i == 2 ? "es" : "ru");
    Preferences::WaitUntilSynced();
    // The main file alone, without its write-ahead log, holds every change so far.
    fs::path copy = dir / ("copy" + std::to_string(i) + ".sqlite3");
    fs::copy_file(file, copy);
    ASSERT_TRUE(Preferences::Open(copy));
    EXPECT_EQ(Preferences::GetInt("GameTime"), 100 + i) << i;
    EXPECT_EQ(Preferences::GetString("Language"), i == 2 ? "es" : "ru") << i;
    ASSERT_TRUE(Preferences::Open(file));
  }
  EXPECT_EQ(log.Count("Preferences:"), 0);
}

namespace {

struct BadStore {
  const char* name;
  // Makes the bad store at `file`; may use the real store code to do it.
  std::function<void(const fs::path& file)> make;
};

// Another program's database, or a preference table of another shape: healthy SQLite files
// that are not ours to change.
void MakeDatabase(const fs::path& f, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(f.c_str(), &db), SQLITE_OK);
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
}

const BadStore kDamagedStores[] = {
    {"not a database",
     [](const fs::path& f) {
       WriteBytes(f, "Language=en\nMusicVolume=1\n" + std::string(5000, 'x'));
     }},
    {"damaged table",
     [](const fs::path& f) {
       EXPECT_TRUE(Preferences::Open(f));
       for (int i = 0; i < 100; ++i)
         Preferences::SetString("key" + std::to_string(i), std::string(100, 'v'));
       Preferences::Close();
       ASSERT_GT(fs::file_size(f), 3 * 4096u);
       WriteBytes(f, std::string(4096, '\xAB'), 4096);  // page 2: the table's root
     }},
};

const BadStore kUnusableStores[] = {
    {"a folder", [](const fs::path& f) { fs::create_directories(f); }},
    {"another program's database",
     [](const fs::path& f) {
       MakeDatabase(f,
                    "CREATE TABLE accounts (name TEXT, balance REAL);"
                    "INSERT INTO accounts VALUES ('key1', 10);");
     }},
    {"a preference table of other columns",
     [](const fs::path& f) {
       MakeDatabase(f,
                    "CREATE TABLE prefs (name TEXT PRIMARY KEY, value, kind INTEGER);"
                    "INSERT INTO prefs VALUES ('key1', 5, 1);");
     }},
};

fs::path WithSuffix(fs::path p, const char* suffix) {
  p += suffix;
  return p;
}

}  // namespace

// A damaged file is kept beside the store for a maintainer, and a fresh store takes its place
// for good: what is set after the repair is there after a restart.
TEST_F(PreferencesTest, ADamagedStoreIsMovedAsideAndTheFreshOneLasts) {
  for (const BadStore& bad : kDamagedStores) {
    SCOPED_TRACE(bad.name);
    fs::path f = dir / (std::string(bad.name) + ".sqlite3");
    bad.make(f);
    const std::string before = ReadFile(f);
    log.Clear();

    ASSERT_TRUE(Preferences::Open(f));
    EXPECT_EQ(Preferences::file(), f);
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.Count("kept as " + WithSuffix(f, ".bad").string()), 1);
    EXPECT_EQ(ReadFile(WithSuffix(f, ".bad")), before) << "the damaged file is kept whole";
    EXPECT_FALSE(Preferences::HasKey("key1"));
    EXPECT_TRUE(Preferences::SetInt("IntroComplete", 1));
    EXPECT_TRUE(Preferences::SetString("Language", "ru"));
    Preferences::Close();

    // The restart: the fresh store opens cleanly, with what was set after the repair.
    ASSERT_TRUE(Preferences::Open(f));
    EXPECT_EQ(Preferences::GetInt("IntroComplete"), 1);
    EXPECT_EQ(Preferences::GetString("Language"), "ru");
    EXPECT_EQ(log.lines().size(), 1u) << "repaired once";
    EXPECT_EQ(ReadFile(WithSuffix(f, ".bad")), before);
    Preferences::Close();
  }
}

// A file that is not ours to change (or cannot be opened) is left exactly as it was, its
// journal mode included: nothing is written before the checks.
TEST_F(PreferencesTest, AnUnusableStoreGivesOneErrorAndTheGameRunsInMemory) {
  for (const BadStore& bad : kUnusableStores) {
    SCOPED_TRACE(bad.name);
    fs::path f = dir / (std::string(bad.name) + ".sqlite3");
    bad.make(f);
    std::string before = fs::is_regular_file(f) ? ReadFile(f) : "";
    log.Clear();

    Result<void> opened = Preferences::Open(f);
    ASSERT_FALSE(opened);
    EXPECT_NE(opened.error().Text().find(f.string()), std::string::npos) << opened.error().Text();
    EXPECT_EQ(log.Count("in-memory store"), 1);
    EXPECT_TRUE(Preferences::file().empty());

    // The game goes on with a working, empty store...
    EXPECT_FALSE(Preferences::HasKey("key1"));
    EXPECT_TRUE(Preferences::SetInt("GameTime", 7));
    EXPECT_EQ(Preferences::GetInt("GameTime"), 7);
    Preferences::Close();
    // ...and the bad file is exactly as it was, with no journal beside it.
    if (fs::is_regular_file(f)) {
      EXPECT_EQ(ReadFile(f), before);
    }
    EXPECT_FALSE(fs::exists(WithSuffix(f, "-wal")));
    EXPECT_FALSE(fs::exists(WithSuffix(f, ".bad")));
  }
}

TEST_F(PreferencesTest, AStoreLockedByAnotherProcessGivesOneErrorAndIsLeftAlone) {
  ASSERT_TRUE(Preferences::Open(file));
  Preferences::SetInt("GameTime", 50);
  Preferences::Close();
  const std::string before = ReadFile(file);

  std::string error;
  char verdict = RunInChildThenKill(
      [&] {
        // Another process holding a write lock on the whole file, as SQLite
        // itself would while writing.
        int fd = open(file.c_str(), O_RDWR);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0;
      },
      [&] {
        error = Preferences::Open(file).error().Text();
        Preferences::SetInt("GameTime", 99);  // lands in memory only
      });
  ASSERT_EQ(verdict, 'y');
  EXPECT_NE(error.find("locked"), std::string::npos) << error;
  EXPECT_EQ(log.Count("in-memory store"), 1);
  EXPECT_EQ(ReadFile(file), before);

  // Once the other process is gone the store opens with its own value.
  ASSERT_TRUE(Preferences::Open(file));
  EXPECT_EQ(Preferences::GetInt("GameTime"), 50);
}
