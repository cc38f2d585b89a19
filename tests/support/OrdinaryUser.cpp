#include "tests/support/OrdinaryUser.h"

#include <grp.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace brix::test {
namespace {

constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;

std::string Failed(const std::string& what) { return what + ": " + std::strerror(errno); }

// Hands path and everything below it to nobody.
bool HandOver(const std::string& path, std::string* why) {
  namespace fs = std::filesystem;
  if (lchown(path.c_str(), kNobody, kNogroup) != 0) {
    *why = Failed("cannot hand " + path + " over");
    return false;
  }
  std::error_code ec;
  for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    if (lchown(it->path().c_str(), kNobody, kNogroup) != 0) {
      *why = Failed("cannot hand " + it->path().string() + " over");
      return false;
    }
  }
  if (ec) *why = "cannot list " + path + ": " + ec.message();
  return !ec;
}

}  // namespace

OrdinaryUser::OrdinaryUser(std::initializer_list<std::string> dirs) {
  if (geteuid() != 0) return;
  for (const std::string& dir : dirs) {
    if (!HandOver(dir, &why_)) return;
  }
  gid_ = getegid();
  const int count = getgroups(0, nullptr);
  if (count > 0) {
    groups_.resize(static_cast<std::size_t>(count));
    groups_.resize(static_cast<std::size_t>(getgroups(count, groups_.data())));
  }
  dumpable_ = prctl(PR_GET_DUMPABLE);
  // Groups first: once the user is nobody, they cannot be changed.
  if (setgroups(0, nullptr) != 0 || setegid(kNogroup) != 0) {
    why_ = Failed("cannot take the group nobody");
    setgroups(groups_.size(), groups_.data());
    setegid(gid_);
    return;
  }
  if (seteuid(kNobody) != 0) {
    why_ = Failed("cannot take the user nobody");
    setgroups(groups_.size(), groups_.data());
    setegid(gid_);
    return;
  }
  switched_ = true;
  // A change of user makes the process undumpable, which gives its own
  // /proc/self files to root; an ordinary user's process keeps them.
  prctl(PR_SET_DUMPABLE, 1);
}

OrdinaryUser::~OrdinaryUser() {
  if (!switched_) return;
  seteuid(0);
  setegid(gid_);
  setgroups(groups_.size(), groups_.data());
  prctl(PR_SET_DUMPABLE, dumpable_ < 0 ? 1 : dumpable_);
}

}  // namespace brix::test
