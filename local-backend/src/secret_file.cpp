/*
 * Finds or creates the signing secret kept in the data folder and returns its text.
 * load_or_create_secret creates the folder, calls create_secret only when the file is absent, and
 * then always reads the file back through read_secret. A start that lost the creation race
 * therefore still returns the winning start's secret.
 */
#include "secret_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "crypto.h"

namespace mercavo::backend {
namespace {

// kSecretBytes is the length passed to random_token for a new secret. read_secret separately
// refuses anything shorter than kMinSecretLength characters after trimming.
constexpr std::size_t kSecretBytes = 48;
constexpr std::size_t kMinSecretLength = 32;

Expected<std::string, std::string> read_secret(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in)
    return fail("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  std::string secret = text.str();
  // Trailing newlines, carriage returns and spaces are dropped, so the "\n" written by
  // create_secret, or a line ending added by an editor, never becomes part of the key.
  while (!secret.empty() &&
         (secret.back() == '\n' || secret.back() == '\r' || secret.back() == ' ')) {
    secret.pop_back();
  }
  if (secret.size() < kMinSecretLength)
    return fail(file.string() + " holds no usable secret");
  return secret;
}

// Writes a temporary file and hard-links it into place: link() fails when the name exists, so a
// racing start never sees a half-written secret and both end up reading the same one.
Expected<Done, std::string> create_secret(const std::filesystem::path& file) {
  const std::filesystem::path temp = file.string() + ".tmp-" + random_token(6);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0)
    return fail("cannot create " + temp.string() + ": " + std::strerror(errno));
  const std::string secret = random_token(kSecretBytes) + "\n";
  const bool written =
      ::write(fd, secret.data(), secret.size()) == static_cast<ssize_t>(secret.size());
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  const bool linked = written && synced && ::link(temp.c_str(), file.c_str()) == 0;
  // errno is saved before unlink() can overwrite it. EEXIST after a complete write and fsync means
  // another start already linked its secret into place, which counts as success.
  const int link_error = errno;
  ::unlink(temp.c_str());
  if (!linked && !(written && synced && link_error == EEXIST)) {
    return fail("cannot write " + file.string());
  }
  return Done{};
}

}  // namespace

Expected<std::string, std::string> load_or_create_secret(const std::filesystem::path& data_dir) {
  std::error_code error;
  std::filesystem::create_directories(data_dir, error);
  if (error)
    return fail("cannot create " + data_dir.string() + ": " + error.message());
  const auto file = data_dir / kSecretFileName;
  // With an error_code, exists() returns false when the check itself fails, so creation is
  // attempted in that case too.
  if (!std::filesystem::exists(file, error)) {
    auto created = create_secret(file);
    if (!created)
      return fail(created.error());
  }
  return read_secret(file);
}

}  // namespace mercavo::backend
