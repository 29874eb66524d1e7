/*
 * Opens a fixed set of connections up front and lends each to one holder at a time: lease() takes
 * one from idle_ under mutex_, and the lease's destructor returns it through giveBack(), which
 * wakes one waiter.
 */
#include "db/database.h"

namespace parlune::service::db {

std::expected<std::unique_ptr<Database>, DbError> Database::open(const std::filesystem::path& file,
                                                                 std::size_t connections) {
    auto database = std::make_unique<Database>(PrivateTag{});
    // A request for 0 still opens one, since lease() on an empty pool would wait forever.
    for (std::size_t i = 0; i < std::max<std::size_t>(1, connections); ++i) {
        auto connection = Connection::open(file);
        if (!connection) return std::unexpected(connection.error());
        database->idle_.push_back(std::make_unique<Connection>(std::move(*connection)));
    }
    return database;
}

Database::Lease Database::lease() {
    std::unique_lock lock(mutex_);
    available_.wait(lock, [this] { return !idle_.empty(); });
    auto connection = std::move(idle_.back());
    idle_.pop_back();
    return {*this, std::move(connection)};
}

void Database::giveBack(std::unique_ptr<Connection> connection) {
    {
        const std::lock_guard lock(mutex_);
        idle_.push_back(std::move(connection));
    }
    available_.notify_one();
}

Database::Lease::~Lease() {
    // A moved-from lease has a null owner, so the connection goes back once.
    if (owner_ != nullptr && connection_) owner_->giveBack(std::move(connection_));
}

}  // namespace parlune::service::db
