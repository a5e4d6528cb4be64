// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture_decoding.h"

#include <algorithm>
#include <atomic>
#include <iostream>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include "slideshow/picture_loader.h"

namespace lumagrove::lumapack {
namespace {

// The reader's message without the path it begins with.
std::string reasonOf(const std::string& message, const std::string& path) {
  const std::string prefix = path + ": ";
  return message.starts_with(prefix) ? message.substr(prefix.size()) : message;
}

// Pictures decoded at once: one a core, and no more than a few, since each
// may take the memory of a picture of the largest size allowed.
unsigned workerCount(std::size_t pictures) {
  constexpr unsigned kMostWorkers = 4;
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>({cores, kMostWorkers, pictures}));
}

}  // namespace

std::string WhyUnreadable(const PictureFile& picture) {
  const std::string path = picture.path.string();
  try {
    LoadPicture(path, picture.extension, [](QSize) { return QSize(1, 1); });
    return {};
  } catch (const PictureError& error) {
    return reasonOf(error.what(), path);
  } catch (const std::bad_alloc&) {
    return "no memory for the picture";
  }
}

int AnswerDecodeRequest(std::istream& in, std::ostream& out) {
  const std::string request{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::vector<PictureFile> pictures;
  try {
    pictures = ParseDecodeRequest(request);
  } catch (const std::runtime_error& error) {
    std::cerr << "lumapack-render: no request of pictures to decode: " << error.what() << "\n";
    return 2;
  }
  std::atomic<std::size_t> next = 0;
  std::mutex answering;
  auto work = [&] {
    for (std::size_t i = next++; i < pictures.size(); i = next++) {
      const std::string reason = WhyUnreadable(pictures[i]);
      const std::lock_guard lock(answering);
      out << EncodeDecodeReply(i, reason) << std::flush;
    }
  };
  std::vector<std::jthread> workers;
  for (unsigned i = 0; i < workerCount(pictures.size()); ++i) workers.emplace_back(work);
  workers.clear();
  return out ? 0 : 1;
}

}  // namespace lumagrove::lumapack
