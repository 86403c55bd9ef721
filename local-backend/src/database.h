#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "expected.h"

namespace mercavo::backend {

/// A value bound to or read from SQL: NULL, integer, real or text.
using SqlValue = std::variant<std::monostate, std::int64_t, double, std::string>;

/// An SQLite failure: the extended result code and its message.
struct DbError {
  int code = SQLITE_ERROR;
  std::string message;
};

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using StatementHandle = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

/// A prepared statement borrowed from the connection's cache (or owned, when the cached one is
/// busy); reset and unbound again when it goes out of scope.
class Statement {
 public:
  Statement(sqlite3_stmt* statement, bool* in_use, StatementHandle owned);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&&) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  Statement& bind(int index, const SqlValue& value);
  /// Binds a named parameter ("$uid"); a name the statement does not use is ignored.
  Statement& bind(const char* name, const SqlValue& value);

  /// Advances: a row (true), the end (false), or an error.
  Expected<bool, DbError> step();
  /// Runs to completion, ignoring rows.
  Expected<Done, DbError> run();

  int column_count() const;
  std::string column_name(int index) const;
  SqlValue column(int index) const;
  std::int64_t column_int(int index) const;
  std::string column_text(int index) const;
  bool column_is_null(int index) const;

 private:
  sqlite3_stmt* statement_;
  bool* in_use_;
  StatementHandle owned_;
};

/// One SQLite connection shared by the server's threads. Callers hold lock() around every use, so
/// a request's statements form one serial unit and transactions need no further coordination.
class Database {
 public:
  static Expected<std::unique_ptr<Database>, DbError> open(const std::filesystem::path& file);
  /// Use open(); the key keeps construction there while make_unique still works.
  struct Key {};
  Database(Key, sqlite3* connection);
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  [[nodiscard]] std::unique_lock<std::mutex> lock() { return std::unique_lock(mutex_); }

  Expected<Statement, DbError> prepare(std::string_view sql);
  /// Runs one or more statements without parameters.
  Expected<Done, DbError> exec(const std::string& sql);
  std::int64_t last_insert_rowid() const;

 private:
  DbError last_error() const;

  struct ConnectionCloser {
    void operator()(sqlite3* connection) const { sqlite3_close(connection); }
  };

  struct CachedStatement {
    StatementHandle handle;
    bool in_use = false;
  };
  // Declared before the cache, so cached statements are finalized before the connection closes.
  std::unique_ptr<sqlite3, ConnectionCloser> connection_;
  std::mutex mutex_;
  std::unordered_map<std::string, std::unique_ptr<CachedStatement>> cache_;
};

/// BEGIN IMMEDIATE … COMMIT; rolls back unless commit() succeeded.
class Transaction {
 public:
  static Expected<Transaction, DbError> begin(Database& database);
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();
  Expected<Done, DbError> commit();

 private:
  explicit Transaction(Database& database) : database_(&database) {}
  Database* database_;
};

}  // namespace mercavo::backend
