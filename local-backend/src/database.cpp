/*
 * Wraps one SQLite connection with a statement cache keyed by SQL text, short-lived Statement
 * objects and a scoped write Transaction. Database::prepare lends out a cached statement and sets
 * its in_use flag. The Statement's destructor resets the statement, clears its bindings and clears
 * the flag, so the next prepare of the same text can reuse it. While the cached copy is still lent
 * out, prepare builds a fresh statement that the Statement owns and finalizes. The cache and its
 * flags have no locking of their own.
 */
#include "database.h"

namespace mercavo::backend {

// in_use points at a cache entry's flag, and is null for an owned statement. owned is empty for a
// borrowed statement.
Statement::Statement(sqlite3_stmt* statement, bool* in_use, StatementHandle owned)
    : statement_(statement), in_use_(in_use), owned_(std::move(owned)) {}

Statement::Statement(Statement&& other) noexcept
    : statement_(other.statement_), in_use_(other.in_use_), owned_(std::move(other.owned_)) {
  // Nulling both leaves the moved-from destructor nothing to reset or release.
  other.statement_ = nullptr;
  other.in_use_ = nullptr;
}

Statement::~Statement() {
  if (statement_ != nullptr) {
    // This returns a cached statement to a clean state, so the next borrower sees no half-stepped
    // cursor and no earlier values.
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  if (in_use_ != nullptr)
    *in_use_ = false;
}

Statement& Statement::bind(int index, const SqlValue& value) {
  if (std::holds_alternative<std::int64_t>(value)) {
    sqlite3_bind_int64(statement_, index, std::get<std::int64_t>(value));
  } else if (std::holds_alternative<double>(value)) {
    sqlite3_bind_double(statement_, index, std::get<double>(value));
  } else if (std::holds_alternative<std::string>(value)) {
    const auto& text = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite copy the bytes now, so the string may be gone before stepping.
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
  } else {
    sqlite3_bind_null(statement_, index);
  }
  return *this;
}

Statement& Statement::bind(const char* name, const SqlValue& value) {
  // The index is 0 for a name the SQL lacks, so only positive indexes are bound.
  const int index = sqlite3_bind_parameter_index(statement_, name);
  if (index > 0)
    bind(index, value);
  return *this;
}

Expected<bool, DbError> Statement::step() {
  const int code = sqlite3_step(statement_);
  if (code == SQLITE_ROW)
    return true;
  if (code == SQLITE_DONE)
    return false;
  // The error code and message live on the connection, not on the statement.
  sqlite3* connection = sqlite3_db_handle(statement_);
  return fail(DbError{sqlite3_extended_errcode(connection), sqlite3_errmsg(connection)});
}

Expected<Done, DbError> Statement::run() {
  while (true) {
    auto row = step();
    if (!row)
      return fail(row.error());
    if (!*row)
      return Done{};
  }
}

int Statement::column_count() const {
  return sqlite3_column_count(statement_);
}

std::string Statement::column_name(int index) const {
  return sqlite3_column_name(statement_, index);
}

SqlValue Statement::column(int index) const {
  switch (sqlite3_column_type(statement_, index)) {
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement_, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement_, index);
    case SQLITE_NULL:
      return std::monostate{};
    default:
      // TEXT and BLOB columns both come back as their bytes in a string.
      return column_text(index);
  }
}

std::int64_t Statement::column_int(int index) const {
  return sqlite3_column_int64(statement_, index);
}

std::string Statement::column_text(int index) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
  if (text == nullptr)
    return {};
  // The length is read after column_text, so embedded NUL bytes are kept. A NULL column gives a
  // null pointer and an empty string.
  return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
}

bool Statement::column_is_null(int index) const {
  return sqlite3_column_type(statement_, index) == SQLITE_NULL;
}

Expected<std::unique_ptr<Database>, DbError> Database::open(const std::filesystem::path& file) {
  sqlite3* connection = nullptr;
  const int code =
      sqlite3_open_v2(file.c_str(), &connection,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (code != SQLITE_OK) {
    // sqlite3_open_v2 may return a handle even on failure, so its message is read before closing
    // it.
    DbError error{code, connection ? sqlite3_errmsg(connection) : "cannot open database"};
    sqlite3_close(connection);
    return fail(std::move(error));
  }
  // From here the Database owns the handle, so an early return closes it.
  auto database = std::make_unique<Database>(Database::Key{}, connection);
  sqlite3_extended_result_codes(connection, 1);
  // A locked file is retried for up to 5000 ms before the statement fails as busy.
  sqlite3_busy_timeout(connection, 5000);
  auto pragmas = database->exec(
      "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;");
  if (!pragmas)
    return fail(pragmas.error());
  return database;
}

Database::Database(Key, sqlite3* connection) : connection_(connection) {}

DbError Database::last_error() const {
  return {sqlite3_extended_errcode(connection_.get()), sqlite3_errmsg(connection_.get())};
}

Expected<Statement, DbError> Database::prepare(std::string_view sql) {
  // The key is the exact SQL text, so two spellings of one query get separate entries.
  auto found = cache_.find(std::string(sql));
  if (found != cache_.end() && !found->second->in_use) {
    found->second->in_use = true;
    return Statement(found->second->handle.get(), &found->second->in_use, nullptr);
  }
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v3(connection_.get(), sql.data(), static_cast<int>(sql.size()),
                         SQLITE_PREPARE_PERSISTENT, &raw, nullptr) != SQLITE_OK) {
    return fail(last_error());
  }
  StatementHandle handle(raw);
  // The cached copy is busy, for example on a second prepare of the same SQL while the first
  // Statement lives. This copy is owned and finalized with its Statement, and the cache is left
  // unchanged.
  if (found != cache_.end())
    return Statement(raw, nullptr, std::move(handle));
  auto entry = std::make_unique<CachedStatement>();
  entry->handle = std::move(handle);
  entry->in_use = true;
  auto* cached = entry.get();
  // Each entry sits behind a unique_ptr, so the in_use address handed out survives a rehash.
  cache_.emplace(std::string(sql), std::move(entry));
  return Statement(raw, &cached->in_use, nullptr);
}

Expected<Done, DbError> Database::exec(const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(connection_.get(), sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    // The message is copied into the error before sqlite3_free releases it.
    DbError error{sqlite3_extended_errcode(connection_.get()), message ? message : "exec failed"};
    sqlite3_free(message);
    return fail(std::move(error));
  }
  return Done{};
}

std::int64_t Database::last_insert_rowid() const {
  return sqlite3_last_insert_rowid(connection_.get());
}

Expected<Transaction, DbError> Transaction::begin(Database& database) {
  // IMMEDIATE takes the write lock at once, so a conflicting writer fails here, not part way
  // through.
  auto begun = database.exec("BEGIN IMMEDIATE");
  if (!begun)
    return fail(begun.error());
  return Transaction(database);
}

Transaction::Transaction(Transaction&& other) noexcept : database_(other.database_) {
  other.database_ = nullptr;
}

Transaction::~Transaction() {
  // The ROLLBACK result is dropped, since a destructor cannot report it.
  if (database_ != nullptr)
    (void)database_->exec("ROLLBACK");
}

Expected<Done, DbError> Transaction::commit() {
  auto committed = database_->exec("COMMIT");
  // Only a successful COMMIT disarms the destructor; after a failed COMMIT it still rolls back.
  if (committed)
    database_ = nullptr;
  return committed;
}

}  // namespace mercavo::backend
