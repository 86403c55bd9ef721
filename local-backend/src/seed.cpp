/*
 * Inserts a fixed set of demo users, their owned businesses or supplier companies, and their staff
 * profiles, all inside one locked transaction. seed_demo_accounts walks demo_plans in order and
 * skips any e-mail already present. For a new e-mail, create_account inserts the auth user, then
 * each owned place, then each membership; a membership finds its place by name. Owned places must
 * therefore come earlier in the plan list than the accounts that join them. The result lists every
 * plan's e-mail and case, whether the account was created now or on an earlier run.
 */
#include "seed.h"

#include <optional>

#include "auth_store.h"
#include "crypto.h"
#include "password_hash.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// place is looked up by name among existing rows, and supplier chooses suppliers/supplier_users
// over businesses/app_users.
struct Membership {
  std::string_view place;  // business or supplier company name
  bool supplier;
  std::string_view role;
  bool active;
};

// Each entry becomes one row in suppliers or businesses, with the account's user id as owner_id.
struct OwnedPlace {
  std::string_view name;
  bool supplier;
  bool onboarding_completed;
};

// local_part followed by kDomain forms the account's e-mail. covers is returned unchanged as the
// description of the account.
struct DemoPlan {
  std::string_view local_part;
  std::string_view full_name;
  std::string_view covers;
  std::vector<OwnedPlace> owns;
  std::vector<Membership> memberships;
};

// Order matters: places are created by their owners before other accounts join them.
std::vector<DemoPlan> demo_plans() {
  return {
      {"sin-perfil", "Sofía Sin Perfil", "no staff profile at all", {}, {}},
      {"negocio",
       "Nelson Negocio",
       "one business profile (owner, onboarding not finished)",
       {{"Colmado Don Nelson", false, false}},
       {{"Colmado Don Nelson", false, "owner", true}}},
      {"suplidor",
       "Susana Suplidora",
       "one supplier profile (owner)",
       {{"Distribuidora Caribe", true, false}},
       {{"Distribuidora Caribe", true, "owner", true}}},
      {"varios",
       "Víctor Varios",
       "several business and several supplier profiles",
       {{"Minimarket La Esquina", false, false}, {"Importadora Atlántico", true, false}},
       {{"Minimarket La Esquina", false, "owner", true},
        {"Colmado Don Nelson", false, "cashier", true},
        {"Importadora Atlántico", true, "owner", true},
        {"Distribuidora Caribe", true, "manager", true}}},
      {"dueno-sin-perfil",
       "Diana Dueña",
       "owns a business but holds no profile in it",
       {{"Farmacia Central", false, false}},
       {}},
      {"inactivo",
       "Iván Inactivo",
       "only an inactive business profile (counts as none)",
       {},
       {{"Colmado Don Nelson", false, "employee", false}}},
      {"onboarding-completo",
       "Olga Onboarding",
       "business owner whose onboarding is finished",
       {{"Licorería El Puerto", false, true}},
       {{"Licorería El Puerto", false, "owner", true}}},
  };
}

constexpr std::string_view kDomain = "@demo.mercavo.test";

// Returns the oldest row with that name (lowest rowid). It yields nullopt when preparing fails,
// when the step fails, or when no row matches, and these three cases are not told apart.
std::optional<std::string> place_id(Database& database, const Membership& membership) {
  auto statement = database.prepare(
      membership.supplier ? "SELECT id FROM suppliers WHERE name = ?1 ORDER BY rowid LIMIT 1"
                          : "SELECT id FROM businesses WHERE name = ?1 ORDER BY rowid LIMIT 1");
  if (!statement)
    return std::nullopt;
  statement->bind(1, std::string(membership.place));
  auto row = statement->step();
  if (!row || !*row)
    return std::nullopt;
  return statement->column_text(0);
}

// Binds params to ?1, ?2, … in order, since SQL parameter indexes start at 1, then runs the
// statement once.
Expected<Done, DbError> run(Database& database, std::string_view sql,
                            std::vector<SqlValue> params) {
  auto statement = database.prepare(sql);
  if (!statement)
    return fail(statement.error());
  for (std::size_t i = 0; i < params.size(); ++i)
    statement->bind(static_cast<int>(i + 1), params[i]);
  return statement->run();
}

Expected<Done, DbError> create_place(Database& database, const std::string& owner,
                                     const DemoPlan& plan, const OwnedPlace& place,
                                     const std::string& email) {
  if (place.supplier) {
    return run(
        database,
        "INSERT INTO suppliers (owner_id, name, business_type, province, phone, email, status, "
        "is_operating) VALUES (?1, ?2, 'distribuidor', 'Santo Domingo', '809-555-0101', ?3, "
        "'active', 0)",
        {owner, std::string(place.name), email});
  }
  // The onboarding step follows the flag: finished places start at step 6, unfinished ones at step
  // 2.
  const std::int64_t completed = place.onboarding_completed ? 1 : 0;
  // The account's own e-mail is stored as the business e-mail, the column the anonymous lookup on
  // businesses filters by.
  return run(database,
             "INSERT INTO businesses (owner_id, name, email, business_type, owner_name, province, "
             "municipality, onboarding_step, onboarding_completed) VALUES (?1, ?2, ?3, 'colmado', "
             "?4, 'Santo Domingo', 'Santo Domingo Este', ?5, ?6)",
             {owner, std::string(place.name), email, std::string(plan.full_name),
              std::int64_t{completed ? 6 : 2}, completed});
}

Expected<Done, DbError> create_membership(Database& database, const std::string& user_id,
                                          const DemoPlan& plan, const Membership& membership,
                                          const std::string& email) {
  const auto place = place_id(database, membership);
  // A missing place is skipped rather than reported, so the membership is silently not created.
  // This is why owners must be seeded first.
  if (!place)
    return Done{};
  const std::int64_t active = membership.active ? 1 : 0;
  return run(
      database,
      membership.supplier
          ? "INSERT INTO supplier_users (auth_uid, supplier_id, name, role, email, is_active) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"
          : "INSERT INTO app_users (auth_uid, business_id, name, role, email, is_active) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
      {user_id, *place, std::string(plan.full_name), std::string(membership.role), email, active});
}

Expected<Done, DbError> create_account(Database& database, const DemoPlan& plan,
                                       const std::string& email, const std::string& hash) {
  AuthStore store(database);
  const std::string now = iso_now();
  const nlohmann::json metadata = {
      {"full_name", plan.full_name}, {"name", plan.full_name}, {"role", "business"}};
  UserRecord user{uuid_v4(), email, hash, metadata, now, {}, {}, {}, now, now};
  auto inserted = store.insert_user(user);
  if (!inserted)
    return inserted;
  for (const auto& place : plan.owns) {
    // user.id becomes owner_id, the same value the table policies compare against $uid.
    auto created = create_place(database, user.id, plan, place, email);
    if (!created)
      return created;
  }
  for (const auto& membership : plan.memberships) {
    auto joined = create_membership(database, user.id, plan, membership, email);
    if (!joined)
      return joined;
  }
  return Done{};
}

}  // namespace

Expected<std::vector<DemoAccount>, std::string> seed_demo_accounts(BackendContext& context) {
  // One hash for all: the accounts share the published demo password, and seeding stays fast.
  const std::string hash = hash_password(kDemoPassword, context.password_iterations);
  // The database lock is taken before the transaction opens and held until return, so no other
  // request writes between the existence check and the inserts. Any early return leaves the
  // transaction uncommitted.
  auto lock = context.database->lock();
  auto transaction = Transaction::begin(*context.database);
  if (!transaction)
    return fail(transaction.error().message);
  AuthStore store(*context.database);
  std::vector<DemoAccount> accounts;
  for (const auto& plan : demo_plans()) {
    const std::string email = std::string(plan.local_part) + std::string(kDomain);
    // The account is listed before the existence check, so a repeated run still reports every demo
    // account.
    accounts.push_back({email, std::string(plan.covers)});
    auto existing = store.user_by_email(email);
    if (!existing)
      return fail(existing.error().message);
    // A lookup error aborts the whole seed; an existing user is kept unchanged, including its
    // places and profiles.
    if (*existing)
      continue;
    auto created = create_account(*context.database, plan, email, hash);
    if (!created)
      return fail("seeding " + email + ": " + created.error().message);
  }
  auto committed = transaction->commit();
  if (!committed)
    return fail(committed.error().message);
  return accounts;
}

}  // namespace mercavo::backend
