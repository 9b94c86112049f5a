// Storage: the connection pool, the statement cache and transactions (see Storage.h).
#include "server/Storage.h"

namespace server {

bool isPostgresAddress(std::string_view location) {
  return location.starts_with("postgresql://") || location.starts_with("postgres://");
}

Statement Connection::prepare(const char* sql) {
  // A handful of statements per handler: a linear scan of pointers beats hashing them.
  for (auto& [text, statement] : cache_)
    if (text == sql) return Statement(*statement);
  cache_.emplace_back(sql, compile(sql));
  return Statement(*cache_.back().second);
}

Storage::Storage(std::string location, int capacity)
    : location_(std::move(location)),
      capacity_(capacity < 1 ? 1 : capacity),
      backend_(isPostgresAddress(location_) ? Backend::postgresql : Backend::sqlite) {
  std::unique_ptr<Connection> first = connect();
  // Processes starting together race for the migration; the loser's conflict is retried.
  for (int attempt = 0;; ++attempt) {
    try {
      migrate(*first);
      break;
    } catch (const StorageConflict&) {
      if (attempt == 20) throw;
    }
  }
  idle_.push_back(std::move(first));
  open_ = 1;
}

std::unique_ptr<Connection> Storage::connect() const {
  return backend_ == Backend::postgresql ? openPostgres(location_) : openSqlite(location_);
}

Storage::Lease Storage::acquire() {
  std::unique_lock<std::mutex> lock(mutex_);
  freed_.wait(lock, [this] { return !idle_.empty() || open_ < capacity_; });
  if (!idle_.empty()) {
    std::unique_ptr<Connection> connection = std::move(idle_.back());
    idle_.pop_back();
    return Lease(*this, std::move(connection));
  }
  ++open_;
  lock.unlock();
  try {
    return Lease(*this, connect());
  } catch (...) {
    lock.lock();
    --open_;
    freed_.notify_one();
    throw;
  }
}

void Storage::release(std::unique_ptr<Connection> connection) {
  const bool keep = connection && !connection->broken();
  if (!keep) connection.reset();  // closed outside the lock
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (keep)
      idle_.push_back(std::move(connection));
    else
      --open_;
  }
  freed_.notify_one();
}

void Storage::Lease::reconnect() {
  connection_.reset();
  connection_ = owner_.connect();
}

Transaction::~Transaction() {
  if (done_) return;
  try {
    connection_.rollback();
  } catch (...) {
  }
}

}  // namespace server
