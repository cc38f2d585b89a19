// A test that needs file permissions to hold for the process, also when the
// tests run as root (root reads and writes files whatever their mode).
//
// While an OrdinaryUser is alive, a process running as root acts as the
// user and group "nobody" (65534) in every thread, without supplementary
// groups; the directories it is given are handed to that user first, with
// everything in them, so that the test can go on working there. For any
// other user it changes nothing: permissions hold for that user already.
//
//   brix::test::TempDir dir;
//   std::string log = dir.Write("b.log", "...");
//   chmod(log.c_str(), 0);
//   brix::test::OrdinaryUser user({dir.path()});
//   ASSERT_TRUE(user.ok()) << user.why();
//   ... open(log) now fails with "Permission denied" ...
#pragma once

#include <sys/types.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace brix::test {

class OrdinaryUser {
 public:
  explicit OrdinaryUser(std::initializer_list<std::string> dirs = {});
  ~OrdinaryUser();
  OrdinaryUser(const OrdinaryUser&) = delete;
  OrdinaryUser& operator=(const OrdinaryUser&) = delete;

  bool ok() const { return why_.empty(); }
  const std::string& why() const { return why_; }

 private:
  bool switched_ = false;
  gid_t gid_ = 0;
  std::vector<gid_t> groups_;
  int dumpable_ = 1;
  std::string why_;
};

}  // namespace brix::test
