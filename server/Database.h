// Database: the server's SQLite storage (WAL, foreign keys on, schema migrations by
// user_version). Handlers reach it only through prepared statements with bound values.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace server {

class Statement {
 public:
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Values bind left to right, one call per '?'.
  Statement& bind(int64_t value);
  Statement& bind(int value) { return bind(static_cast<int64_t>(value)); }
  Statement& bind(double value);
  Statement& bind(std::string_view value);
  Statement& bind(const char* value) { return bind(std::string_view(value)); }
  Statement& bind(const std::string& value) { return bind(std::string_view(value)); }

  // True while a row is available; throws on an error.
  bool step();
  // Runs to completion; for writes.
  void run();
  int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;

 private:
  sqlite3_stmt* statement_;
  int nextIndex_ = 1;
};

class Database {
 public:
  // Opens (creating) the file and brings the schema to the latest version.
  explicit Database(const std::string& path);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Every use of the connection happens under this lock (handlers run on pool threads).
  std::mutex& mutex() { return mutex_; }

  // A statement from the cache, reset and ready to bind; returned to the cache when destroyed.
  Statement prepare(const char* sql);
  void exec(const char* sql);
  int64_t lastInsertId() const { return sqlite3_last_insert_rowid(db_); }
  int changes() const { return sqlite3_changes(db_); }
  int schemaVersion();

 private:
  void migrate();

  sqlite3* db_ = nullptr;
  std::mutex mutex_;
  std::map<const char*, sqlite3_stmt*> cache_;
};

// BEGIN IMMEDIATE on construction; ROLLBACK on destruction unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  void commit();

 private:
  Database& db_;
  bool done_ = false;
};

}  // namespace server
