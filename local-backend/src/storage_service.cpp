/*
 * Serves the storage/v1 routes for the one documents bucket: uploads, reads that need no token,
 * and removals by a list of names. Each object is kept twice, as a row in storage_objects (id,
 * owner, content type, size, stored file name) and as a file under data_dir/storage/<bucket>/
 * named by sha256_hex of "bucket/name", so a name never becomes a path. Uploads and removals need
 * a signed-in user whose business id is the name's first segment, checked by owns_path under the
 * database lock. Every refusal goes out through send_storage_error as JSON with statusCode, error
 * and message.
 */
#include "storage_service.h"

#include <fstream>
#include <sstream>

#include "caller.h"
#include "crypto.h"
#include "http_support.h"
#include "time_text.h"

namespace mercavo::backend {
namespace {

// Counted in bytes of the matched route text, so a 1025-byte name is refused by
// is_valid_object_name.
constexpr std::size_t kMaxNameLength = 1024;

// A refusal in the storage API's shape: HTTP status, short error code and readable message.
struct StorageError {
  int status;
  std::string error;
  std::string message;
};

// statusCode goes out as text, so 404 becomes "404", while send_json sets the numeric HTTP status.
void send_storage_error(httplib::Response& response, const StorageError& error) {
  send_json(response, error.status,
            nlohmann::json{{"statusCode", std::to_string(error.status)},
                           {"error", error.error},
                           {"message", error.message}});
}

// Used both for writes outside the caller's businesses and for a token that names no user. Upload
// checks ownership before it looks the object up, so an upload of a name the caller does not own
// gets this 403 whether or not the object exists.
StorageError not_allowed() {
  return {403, "Unauthorized", "new row violates row-level security policy"};
}

// Example: bucket "documents" and name "b-ana/logo.png" give data_dir/storage/documents/<digest of
// "documents/b-ana/logo.png">, which is one flat folder per bucket however deep the name is.
std::filesystem::path object_file(const BackendContext& context, std::string_view bucket,
                                  std::string_view name) {
  return context.data_dir / "storage" / std::string(bucket) /
         sha256_hex(std::string(bucket) + "/" + std::string(name));
}

/// True when the name's first segment is a business the user owns (lock held).
bool owns_path(Database& database, const std::string& user_id, std::string_view name) {
  // A statement that cannot be prepared counts as not owning, so callers answer 403 rather than
  // 500.
  auto statement = database.prepare("SELECT 1 FROM businesses WHERE id = ?1 AND owner_id = ?2");
  if (!statement)
    return false;
  // The first segment is the text before the first '/', or the whole name when there is none. For
  // example, "b-ana/x.pdf" checks business "b-ana".
  statement->bind(1, std::string(name.substr(0, name.find('/')))).bind(2, user_id);
  auto row = statement->step();
  // An error from step() and an empty result both read as not owned.
  return row && *row;
}

Expected<Done, StorageError> write_file(const std::filesystem::path& file,
                                        const std::string& content) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  const auto temp = file.string() + ".part";
  {
    // trunc overwrites any .part file left by an earlier failed write.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out)
      return fail(StorageError{500, "internal", "cannot store the object"});
  }
  std::filesystem::rename(temp, file, error);
  if (error)
    return fail(StorageError{500, "internal", "cannot store the object"});
  return Done{};
}

// Bytes and declared content type taken from one upload request. An empty content_type is recorded
// as application/octet-stream by store_object.
struct Upload {
  std::string content;
  std::string content_type;
};

// A plain body is stored as sent, with the request's Content-Type. For multipart form data, the
// first part that has a file name or an empty field name wins, in the order request.files yields
// them. A form with neither gives an empty Upload, which stores an empty object.
Upload upload_of(const httplib::Request& request) {
  if (!request.is_multipart_form_data()) {
    return {request.body, request.get_header_value("Content-Type")};
  }
  for (const auto& [name, part] : request.files) {
    if (!part.filename.empty() || name.empty())
      return {part.content, part.content_type};
  }
  return {};
}

// Holds the database lock from the ownership check to the row write, so two uploads of one name
// cannot both pass the existence check. Without upsert an existing row gives 409. With upsert the
// old id is kept and INSERT OR REPLACE overwrites the row. The file is written before the row is
// inserted.
Expected<nlohmann::json, StorageError> store_object(BackendContext& context, const Caller& caller,
                                                    const std::string& name, const Upload& upload,
                                                    bool upsert) {
  auto lock = context.database->lock();
  if (!owns_path(*context.database, *caller.user_id, name))
    return fail(not_allowed());
  auto existing =
      context.database->prepare("SELECT id FROM storage_objects WHERE bucket = ?1 AND name = ?2");
  if (!existing)
    return fail(StorageError{500, "internal", existing.error().message});
  existing->bind(1, std::string(kDocumentsBucket)).bind(2, name);
  auto found = existing->step();
  if (found && *found && !upsert) {
    return fail(StorageError{409, "Duplicate", "The resource already exists"});
  }
  // column_text(0) is read while the SELECT still sits on its found row; a new object gets a fresh
  // uuid_v4.
  const std::string id = found && *found ? existing->column_text(0) : uuid_v4();
  const auto file = object_file(context, kDocumentsBucket, name);
  auto written = write_file(file, upload.content);
  if (!written)
    return fail(written.error());
  auto insert = context.database->prepare(
      "INSERT OR REPLACE INTO storage_objects (id, bucket, name, owner_id, content_type, size, "
      "file_name, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
  if (!insert)
    return fail(StorageError{500, "internal", insert.error().message});
  insert->bind(1, id).bind(2, std::string(kDocumentsBucket)).bind(3, name).bind(4, *caller.user_id);
  insert->bind(5, upload.content_type.empty() ? std::string("application/octet-stream")
                                              : upload.content_type);
  insert->bind(6, static_cast<std::int64_t>(upload.content.size()));
  insert->bind(7, file.filename().string()).bind(8, iso_now());
  if (!insert->run())
    return fail(StorageError{500, "internal", "cannot record the object"});
  // Example answer for name "b-ana/f.pdf": Key is "documents/b-ana/f.pdf", and Id is the row id.
  return nlohmann::json{{"Id", id}, {"Key", std::string(kDocumentsBucket) + "/" + name}};
}

// Checks the Authorization header against the server secret at the current time. A token that
// fails the check gives 400 "invalid JWT"; a valid token that names no user gives 403.
Expected<Caller, StorageError> signed_in_caller(const httplib::Request& request,
                                                const BackendContext& context) {
  auto caller =
      identify_caller(request.get_header_value("Authorization"), context.secret, unix_now());
  if (!caller)
    return fail(StorageError{400, "Unauthorized", "invalid JWT"});
  if (!caller->user_id)
    return fail(not_allowed());
  return std::move(*caller);
}

// Checks run in this order: bucket (404), name shape (400), caller (400 or 403), then size (413),
// all before the database is touched. x-upsert must be exactly "true"; any other value, or none,
// refuses to overwrite.
void handle_upload(const httplib::Request& request, httplib::Response& response,
                   BackendContext& context) {
  const std::string bucket = request.matches[1].str();
  const std::string name = request.matches[2].str();
  if (bucket != kDocumentsBucket)
    return send_storage_error(response, {404, "Bucket not found", "Bucket not found"});
  if (!is_valid_object_name(name))
    return send_storage_error(response, {400, "InvalidKey", "Invalid key: " + name});
  auto caller = signed_in_caller(request, context);
  if (!caller)
    return send_storage_error(response, caller.error());
  const Upload upload = upload_of(request);
  // Measured on the extracted content, so multipart framing does not count toward kMaxObjectBytes.
  if (upload.content.size() > kMaxObjectBytes)
    return send_object_too_large(response);
  auto stored =
      store_object(context, *caller, name, upload, request.get_header_value("x-upsert") == "true");
  if (!stored)
    return send_storage_error(response, stored.error());
  send_json(response, 200, *stored);
}

// Needs no token: anyone who knows the bucket and name can read the object. A wrong bucket, a bad
// name, a missing row and a missing file all get the same 404; only a failed prepare gives 500.
void handle_public_read(const httplib::Request& request, httplib::Response& response,
                        BackendContext& context) {
  const std::string bucket = request.matches[1].str();
  const std::string name = request.matches[2].str();
  const StorageError missing{404, "not_found", "Object not found"};
  if (bucket != kDocumentsBucket || !is_valid_object_name(name))
    return send_storage_error(response, missing);
  auto lock = context.database->lock();
  auto statement = context.database->prepare(
      "SELECT content_type FROM storage_objects WHERE bucket = ?1 AND name = ?2");
  if (!statement)
    return send_storage_error(response, {500, "internal", statement.error().message});
  statement->bind(1, bucket).bind(2, name);
  auto found = statement->step();
  if (!found || !*found)
    return send_storage_error(response, missing);
  // The content type is copied out while the row is current, and the lock is dropped before the
  // file is read, so a large read does not hold up other database work.
  const std::string content_type = statement->column_text(0);
  lock.unlock();
  std::ifstream in(object_file(context, bucket, name), std::ios::binary);
  if (!in)
    return send_storage_error(response, missing);
  std::ostringstream content;
  content << in.rdbuf();
  // Lets clients cache the object for 3600 seconds, one hour.
  response.set_header("Cache-Control", "max-age=3600");
  response.set_content(content.str(), content_type);
}

// Removes one object for handle_remove, which already holds the database lock that owns_path
// needs. It returns null for an invalid name, a name outside the caller's businesses, or a name
// with no row, so each of these is skipped without an error. Otherwise it returns the removed row
// in the storage API's object shape.
nlohmann::json remove_one(BackendContext& context, const std::string& user_id,
                          const std::string& name) {
  if (!is_valid_object_name(name) || !owns_path(*context.database, user_id, name))
    return nullptr;
  auto statement = context.database->prepare(
      "DELETE FROM storage_objects WHERE bucket = ?1 AND name = ?2 "
      "RETURNING id, owner_id, content_type, size, created_at");
  if (!statement)
    return nullptr;
  statement->bind(1, std::string(kDocumentsBucket)).bind(2, name);
  auto found = statement->step();
  if (!found || !*found)
    return nullptr;
  // Columns follow the RETURNING order: 0 id, 1 owner_id, 2 content_type, 3 size, 4 created_at.
  nlohmann::json removed = {
      {"name", name},
      {"bucket_id", kDocumentsBucket},
      {"id", statement->column_text(0)},
      {"owner", statement->column_text(1)},
      {"created_at", statement->column_text(4)},
      {"metadata", {{"mimetype", statement->column_text(2)}, {"size", statement->column_int(3)}}}};
  (void)statement->run();
  // The file goes after the row. A failure to remove it is ignored, so the answer still lists the
  // object.
  std::error_code error;
  std::filesystem::remove(object_file(context, kDocumentsBucket, name), error);
  return removed;
}

// The route carries only the bucket; the names come from the body's prefixes array, and each entry
// must equal a full object name, since remove_one matches by equality.
void handle_remove(const httplib::Request& request, httplib::Response& response,
                   BackendContext& context) {
  if (request.matches[1].str() != kDocumentsBucket) {
    return send_storage_error(response, {404, "Bucket not found", "Bucket not found"});
  }
  auto caller = signed_in_caller(request, context);
  if (!caller)
    return send_storage_error(response, caller.error());
  // With exceptions off, bad JSON parses to a discarded value, which is_object() rejects like any
  // other non-object.
  const auto body = nlohmann::json::parse(request.body, nullptr, false);
  const auto prefixes = body.is_object() ? body.find("prefixes") : body.end();
  if (!body.is_object() || prefixes == body.end() || !prefixes->is_array()) {
    return send_storage_error(response,
                              {400, "Bad Request", "body must have required property 'prefixes'"});
  }
  nlohmann::json removed = nlohmann::json::array();
  // One lock spans the whole list, so every ownership check and delete runs with no other database
  // work in between.
  auto lock = context.database->lock();
  for (const auto& prefix : *prefixes) {
    // Non-string entries are skipped rather than refused, and the answer lists only the objects
    // actually removed, which may be none.
    if (!prefix.is_string())
      continue;
    auto object = remove_one(context, *caller->user_id, prefix.get<std::string>());
    if (!object.is_null())
      removed.push_back(std::move(object));
  }
  lock.unlock();
  send_json(response, 200, removed);
}

}  // namespace

void send_object_too_large(httplib::Response& response) {
  send_storage_error(response,
                     {413, "Payload too large", "The object exceeded the maximum allowed size"});
}

// Splits on '/' and checks each segment. The loop runs while start <= size so that a trailing '/'
// yields a last, empty segment: "a/" fails, as do "/a", "a//b" and "a/../b". After the last
// segment, end is size, start becomes size + 1, and the loop stops.
bool is_valid_object_name(std::string_view name) {
  if (name.empty() || name.size() > kMaxNameLength)
    return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    const auto end = std::min(name.find('/', start), name.size());
    const auto segment = name.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..")
      return false;
    // Checked byte by byte: bytes below 0x20, DEL (0x7f) and backslash are refused. Bytes of 0x80
    // and above pass, so UTF-8 names are kept.
    for (unsigned char c : segment) {
      if (c < 0x20 || c == 0x7f || c == '\\')
        return false;
    }
    start = end + 1;
  }
  return true;
}

// The handlers capture context by reference, so context must outlive server. The read and upload
// patterns take the first segment as the bucket and the rest, slashes included, as the name; the
// delete pattern takes only the bucket.
void register_storage_routes(httplib::Server& server, BackendContext& context) {
  server.Get(R"(/storage/v1/object/public/([^/]+)/(.+))",
             [&](const httplib::Request& request, httplib::Response& response) {
               handle_public_read(request, response, context);
             });
  server.Post(R"(/storage/v1/object/([^/]+)/(.+))",
              [&](const httplib::Request& request, httplib::Response& response) {
                handle_upload(request, response, context);
              });
  server.Delete(R"(/storage/v1/object/([^/]+))",
                [&](const httplib::Request& request, httplib::Response& response) {
                  handle_remove(request, response, context);
                });
}

}  // namespace mercavo::backend
