// The mpv backend: one mpv handle per player, its events brought to the main
// thread through the wakeup callback.
#pragma once

#include <QObject>
#include <cstdint>

#include "platform/media_player.h"

struct mpv_handle;

namespace lumagrove {

class MpvPlayer final : public MediaPlayer {
 public:
  MpvPlayer(const std::string& name, const AudioOutput& output);
  ~MpvPlayer() override;

  void open() override;
  void play() override;
  void close() override;
  void setVolume(int percent) override;

 private:
  void drainEvents();

  mpv_handle* mpv_ = nullptr;
  QObject relay_;              // lives on the main thread: the events are handled there
  int64_t activeEntry_ = 0;    // mpv's playlist entry of the play that notifies; 0 for none
};

}  // namespace lumagrove
