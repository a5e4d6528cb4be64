// SPDX-License-Identifier: GPL-3.0-or-later
// Where a program of ours finds a helper program it starts. A screen saver
// is a copy of the engine and may lie in any folder, one that others can
// write to among them: a helper is never looked up beside the program, only
// where the package installs it or where the build that made the program
// put it, and only as a file that no other user can have changed.
#pragma once

#include <initializer_list>
#include <string>

namespace lumagrove {

// The first of `places` (where the package installs the helper, then where
// the build that made this program put it) that is a file no other user can
// have changed; the first place when none is (its failure to start then
// names where the helper belongs).
std::string ChooseHelperProgram(std::initializer_list<std::string> places);

// True when `path` is a regular file that belongs, as does its folder, to
// this user or to root, and that neither is writable by group or others.
bool NoOtherUserCanChange(const std::string& path);

}  // namespace lumagrove
