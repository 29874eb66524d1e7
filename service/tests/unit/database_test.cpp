/*
 * Tests the database layer against a real SQLite file in a temporary directory: binding,
 * constraints, transactions, migrations and the connection pool. The fixture opens a pool of two
 * connections and applies two migrations, so its tests start with empty owners and notes tables
 * and two recorded migrations. Most work runs inside withConnection, which lends a connection to a
 * lambda, and results test false on failure and then carry an error. The last test does without
 * the fixture and starts the whole server twice on one data directory.
 */
#include <gtest/gtest.h>

#include <thread>

#include "db/database.h"
#include "db/migrations.h"
#include "test_server.h"

namespace {

using namespace parlune::service;

// The first migration creates the table in which applied migrations are recorded, so it has to
// come before the others.
constexpr db::Migration kFrame = {
    1, "schema_migrations",
    "CREATE TABLE schema_migrations (number INTEGER PRIMARY KEY, name TEXT NOT NULL,"
    " applied_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)"};
constexpr db::Migration kNotes = {2, "notes",
                                  "CREATE TABLE owners (id INTEGER PRIMARY KEY, name TEXT NOT NULL UNIQUE);"
                                  "CREATE TABLE notes (id INTEGER PRIMARY KEY,"
                                  " owner_id INTEGER NOT NULL REFERENCES owners(id), body TEXT)"};

class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The lease test counts on a pool size of 2: two leases use it up.
        auto opened = db::Database::open(dir_.path() / "test.db", 2);
        ASSERT_TRUE(opened) << opened.error().message;
        database_ = std::move(*opened);
        const db::Migration migrations[] = {kFrame, kNotes};
        ASSERT_TRUE(db::applyMigrations(*database_, migrations));
    }

    // SQL cannot bind a table name as a parameter, so it is joined into the text; callers pass
    // fixed names. EXPECT is used because a fatal ASSERT cannot stand in a lambda that returns a
    // value.
    std::int64_t count(std::string_view table) {
        return database_->withConnection([&](db::Connection& c) {
            auto statement = c.prepare("SELECT count(*) FROM " + std::string(table));
            EXPECT_TRUE(statement && statement->step());
            return statement->columnInt64(0);
        });
    }

    // Members are destroyed in reverse order, so the database goes before the directory that holds
    // its file.
    testkit::TempDir dir_;
    std::unique_ptr<db::Database> database_;
};

TEST_F(DatabaseTest, BoundTextIsStoredVerbatimNeverRunAsSql) {
    // Pasted into VALUES ('...'), this text would close the literal, drop notes and comment out
    // the rest.
    const std::string hostile = "x'); DROP TABLE notes; --";
    database_->withConnection([&](db::Connection& c) {
        auto insert = c.prepare("INSERT INTO owners (name) VALUES (?1)");
        ASSERT_TRUE(insert);
        ASSERT_TRUE(insert->bind(1, hostile).run());
        const auto ownerId = c.lastInsertRowId();
        auto note = c.prepare("INSERT INTO notes (owner_id, body) VALUES (?1, ?2)");
        ASSERT_TRUE(note->bind(1, ownerId).bind(2, std::optional<std::string>{}).run());
        auto read = c.prepare("SELECT o.name, n.body FROM notes n JOIN owners o ON o.id = n.owner_id");
        ASSERT_TRUE(read && *read->step());
        EXPECT_EQ(read->columnText(0), hostile);
        EXPECT_EQ(read->columnOptionalText(1), std::nullopt);
    });
    EXPECT_EQ(count("notes"), 1);
}

TEST_F(DatabaseTest, ForeignKeysAndUniqueConstraintsAreEnforced) {
    database_->withConnection([&](db::Connection& c) {
        auto orphan = c.prepare("INSERT INTO notes (owner_id, body) VALUES (?1, 'x')");
        // No owner 999 exists. SQLite does not check foreign keys by default, so this also shows
        // that they are switched on for the connection.
        auto failed = orphan->bind(1, std::int64_t{999}).run();
        ASSERT_FALSE(failed);
        EXPECT_TRUE(failed.error().isConstraintViolation());
        auto insert = c.prepare("INSERT INTO owners (name) VALUES (?1)");
        ASSERT_TRUE(insert->bind(1, "ada").run());
        // SQLite refuses new bindings on a statement that has been stepped until it is reset.
        insert->reset();
        auto duplicate = insert->bind(1, "ada").run();
        ASSERT_FALSE(duplicate);
        EXPECT_TRUE(duplicate.error().isUniqueViolation());
    });
}

TEST_F(DatabaseTest, TransactionsRollBackUnlessCommitted) {
    database_->withConnection([&](db::Connection& c) {
        {
            // Goes out of scope without commit(), so its end has to roll back; a transaction left
            // open would make the begin below fail.
            auto transaction = db::Transaction::begin(c);
            ASSERT_TRUE(transaction);
            ASSERT_TRUE(c.execute("INSERT INTO owners (name) VALUES ('dropped')"));
        }
        auto transaction = db::Transaction::begin(c);
        ASSERT_TRUE(c.execute("INSERT INTO owners (name) VALUES ('kept')"));
        ASSERT_TRUE(transaction->commit());
    });
    EXPECT_EQ(count("owners"), 1);
}

TEST_F(DatabaseTest, MisuseIsReportedNotIgnored) {
    database_->withConnection([&](db::Connection& c) {
        EXPECT_FALSE(c.prepare("SELECT 1; SELECT 2"));  // trailing SQL would be dropped silently
        EXPECT_FALSE(c.prepare("SELECT * FROM missing"));
        auto statement = c.prepare("SELECT ?1");
        // The statement has one parameter. bind() is chained, so the error for index 7 surfaces at
        // step().
        EXPECT_FALSE(statement->bind(7, "out of range").step());
    });
}

TEST_F(DatabaseTest, MigrationsApplyOnceAndAFailureRollsBackAndStops) {
    // The first statement works and the second fails, so a leftover table "half" would betray a
    // missing rollback.
    const db::Migration broken = {3, "broken", "CREATE TABLE half (x INTEGER); SELECT * FROM nowhere;"};
    const db::Migration later = {4, "later", "CREATE TABLE later (x INTEGER)"};
    const db::Migration again[] = {kFrame, kNotes};
    auto reapplied = db::applyMigrations(*database_, again);
    ASSERT_TRUE(reapplied);
    EXPECT_EQ(*reapplied, 0);

    const db::Migration withBroken[] = {kFrame, kNotes, broken, later};
    auto failed = db::applyMigrations(*database_, withBroken);
    ASSERT_FALSE(failed);
    EXPECT_NE(failed.error().message.find("migration 3 (broken)"), std::string::npos)
        << failed.error().message;
    EXPECT_EQ(count("schema_migrations"), 2);
    database_->withConnection([](db::Connection& c) {
        EXPECT_FALSE(c.prepare("SELECT * FROM half"));
        EXPECT_FALSE(c.prepare("SELECT * FROM later"));
    });
}

TEST_F(DatabaseTest, MigrationListsOutOfOrderOrOlderThanTheDatabaseAreRefused) {
    const db::Migration swapped[] = {kNotes, kFrame};
    EXPECT_FALSE(db::applyMigrations(*database_, swapped));
    // The database stands at migration 2 while this list ends at 1, as if an older program had
    // opened it.
    const db::Migration older[] = {kFrame};
    auto refused = db::applyMigrations(*database_, older);
    ASSERT_FALSE(refused);
    EXPECT_NE(refused.error().message.find("newer"), std::string::npos);
}

TEST_F(DatabaseTest, LeasesBlockUntilAConnectionComesBack) {
    auto first = database_->lease();
    auto second = database_->lease();
    std::atomic<bool> leased{false};
    std::thread waiter([&] {
        auto third = database_->lease();
        leased = true;
    });
    // Gives the waiter time to reach lease(); with both connections out, it must still be blocked
    // there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(leased);
    { auto released = std::move(first); }
    waiter.join();
    EXPECT_TRUE(leased);
}

TEST(DatabaseRestartTest, TheServerAppliesItsMigrationsOnceAndKeepsData) {
    testkit::TempDir dir;
    const auto config = testkit::TestServer::defaultConfig(dir.path() / "data");
    // The server is destroyed at the end of each round, so the second start opens what the first
    // left on disk: round 0 writes a row and round 1 reads it back.
    for (int start = 0; start < 2; ++start) {
        testkit::TestServer server(config, {});
        server.app().context().database.withConnection([&](db::Connection& c) {
            auto rows = c.prepare("SELECT count(*), min(applied_at) FROM schema_migrations");
            ASSERT_TRUE(rows && *rows->step());
            EXPECT_EQ(rows->columnInt64(0), static_cast<std::int64_t>(db::schemaMigrations().size()));
            if (start == 0) {
                ASSERT_TRUE(c.execute(
                    "CREATE TABLE IF NOT EXISTS survivor (x TEXT); INSERT INTO survivor VALUES ('kept')"));
            } else {
                auto kept = c.prepare("SELECT x FROM survivor");
                ASSERT_TRUE(kept && *kept->step());
                EXPECT_EQ(kept->columnText(0), "kept");
            }
        });
    }
}

}  // namespace
