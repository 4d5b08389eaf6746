/*
 * Checks that ReadDataFile returns a file's whole contents up to a size cap, and otherwise one
 * error that starts with the name to show. Each test gets its own fixture with a temporary folder,
 * filled by the test and removed with everything in it afterwards.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/file_read.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

class FileRead : public ::testing::Test {
 protected:
  FileRead() : dir(testing_support::FreshTempDir("file-read")) {}
  ~FileRead() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

}  // namespace

TEST_F(FileRead, ReadsTheWholeFileUpToTheCap) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // it is read. Its 100 bytes equal the cap, which is still allowed; the 101 in the next test are
  // not.
  std::ofstream(dir / "a.json", std::ios::binary) << std::string(100, 'x');
  auto text = ReadDataFile(dir / "a.json", 100);
  ASSERT_TRUE(text.ok()) << text.error().Text();
  EXPECT_EQ(*text, std::string(100, 'x'));
  std::ofstream(dir / "empty.json");
  auto empty = ReadDataFile(dir / "empty.json", 100);
  ASSERT_TRUE(empty.ok());
  EXPECT_TRUE(empty->empty());
}

TEST_F(FileRead, EveryWayAFileCannotBeReadIsOneError) {
  std::filesystem::create_directories(dir / "folder.json");
  std::ofstream(dir / "big.json", std::ios::binary) << std::string(101, 'x');
  // Nothing ever writes to this pipe, so a reader that simply opened it and waited would hang the
  // test.
  ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
  struct Case {
    std::filesystem::path path;
    std::string shownAs;
    std::string expected;
  } cases[] = {
      {dir / "folder.json", "scenes/Level.json", "scenes/Level.json: is a folder"},
      {dir / "missing.json", "",
       (dir / "missing.json").string() + ": cannot be read: No such file"},
      {dir / "big.json", "prefabs/big.json",
       "prefabs/big.json: is too large (101 bytes, at most 100)"},
      {dir / "pipe.json", "build.json", "build.json: cannot be read: not a regular file"},
      {"/dev/zero", "zero", "zero: cannot be read: not a regular file"},
  };
  for (const Case& c : cases) {
    auto text = ReadDataFile(c.path, 100, c.shownAs);
    ASSERT_FALSE(text.ok()) << c.path;
    // Searching backwards from position 0 can only match at the start, so the message may go on
    // after the expected text.
    EXPECT_EQ(text.error().Text().rfind(c.expected, 0), 0u) << text.error().Text();
  }
}
