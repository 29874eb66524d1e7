/*
 * Checks how stored objects that nobody takes into use are cleaned up, working on a temporary
 * folder without a server. A marker is added for each key, attach takes the object into use, and
 * expire removes what is still unattached at a given age. Time is passed in as plain seconds, so
 * no test waits. The last test covers the sweep, which goes by the files' modification times
 * instead.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "storage/storage_sweep.h"
#include "storage/unattached_objects.h"
#include "test_server.h"

namespace parlune::service::storage {
namespace {

using std::chrono::hours;
using testkit::filesUnder;

constexpr std::int64_t kStoredAt = 1'800'000'000;

class StorageUnattached : public ::testing::Test {
  protected:
    // Adds the marker before the content, so no object exists without a record by which it could
    // expire.
    void store(const std::string& key) {
        ASSERT_TRUE(unattached_.add(key, kStoredAt));
        ASSERT_TRUE(objects_.put(key, "bytes of " + key, ObjectMeta{"text/plain", "a.txt", 0}));
    }

    // The folder is declared first because the two members below are built from its path, and it
    // is destroyed after them.
    testkit::TempDir dir_;
    ObjectStore objects_{dir_.path()};
    UnattachedObjects unattached_{dir_.path(), objects_};
};

TEST_F(StorageUnattached, ObjectsNeverAttachedExpireWithTheirRecordAttachedOnesStay) {
    store("attachments/1/a/kept.txt");
    store("attachments/1/b/dropped.txt");
    const auto attached = unattached_.attach("attachments/1/a/kept.txt");
    ASSERT_TRUE(attached);
    EXPECT_EQ(attached->contentType, "text/plain");

    // The age limit is inclusive: 3599 seconds after storing is too early for one hour, 3600 is
    // enough.
    EXPECT_EQ(unattached_.expire(kStoredAt + 3599, hours(1)), 0U) << "not yet";
    EXPECT_EQ(unattached_.expire(kStoredAt + 3600, hours(1)), 1U);
    EXPECT_FALSE(objects_.locate("attachments/1/b/dropped.txt"));
    EXPECT_FALSE(unattached_.attach("attachments/1/b/dropped.txt")) << "too late to take it into use";
    const auto kept = objects_.get("attachments/1/a/kept.txt");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bytes, "bytes of attachments/1/a/kept.txt");
    EXPECT_TRUE(unattached_.attach("attachments/1/a/kept.txt")) << "attaching twice is harmless";
    EXPECT_EQ(unattached_.expire(kStoredAt + 10 * 3600, hours(1)), 0U);
    EXPECT_EQ(filesUnder(dir_.path()), 2U) << "only the kept object's record and content";
}

TEST_F(StorageUnattached, MarkersThatNameNoObjectAreDropped) {
    // Marker without content, as when an upload stops between the two steps of store.
    ASSERT_TRUE(unattached_.add("attachments/1/c/never-committed.txt", kStoredAt));
    const auto folder = dir_.path() / "objects" / "unattached";
    std::ofstream(folder / (objectKeyDigest("attachments/1/d/x.txt") + ".json")) << "not json";
    std::ofstream(folder / (objectKeyDigest("attachments/1/e/x.txt") + ".json"))
        << R"({"key":"attachments/1/other/x.txt","storedAt":1})";  // not the key it is named after

    // The result counts removed objects, not markers: three markers go, yet it is 0.
    EXPECT_EQ(unattached_.expire(kStoredAt + 3600, hours(1)), 0U);
    EXPECT_EQ(filesUnder(dir_.path()), 0U);
}

TEST_F(StorageUnattached, TheSweepRemovesStagedFilesAStoppedUploadLeftBehind) {
    StorageBackend backend(dir_.path(), "secret", [] { return std::chrono::system_clock::now(); });
    // Both handles stay alive past the sweep, so a file that is gone was removed by the sweep and
    // not by its handle.
    auto abandoned = backend.objects.stage();
    auto current = backend.objects.stage();
    ASSERT_TRUE(abandoned && current);
    ASSERT_TRUE(abandoned->append("half a file") && current->append("an upload under way"));
    // Backdated to one minute past the limit; the other file keeps its fresh time and must
    // survive.
    std::filesystem::last_write_time(abandoned->path(), std::filesystem::file_time_type::clock::now() -
                                                            kAbandonedStagingAge - std::chrono::minutes(1));

    sweepStorage(backend, hours(24));
    EXPECT_FALSE(std::filesystem::exists(abandoned->path()));
    EXPECT_TRUE(std::filesystem::exists(current->path()));
}

}  // namespace
}  // namespace parlune::service::storage
