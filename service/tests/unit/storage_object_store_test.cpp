/*
 * Exercises the object store directly against a real folder on disk. Bytes and metadata go in
 * under a key and are read back, and the files on disk are counted to show what an operation left
 * behind. The fixture gives each test a folder of its own, which the store and the assertions both
 * work on. The remaining tests cover keys: which ones are refused, and how a valid one is built
 * from an arbitrary file name.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "storage/object_store.h"

namespace parlune::service::storage {
namespace {

using namespace std::string_literals;

class StorageObjectStore : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep test processes running at the same time out of
        // each other's folders.
        data_ = std::filesystem::temp_directory_path() /
                ("parlune-objects-" + std::to_string(::getpid()) + "-" + test->name());
        // A run that died before TearDown may have left a folder under the same name, and its
        // files would upset the counts.
        std::filesystem::remove_all(data_);
        std::filesystem::create_directories(data_);
    }
    void TearDown() override { std::filesystem::remove_all(data_); }

    // Directories are not counted, so empty folders that remain after a removal do not matter. The
    // iterator throws if the folder is missing, which SetUp rules out.
    [[nodiscard]] std::size_t filesUnderData() const {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(data_)) {
            if (entry.is_regular_file()) ++count;
        }
        return count;
    }

    std::filesystem::path data_;
};

TEST_F(StorageObjectStore, StoresReadsReplacesAndRemoves) {
    ObjectStore store(data_);
    const std::string key = "attachments/0a1b/report.pdf";
    ASSERT_TRUE(store.put(key, "first", ObjectMeta{"application/pdf", "Report \"Q3\".pdf", 0}));

    const auto stored = store.get(key);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->bytes, "first");
    EXPECT_EQ(stored->meta.contentType, "application/pdf");
    EXPECT_EQ(stored->meta.fileName, "Report \"Q3\".pdf");
    // The metadata passed to put said 0, so the size must come from the bytes: "first" has 5.
    EXPECT_EQ(stored->meta.size, 5U);
    EXPECT_EQ(filesUnderData(), 2U);  // the record and the content, no temporary left

    // The s suffix keeps the leading zero byte, giving 8 bytes. As a plain literal the string
    // would end at that byte and be empty.
    const std::string binary = "\0\x01\xff tail"s;
    ASSERT_TRUE(store.put(key, binary, ObjectMeta{"application/octet-stream", "x.bin", 0}));
    const auto replaced = store.get(key);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->bytes, binary);
    EXPECT_EQ(replaced->meta.size, binary.size());
    EXPECT_EQ(filesUnderData(), 2U);  // the old content is gone

    const auto location = store.locate(key);
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->contentPath.string().starts_with((data_ / "objects").string()));
    EXPECT_EQ(location->contentPath.string().find("attachments"), std::string::npos);

    ASSERT_TRUE(store.remove(key));
    EXPECT_EQ(store.get(key).error(), StoreError::NotFound);
    EXPECT_EQ(store.remove(key).error(), StoreError::NotFound);
    EXPECT_EQ(filesUnderData(), 0U);
}

TEST_F(StorageObjectStore, KeepsKeysApart) {
    ObjectStore store(data_);
    ASSERT_TRUE(store.put("a/b", "one", {}));
    ASSERT_TRUE(store.put("a/c", "two", {}));
    EXPECT_EQ(store.get("a/b")->bytes, "one");
    EXPECT_EQ(store.get("a/c")->bytes, "two");
    EXPECT_EQ(store.get("a/d").error(), StoreError::NotFound);
}

TEST_F(StorageObjectStore, RefusesHostileKeysBeforeTouchingTheDisk) {
    ObjectStore store(data_);
    // One key here also needs the s suffix, or it would shrink to the valid key "a". The last
    // entry is a single character over the length limit.
    const std::string hostile[] = {
        "",       "../x",     "a/../../b", "/etc/passwd",
        "a/./b",  "a//b",     "a/",        "%2e%2e/x",
        "..%2fx", "a\\..\\b", "a\0b"s,     "a/b\n",
        "a b",    "a|b",      "ä/b",       std::string(kMaxObjectKeyLength + 1, 'a'),
    };
    for (const auto& key : hostile) {
        EXPECT_FALSE(isValidObjectKey(key)) << key;
        EXPECT_EQ(store.put(key, "x", {}).error(), StoreError::InvalidKey) << key;
        EXPECT_EQ(store.get(key).error(), StoreError::InvalidKey) << key;
        EXPECT_EQ(store.remove(key).error(), StoreError::InvalidKey) << key;
    }
    // Neither the constructor nor a refused call may create the folder.
    EXPECT_FALSE(std::filesystem::exists(data_ / "objects"));
    EXPECT_TRUE(isValidObjectKey(std::string(kMaxObjectKeyLength, 'a')));
    EXPECT_TRUE(isValidObjectKey("avatars/9f86d081/me.v2_final-1.png"));
}

TEST_F(StorageObjectStore, MakesValidKeysFromAnyFileName) {
    // Suffixes begin with a slash, so the whole last segment is compared. In "résumé 2024.pdf"
    // each é is two UTF-8 bytes and gives two underscores; the second é and the space together
    // give three.
    const struct {
        std::string fileName;
        std::string suffix;
    } cases[] = {
        {"photo.png", "/photo.png"},
        {"../../etc/passwd", "/_.._etc_passwd"},
        {"..", "/file"},
        {"", "/file"},
        {"résumé 2024.pdf", "/r__sum___2024.pdf"},
        {"a\r\nb", "/a__b"},
    };
    for (const auto& c : cases) {
        const std::string key = makeObjectKey("attachments", c.fileName);
        EXPECT_TRUE(isValidObjectKey(key)) << key;
        EXPECT_TRUE(key.starts_with("attachments/")) << key;
        EXPECT_TRUE(key.ends_with(c.suffix)) << key;
    }
    EXPECT_NE(makeObjectKey("a", "x"), makeObjectKey("a", "x"));
    // The bound is 135: 2 for "a/", 33 for the part that differs between calls with its slash, and
    // 100 for the name, cut from 1000.
    EXPECT_LE(makeObjectKey("a", std::string(1000, 'n')).size(), 2U + 33U + 100U);
}

TEST_F(StorageObjectStore, ReportsAFolderThatCannotBeMade) {
    // A file where the objects folder belongs: the write fails as an I/O error, nothing else changes.
    { std::ofstream(data_ / "objects") << "in the way"; }
    ObjectStore store(data_);
    EXPECT_EQ(store.put("a/b", "x", {}).error(), StoreError::Io);
    EXPECT_EQ(store.get("a/b").error(), StoreError::NotFound);
    // The one file is the obstacle itself.
    EXPECT_EQ(filesUnderData(), 1U);
}

}  // namespace
}  // namespace parlune::service::storage
