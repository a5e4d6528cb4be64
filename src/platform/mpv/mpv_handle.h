// SPDX-License-Identifier: GPL-3.0-or-later
// One mpv instance of ours, for music, entry sounds or videos: started with
// the options every handle shares (what keeps a package's media to its own
// bytes, see mpv_handle.cpp) and then the player's own; its events handled
// on the main thread; each play known by mpv's playlist entry, so that only
// the end of the play asked for last is reported, and only once.
#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>

#include "platform/media_player.h"

struct mpv_handle;

namespace lumagrove {

using MpvOptions = std::initializer_list<std::pair<const char*, std::string>>;

// How mpv's reason for the end of a file (mpv_end_file_reason) is told:
// the end of the file is Successful, a stop Aborted, everything else
// (an error, a file that turned out to be a list of others, a reason this
// build does not know) a Failure. Every end is the end of the play.
NotifyValue NotifyValueOfEndReason(int reason);

class MpvHandle {
 public:
  // The end of a play; `queued`: the file queued plays on in its place.
  using EndHandler = std::function<void(NotifyValue value, const std::string* queued)>;

  // `audio` says where the sound goes (raw 16-bit stereo at 44.1 kHz
  // appended to FOLDER/PCM_NAME.pcm for files); a device that cannot be
  // opened plays on unheard. `onEnd` hears the end of each play, on the
  // main thread. Throws MediaError when mpv cannot start or refuses one of
  // the shared options.
  MpvHandle(MpvOptions own, const AudioOutput& audio, const std::string& pcmName, EndHandler onEnd);
  ~MpvHandle();
  MpvHandle(const MpvHandle&) = delete;
  MpvHandle& operator=(const MpvHandle&) = delete;

  // Plays `path` in place of whatever played; throws MediaError when mpv
  // refuses the command. Errors found while reading end it with a Failure.
  void play(const std::string& path);
  // Plays `path` when the file playing now has ended (mpv's playlist: no
  // gap, the same sound output). Throws MediaError when mpv refuses.
  void queue(const std::string& path);
  // Stops; the play it ends reports nothing, and nothing queued plays.
  void stop();
  void setProperty(const char* name, const std::string& value);
  // The handle itself, for mpv's render API (which must be freed before
  // this handle is).
  mpv_handle* handle() const { return mpv_; }

 private:
  void drainEvents();

  mpv_handle* mpv_ = nullptr;
  EndHandler onEnd_;
  QObject relay_;            // lives on the main thread: the events are handled there
  int64_t activeEntry_ = 0;  // mpv's playlist entry of the play that reports; 0 for none
  int64_t queuedEntry_ = 0;  // the entry queued after it; 0 for none
  std::string queuedPath_;
};

}  // namespace lumagrove
