/*
 * Builds the benchmark's data folder. It creates or loads the secret, opens the database and
 * applies the schema. Then, inside one transaction, it adds the benchmark account and `rows`
 * numbered rows to five tables through fill_row and insert. Any failure returns its message at
 * once, before the commit.
 */
#include "bench_data.h"

#include "auth_store.h"
#include "crypto.h"
#include "database.h"
#include "password_hash.h"
#include "schema.h"
#include "secret_file.h"
#include "time_text.h"

namespace mercavo::bench {
namespace {

using backend::Database;
using backend::DbError;
using backend::SqlValue;

// Prepares the SQL and binds the values to positions 1, 2, 3… in order, then runs it.
Expected<Done, DbError> insert(Database& database, const char* sql,
                               std::initializer_list<SqlValue> values) {
  auto statement = database.prepare(sql);
  if (!statement)
    return fail(statement.error());
  int index = 1;
  for (const auto& value : values)
    statement->bind(index++, value);
  return statement->run();
}

Expected<Done, DbError> fill_row(Database& database, int i, const std::string& bench_uid) {
  const std::string n = std::to_string(i);
  // Two of the rows belong to the benchmark account; the rest to other owners.
  const std::string uid = i < 2 ? bench_uid : "owner-" + n;
  const char* statements[] = {
      "INSERT INTO businesses (id, owner_id, name, email) VALUES (?1, ?2, ?3, ?4)",
      "INSERT INTO app_users (id, auth_uid, business_id, name, role) VALUES (?5, ?2, ?1, ?3, "
      "'owner')",
      "INSERT INTO suppliers (id, owner_id, name) VALUES (?6, ?2, ?3)",
      "INSERT INTO supplier_users (auth_uid, supplier_id, name, role) VALUES (?2, ?6, ?3, 'owner')",
      "INSERT INTO verification_documents (business_id, user_id, document_type, file_path) "
      "VALUES (?1, ?2, 'rnc', ?4)",
  };
  for (const char* sql : statements) {
    auto done =
        insert(database, sql,
               {"b-" + n, uid, "Negocio " + n, "negocio" + n + "@bench.test", "p-" + n, "s-" + n});
    if (!done)
      return done;
  }
  return Done{};
}

}  // namespace

Expected<Done, std::string> fill_data_folder(const std::filesystem::path& dir, int rows) {
  auto secret = backend::load_or_create_secret(dir);
  if (!secret)
    return fail(secret.error());
  auto database = Database::open(dir / "mercavo.db");
  if (!database)
    return fail(database.error().message);
  if (auto schema = (*database)->exec(backend::schema_sql()); !schema) {
    return fail(schema.error().message);
  }
  // Every insert below runs in this one transaction; an early return leaves it uncommitted.
  auto transaction = backend::Transaction::begin(**database);
  if (!transaction)
    return fail(transaction.error().message);
  const std::string now = backend::iso_now();
  backend::UserRecord user{backend::uuid_v4(),
                           kBenchEmail,
                           backend::hash_password(kBenchPassword),
                           nlohmann::json::object(),
                           now,
                           {},
                           {},
                           {},
                           now,
                           now};
  if (auto added = backend::AuthStore(**database).insert_user(user); !added) {
    return fail(added.error().message);
  }
  // Five inserts per row, e.g. 50,000 for 10,000 rows; the first failure stops the loop.
  for (int i = 0; i < rows; ++i) {
    if (auto done = fill_row(**database, i, user.id); !done)
      return fail(done.error().message);
  }
  if (auto committed = transaction->commit(); !committed)
    return fail(committed.error().message);
  return Done{};
}

}  // namespace mercavo::bench
