#pragma once

#include <condition_variable>
#include <cstddef>
#include <expected>
#include <filesystem>
#include <memory>
#include <mutex>
#include <type_traits>
#include <vector>

#include "db/connection.h"

namespace parlune::service::db {

// A fixed pool of connections to one database file. Handlers lease a connection for the length of one
// unit of work; a lease blocks while every connection is in use.
class Database {
  public:
    class Lease {
      public:
        Lease(Lease&& other) noexcept : owner_(other.owner_), connection_(std::move(other.connection_)) {
            other.owner_ = nullptr;
        }
        Lease& operator=(Lease&&) = delete;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();

        Connection& operator*() { return *connection_; }
        Connection* operator->() { return connection_.get(); }

      private:
        friend class Database;
        Lease(Database& owner, std::unique_ptr<Connection> connection)
            : owner_(&owner), connection_(std::move(connection)) {}
        Database* owner_;
        std::unique_ptr<Connection> connection_;
    };

    struct PrivateTag {
        explicit PrivateTag() = default;
    };
    explicit Database(PrivateTag /*unused*/) {}

    static std::expected<std::unique_ptr<Database>, DbError> open(const std::filesystem::path& file,
                                                                  std::size_t connections);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() = default;

    Lease lease();

    // Runs fn(Connection&) on a leased connection and returns what fn returns.
    template <typename Fn>
    auto withConnection(Fn&& fn) -> std::invoke_result_t<Fn, Connection&> {
        Lease leased = lease();
        return std::forward<Fn>(fn)(*leased);
    }

  private:
    void giveBack(std::unique_ptr<Connection> connection);

    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<Connection>> idle_;
};

}  // namespace parlune::service::db
