#include "Platform/foundation/FileManager.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "Platform/foundation/OpenFile.h"
#include "support/TestEnvironment.h"

using foundation::Data;
using foundation::Error;
using foundation::FileManager;
namespace fs = std::filesystem;

namespace {

class FileManagerTest : public benthar::test::BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    root_ = home() / "Documents" / "area";
    fs::create_directories(root_ / "b" / "inner");
    fs::create_directories(root_ / "a");
    writeText(root_ / "b" / "inner" / "deep.txt", "deep");
    writeText(root_ / "b" / "file.txt", "hello");
    writeText(root_ / "c.txt", "c");
  }
  static void writeText(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }
  static std::string readText(const fs::path& p) {
    std::optional<Data> d = FileManager::defaultManager().readFile(p);
    return d ? std::string(d->begin(), d->end()) : "<unreadable>";
  }
  const fs::path& root() const { return root_; }
  FileManager& fm() { return FileManager::defaultManager(); }

private:
  fs::path root_;
};

TEST_F(FileManagerTest, EnumerationListsFoldersBeforeTheirContentsSortedByName) {
  std::optional<std::vector<fs::path>> all = fm().enumerate(root());
  ASSERT_TRUE(all);
  EXPECT_EQ(*all, (std::vector<fs::path>{"a", "b", "b/file.txt", "b/inner", "b/inner/deep.txt", "c.txt"}));
  EXPECT_EQ(fm().contentsOfDirectory(root()), (std::vector<std::string>{"a", "b", "c.txt"}));
  EXPECT_EQ(fm().enumerate(root() / "a"), std::vector<fs::path>{});
}

TEST_F(FileManagerTest, CopyMoveAndRemoveWholeFolders) {
  Error error;
  ASSERT_TRUE(fm().copyItem(root() / "b", root() / "copy", &error)) << error.description;
  EXPECT_EQ(readText(root() / "copy" / "inner" / "deep.txt"), "deep");
  EXPECT_EQ(readText(root() / "b" / "file.txt"), "hello");

  ASSERT_TRUE(fm().moveItem(root() / "copy", root() / "a" / "moved", &error)) << error.description;
  EXPECT_FALSE(fm().fileExists(root() / "copy"));
  EXPECT_TRUE(fm().isDirectory(root() / "a" / "moved" / "inner"));
  EXPECT_FALSE(fm().isDirectory(root() / "a" / "moved" / "file.txt"));
  EXPECT_TRUE(fm().fileExists(root() / "a" / "moved" / "file.txt"));

  ASSERT_TRUE(fm().removeItem(root() / "a" / "moved", &error)) << error.description;
  EXPECT_FALSE(fm().fileExists(root() / "a" / "moved"));
}

TEST_F(FileManagerTest, AttributesGiveSizeKindAndModificationDate) {
  std::optional<foundation::FileAttributes> a = fm().attributes(root() / "b" / "file.txt");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->size, 5u);
  EXPECT_FALSE(a->isDirectory);
  const double now = static_cast<double>(::time(nullptr));
  EXPECT_NEAR(a->modificationDate.timeIntervalSince1970(), now, 120);
  EXPECT_TRUE(fm().attributes(root() / "b")->isDirectory);
}

TEST_F(FileManagerTest, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
  const fs::path target = root() / "a" / "out.bin";
  Data big(200000, 0x5A);
  ASSERT_TRUE(fm().writeAtomically(target, big));
  ASSERT_TRUE(fm().writeAtomically(target, Data{'n', 'e', 'w'}));
  EXPECT_EQ(readText(target), "new");
  EXPECT_EQ(fm().contentsOfDirectory(root() / "a"), std::vector<std::string>{"out.bin"});
  ASSERT_TRUE(fm().writeAtomically(target, Data{}));
  EXPECT_EQ(fm().attributes(target)->size, 0u);
}

// Large files travel by descriptor: a snapshot is the file as it was, whatever is done to the
// path afterwards, and an open file keeps what a rename or removal took from its path.
TEST_F(FileManagerTest, SnapshotsAndOpenFilesKeepTheBytesTheyWereMadeFrom) {
  const fs::path logbook = root() / "a" / "Logbook.sql";
  Data original(300000);
  for (size_t i = 0; i < original.size(); ++i) original[i] = static_cast<uint8_t>((i * 131) % 251);
  ASSERT_TRUE(fm().writeAtomically(logbook, original));

  Error error;
  auto snapshot = fm().snapshot(logbook, &error);
  ASSERT_TRUE(snapshot) << error.description;
  EXPECT_EQ(fm().contentsOfDirectory(root() / "a"), std::vector<std::string>{"Logbook.sql"}) << "named by no path";
  {
    // Written in place, as a database writes its file.
    std::fstream inPlace(logbook, std::ios::in | std::ios::out | std::ios::binary);
    inPlace.write("changed", 7);
  }
  auto opened = foundation::OpenFile::open(logbook, &error);
  ASSERT_TRUE(opened) << error.description;
  const Data changed = *opened->readAll();
  ASSERT_NE(changed, original);
  ASSERT_TRUE(fm().writeAtomically(logbook, Data{'n', 'e', 'w'}));  // a rename over it

  const fs::path out = root() / "a" / "out.sql";
  ASSERT_TRUE(fm().writeFileAtomically(out, *snapshot, &error)) << error.description;
  EXPECT_TRUE(*fm().readFile(out) == original);
  EXPECT_EQ(snapshot->size(), original.size());
  ASSERT_TRUE(fm().writeFileAtomically(out, *opened, &error)) << error.description;
  EXPECT_TRUE(*fm().readFile(out) == changed);
  ASSERT_TRUE(fm().removeItem(logbook));
  EXPECT_TRUE(*opened->readAll() == changed);

  for (const fs::path& unusable : {root() / "a" / "missing.sql", root() / "b"}) {
    EXPECT_FALSE(fm().snapshot(unusable, &error)) << unusable;
    EXPECT_EQ(error.domain, "POSIX");
    EXPECT_NE(error.description.find(unusable.string()), std::string::npos) << error.description;
  }
  EXPECT_EQ(fm().contentsOfDirectory(root() / "a"), std::vector<std::string>{"out.sql"});
}

// Each failing operation answers false and an error that names the path and the system's reason.
TEST_F(FileManagerTest, FailuresNameThePathAndTheReason) {
  struct Case {
    const char* what;
    std::function<bool(Error*)> op;
    int expectedErrno;
    fs::path named;
  };
  const fs::path missing = root() / "missing";
  const std::vector<Case> cases = {
      {"folder without its parent", [&](Error* e) { return fm().createDirectory(missing / "x", false, e); }, ENOENT, missing / "x"},
      {"folder that exists", [&](Error* e) { return fm().createDirectory(root() / "a", false, e); }, EEXIST, root() / "a"},
      {"folders through a file", [&](Error* e) { return fm().createDirectory(root() / "c.txt" / "x", true, e); }, ENOTDIR, root() / "c.txt" / "x"},
      {"enumerate missing", [&](Error* e) { return fm().enumerate(missing, e).has_value(); }, ENOENT, missing},
      {"list a file", [&](Error* e) { return fm().contentsOfDirectory(root() / "c.txt", e).has_value(); }, ENOTDIR, root() / "c.txt"},
      {"attributes of missing", [&](Error* e) { return fm().attributes(missing, e).has_value(); }, ENOENT, missing},
      {"copy missing", [&](Error* e) { return fm().copyItem(missing, root() / "d", e); }, ENOENT, missing},
      {"copy onto existing", [&](Error* e) { return fm().copyItem(root() / "c.txt", root() / "b" / "file.txt", e); }, EEXIST, root() / "b" / "file.txt"},
      {"move onto existing", [&](Error* e) { return fm().moveItem(root() / "a", root() / "b", e); }, EEXIST, root() / "b"},
      {"move missing", [&](Error* e) { return fm().moveItem(missing, root() / "d", e); }, ENOENT, missing},
      {"remove missing", [&](Error* e) { return fm().removeItem(missing, e); }, ENOENT, missing},
      {"write into missing folder", [&](Error* e) { return fm().writeAtomically(missing / "f", Data{1}, e); }, ENOENT, missing / "f"},
      {"write over a folder", [&](Error* e) { return fm().writeAtomically(root() / "b", Data{1}, e); }, EISDIR, root() / "b"},
      {"read missing", [&](Error* e) { return fm().readFile(missing, e).has_value(); }, ENOENT, missing},
      {"read a folder", [&](Error* e) { return fm().readFile(root() / "b", e).has_value(); }, EISDIR, root() / "b"},
  };
  for (const Case& c : cases) {
    Error error;
    EXPECT_FALSE(c.op(&error)) << c.what;
    EXPECT_EQ(error.domain, "POSIX") << c.what;
    EXPECT_EQ(error.code, c.expectedErrno) << c.what << ": " << error.description;
    EXPECT_NE(error.description.find(c.named.string()), std::string::npos) << c.what << ": " << error.description;
    EXPECT_NE(error.description.find(std::strerror(c.expectedErrno)), std::string::npos) << c.what << ": " << error.description;
    EXPECT_FALSE(c.op(nullptr)) << c.what << " (without an error place)";
  }
  // Nothing was changed by the failed operations.
  EXPECT_EQ(fm().enumerate(root()), (std::vector<fs::path>{"a", "b", "b/file.txt", "b/inner", "b/inner/deep.txt", "c.txt"}));
  EXPECT_EQ(readText(root() / "b" / "file.txt"), "hello");
}

TEST_F(FileManagerTest, CreatingFoldersWithIntermediatesAcceptsAnExistingFolder) {
  Error error;
  EXPECT_TRUE(fm().createDirectory(root() / "x" / "y" / "z", true, &error)) << error.description;
  EXPECT_TRUE(fm().createDirectory(root() / "x" / "y" / "z", true, &error)) << error.description;
  EXPECT_TRUE(fm().isDirectory(root() / "x" / "y" / "z"));
}

TEST_F(FileManagerTest, AnInjectedManagerServesUntilRemoved) {
  struct NothingExists : FileManager {
    bool fileExists(const fs::path&) const override { return false; }
  } injected;
  FileManager::setDefaultManagerForTesting(&injected);
  EXPECT_FALSE(FileManager::defaultManager().fileExists(root() / "c.txt"));
  FileManager::setDefaultManagerForTesting(nullptr);
  EXPECT_TRUE(FileManager::defaultManager().fileExists(root() / "c.txt"));
}

}  // namespace
