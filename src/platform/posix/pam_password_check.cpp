// SPDX-License-Identifier: GPL-3.0-or-later
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/password_check.h"

namespace lumagrove {
namespace {

// Answers every prompt that asks for a secret with the password; PAM frees
// the answers.
int converse(int count, const pam_message** messages, pam_response** responses, void* data) {
  if (count <= 0) return PAM_CONV_ERR;
  // Zeroed, so a message that is no prompt, such as an error text, keeps a null answer.
  auto* answers = static_cast<pam_response*>(std::calloc(static_cast<std::size_t>(count), sizeof(pam_response)));
  if (!answers) return PAM_BUF_ERR;
  const auto* password = static_cast<const std::string*>(data);
  for (int i = 0; i < count; ++i) {
    const int style = messages[i]->msg_style;
    // PAM frees each answer separately, so every prompt gets its own copy.
    if (style == PAM_PROMPT_ECHO_OFF || style == PAM_PROMPT_ECHO_ON) answers[i].resp = strdup(password->c_str());
  }
  *responses = answers;
  return PAM_SUCCESS;
}

// Goes by the real user id, not the effective one; empty when the user database has no entry for
// it.
std::string currentUser() {
  const passwd* entry = getpwuid(getuid());
  return entry && entry->pw_name ? entry->pw_name : "";
}

class PamPasswordCheck final : public PasswordCheck {
 public:
  bool check(const std::string& password) override {
    const std::string user = currentUser();
    if (user.empty()) return false;
    // PAM carries the pointer as plain void*, hence the cast; converse() only reads through it.
    pam_conv conversation{converse, const_cast<std::string*>(&password)};
    pam_handle_t* handle = nullptr;
    if (pam_start(kPamService, user.c_str(), &conversation, &handle) != PAM_SUCCESS) return false;
    int result = pam_authenticate(handle, 0);
    // A correct password is not enough: an expired account, for example, is still refused here.
    if (result == PAM_SUCCESS) result = pam_acct_mgmt(handle, 0);
    // Reached after success and failure alike, so the handle is released on both.
    pam_end(handle, result);
    return result == PAM_SUCCESS;
  }
};

}  // namespace

std::unique_ptr<PasswordCheck> makePamPasswordCheck() { return std::make_unique<PamPasswordCheck>(); }

}  // namespace lumagrove
