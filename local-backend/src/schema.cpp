/*
 * Declares the tables reachable through rest/v1 as data, and turns them, together with a fixed
 * block of private auth, mail and storage tables, into one idempotent DDL script. make_tables
 * builds the TableDef list. public_tables caches that list in a function-local static, so the
 * pointers handed out by find_table, find_column and find_foreign_key stay valid for the life of
 * the program. schema_sql walks the same list to emit each CREATE TABLE with its columns in
 * declared order, follows it with the table's extra_ddl, and appends the private schema last. The
 * policy strings are only stored here; nothing in this file evaluates them.
 */
#include "schema.h"

namespace mercavo::backend {
namespace {

// Random version-4 UUID text, so rows inserted by any path get an id like the hosted ones.
constexpr std::string_view kUuidDefault =
    "TEXT PRIMARY KEY NOT NULL DEFAULT (lower(hex(randomblob(4))) || '-' || "
    "lower(hex(randomblob(2))) || '-4' || substr(lower(hex(randomblob(2))), 2) || '-' || "
    "substr('89ab', 1 + (abs(random()) % 4), 1) || substr(lower(hex(randomblob(2))), 2) || "
    "'-' || lower(hex(randomblob(6))))";
// Timestamps are UTC ISO-8601 text: SQLite's %f gives seconds with three decimals, and the offset
// is written out as +00:00. Because the width is fixed, comparing these strings as text orders
// them by time.
constexpr std::string_view kNowDefault =
    "TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%f+00:00', 'now'))";

using T = ColumnType;

// Each brace group below fills a TableDef in field order: name, columns, foreign_keys,
// read_policy, write_policy, grant_columns, grant_policy, lookup_column, lookup_columns,
// extra_ddl. An empty {} leaves that field empty, meaning no grant check or no anonymous lookup.
// Column order here is also the column order of the generated CREATE TABLE.
std::vector<TableDef> make_tables() {
  // Each foreign key appears twice: once as REFERENCES in the ddl text for SQLite, and once in
  // foreign_keys for find_foreign_key, so the two must change together. Only businesses has an
  // anonymous lookup, which exposes id and name of rows matched by email. Only app_users and
  // supplier_users carry grant checks, tied to their owner condition. The unique index on
  // verification_documents(business_id, document_type) makes a second document of the same kind
  // for one business fail on insert. kBoolean marks INTEGER 0/1 columns apart from plain integers.
  return {
      {"businesses",
       {{"id", T::kText, kUuidDefault},
        {"owner_id", T::kText, "TEXT NOT NULL"},
        {"name", T::kText, "TEXT"},
        {"logo_url", T::kText, "TEXT"},
        {"email", T::kText, "TEXT"},
        {"business_type", T::kText, "TEXT"},
        {"custom_business_type", T::kText, "TEXT"},
        {"description", T::kText, "TEXT"},
        {"sector", T::kText, "TEXT"},
        {"address", T::kText, "TEXT"},
        {"lat", T::kReal, "REAL"},
        {"lng", T::kReal, "REAL"},
        {"opening_time", T::kText, "TEXT"},
        {"closing_time", T::kText, "TEXT"},
        {"phone", T::kText, "TEXT"},
        {"owner_name", T::kText, "TEXT"},
        {"province", T::kText, "TEXT"},
        {"municipality", T::kText, "TEXT"},
        {"onboarding_step", T::kInteger, "INTEGER NOT NULL DEFAULT 0"},
        {"onboarding_completed", T::kBoolean, "INTEGER NOT NULL DEFAULT 0"},
        {"created_at", T::kText, kNowDefault},
        {"updated_at", T::kText, kNowDefault}},
       {},
       "t.owner_id = $uid OR t.id IN (SELECT business_id FROM app_users WHERE auth_uid = $uid)",
       "t.owner_id = $uid",
       {},
       {},
       "email",
       {"id", "name"},
       "CREATE INDEX IF NOT EXISTS businesses_owner ON businesses(owner_id);"
       "CREATE INDEX IF NOT EXISTS businesses_email ON businesses(email);"},
      {"app_users",
       {{"id", T::kText, kUuidDefault},
        {"auth_uid", T::kText, "TEXT NOT NULL"},
        {"business_id", T::kText, "TEXT REFERENCES businesses(id)"},
        {"name", T::kText, "TEXT"},
        {"role", T::kText, "TEXT NOT NULL DEFAULT 'employee'"},
        {"email", T::kText, "TEXT"},
        {"is_active", T::kBoolean, "INTEGER NOT NULL DEFAULT 1"},
        {"phone", T::kText, "TEXT"},
        {"province", T::kText, "TEXT"},
        {"municipio", T::kText, "TEXT"},
        {"created_at", T::kText, kNowDefault},
        {"updated_at", T::kText, kNowDefault}},
       {{"business_id", "businesses"}},
       "t.auth_uid = $uid OR t.business_id IN (SELECT id FROM businesses WHERE owner_id = $uid)",
       "t.auth_uid = $uid OR t.business_id IN (SELECT id FROM businesses WHERE owner_id = $uid)",
       // Only the business's owner makes someone staff there or changes their role; a profile
       // without a business grants nothing.
       {"business_id", "role", "is_active"},
       "t.business_id IS NULL OR t.business_id IN (SELECT id FROM businesses WHERE owner_id = "
       "$uid)",
       {},
       {},
       "CREATE INDEX IF NOT EXISTS app_users_auth_uid ON app_users(auth_uid);"
       "CREATE INDEX IF NOT EXISTS app_users_business ON app_users(business_id);"},
      {"suppliers",
       {{"id", T::kText, kUuidDefault},
        {"owner_id", T::kText, "TEXT NOT NULL"},
        {"name", T::kText, "TEXT"},
        {"logo_url", T::kText, "TEXT"},
        {"business_type", T::kText, "TEXT"},
        {"province", T::kText, "TEXT"},
        {"phone", T::kText, "TEXT"},
        {"email", T::kText, "TEXT"},
        {"status", T::kText, "TEXT NOT NULL DEFAULT 'active'"},
        {"is_operating", T::kBoolean, "INTEGER NOT NULL DEFAULT 0"},
        {"created_at", T::kText, kNowDefault},
        {"updated_at", T::kText, kNowDefault}},
       {},
       "t.owner_id = $uid OR t.id IN (SELECT supplier_id FROM supplier_users WHERE auth_uid = "
       "$uid)",
       "t.owner_id = $uid",
       {},
       {},
       {},
       {},
       "CREATE INDEX IF NOT EXISTS suppliers_owner ON suppliers(owner_id);"},
      {"supplier_users",
       {{"id", T::kText, kUuidDefault},
        {"auth_uid", T::kText, "TEXT NOT NULL"},
        {"supplier_id", T::kText, "TEXT NOT NULL REFERENCES suppliers(id)"},
        {"name", T::kText, "TEXT"},
        {"email", T::kText, "TEXT"},
        {"role", T::kText, "TEXT NOT NULL DEFAULT 'employee'"},
        {"is_active", T::kBoolean, "INTEGER NOT NULL DEFAULT 1"},
        {"created_at", T::kText, kNowDefault},
        {"updated_at", T::kText, kNowDefault}},
       {{"supplier_id", "suppliers"}},
       "t.auth_uid = $uid OR t.supplier_id IN (SELECT id FROM suppliers WHERE owner_id = $uid)",
       "t.auth_uid = $uid OR t.supplier_id IN (SELECT id FROM suppliers WHERE owner_id = $uid)",
       {"supplier_id", "role", "is_active"},
       "t.supplier_id IN (SELECT id FROM suppliers WHERE owner_id = $uid)",
       {},
       {},
       "CREATE INDEX IF NOT EXISTS supplier_users_auth_uid ON supplier_users(auth_uid);"
       "CREATE INDEX IF NOT EXISTS supplier_users_supplier ON supplier_users(supplier_id);"},
      {"verification_documents",
       {{"id", T::kText, kUuidDefault},
        {"business_id", T::kText, "TEXT NOT NULL REFERENCES businesses(id)"},
        {"user_id", T::kText, "TEXT NOT NULL"},
        {"document_type", T::kText, "TEXT NOT NULL"},
        {"file_path", T::kText, "TEXT NOT NULL"},
        {"file_url", T::kText, "TEXT"},
        {"status", T::kText, "TEXT NOT NULL DEFAULT 'pending'"},
        {"created_at", T::kText, kNowDefault},
        {"updated_at", T::kText, kNowDefault}},
       {{"business_id", "businesses"}},
       "t.user_id = $uid OR t.business_id IN (SELECT id FROM businesses WHERE owner_id = $uid)",
       "t.business_id IN (SELECT id FROM businesses WHERE owner_id = $uid)",
       {},
       {},
       {},
       {},
       "CREATE UNIQUE INDEX IF NOT EXISTS verification_documents_kind "
       "ON verification_documents(business_id, document_type);"},
  };
}

// Tables of the auth, mail and storage parts: never reachable through rest/v1. Secrets (refresh
// tokens, one-time tokens, codes) are stored only as SHA-256 digests.
constexpr std::string_view kPrivateSchema = R"sql(
CREATE TABLE IF NOT EXISTS auth_users (
  id TEXT PRIMARY KEY NOT NULL,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL DEFAULT '{}',
  email_confirmed_at TEXT,
  confirmation_sent_at TEXT,
  recovery_sent_at TEXT,
  last_sign_in_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS auth_sessions (
  id TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  auth_method TEXT NOT NULL,
  created_at TEXT NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
  digest TEXT PRIMARY KEY NOT NULL,
  session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS auth_refresh_tokens_session ON auth_refresh_tokens(session_id);
CREATE TABLE IF NOT EXISTS auth_one_time_tokens (
  digest TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  code_challenge TEXT,
  challenge_method TEXT,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS auth_flow_states (
  code_digest TEXT PRIMARY KEY NOT NULL,
  user_id TEXT NOT NULL REFERENCES auth_users(id) ON DELETE CASCADE,
  code_challenge TEXT NOT NULL,
  challenge_method TEXT NOT NULL,
  auth_method TEXT NOT NULL,
  expires_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS mail_outbox (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  recipient TEXT NOT NULL,
  subject TEXT NOT NULL,
  kind TEXT NOT NULL,
  link TEXT NOT NULL,
  created_at TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS storage_objects (
  id TEXT PRIMARY KEY NOT NULL,
  bucket TEXT NOT NULL,
  name TEXT NOT NULL,
  owner_id TEXT NOT NULL,
  content_type TEXT NOT NULL,
  size INTEGER NOT NULL,
  file_name TEXT NOT NULL,
  created_at TEXT NOT NULL,
  UNIQUE (bucket, name));
)sql";

}  // namespace

const std::vector<TableDef>& public_tables() {
  // C++ initializes a function-local static exactly once, even when several threads make the first
  // call together, so every caller shares one vector and the returned references and pointers
  // never dangle.
  static const std::vector<TableDef> tables = make_tables();
  return tables;
}

// Linear scan by exact, case-sensitive name; an unknown name yields nullptr. The private tables
// such as auth_users are not in the list, so they are never found here.
const TableDef* find_table(std::string_view name) {
  for (const auto& table : public_tables()) {
    if (table.name == name)
      return &table;
  }
  return nullptr;
}

// Exact, case-sensitive match on the column name; nullptr when the table has no such column.
const ColumnDef* find_column(const TableDef& table, std::string_view name) {
  for (const auto& column : table.columns) {
    if (column.name == name)
      return &column;
  }
  return nullptr;
}

// Matches on the referenced table, not on the referencing column, and returns the first match. For
// example, find_foreign_key(app_users, "businesses") yields the business_id entry.
const ForeignKeyDef* find_foreign_key(const TableDef& table, std::string_view target) {
  for (const auto& key : table.foreign_keys) {
    if (key.table == target)
      return &key;
  }
  return nullptr;
}

// Every statement ends in ";": the column list closes with ");" and each extra_ddl statement
// carries its own. That lets the concatenation run as one multi-statement script. Because of IF
// NOT EXISTS, a column added to a table here does not reach a database where that table already
// exists.
std::string schema_sql() {
  std::string sql;
  for (const auto& table : public_tables()) {
    sql += "CREATE TABLE IF NOT EXISTS " + std::string(table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      if (i > 0)
        sql += ", ";
      sql += std::string(table.columns[i].name) + " " + std::string(table.columns[i].ddl);
    }
    sql += ");";
    sql += table.extra_ddl;
  }
  // The private tables reference only each other, so appending them after the public ones keeps
  // every REFERENCES target defined.
  sql += kPrivateSchema;
  return sql;
}

}  // namespace mercavo::backend
