// SPDX-License-Identifier: GPL-3.0-or-later
// Checks the password of the user the program runs as, through PAM, as a
// screen locker does. The password is never logged, shown or kept.
#pragma once

#include <memory>
#include <string>

namespace lumagrove {

class PasswordCheck {
 public:
  virtual ~PasswordCheck() = default;
  // True when `password` is the user's own; a refusal takes as long as PAM
  // makes failed tries take.
  virtual bool check(const std::string& password) = 0;
};

// The PAM service the show asks; /etc/pam.d/lumasaver when it exists,
// otherwise PAM's "other" service (on Debian the Unix password).
inline constexpr const char* kPamService = "lumasaver";

std::unique_ptr<PasswordCheck> makePamPasswordCheck();

}  // namespace lumagrove
