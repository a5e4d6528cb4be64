// SPDX-License-Identifier: GPL-3.0-or-later
#include "show/engine_services.h"

#include "transitions/catalogue.h"
#include "transitions/trans.h"

namespace lumagrove {

// Hands the show's transition requests on to the free functions of the transition engine. The
// lumagrove:: qualifier is needed where the names coincide: an unqualified call would find the
// member itself and recurse.
int EngineServices::RandomEffect(const std::string& selection) { return lumagrove::RandomEffect(selection); }

int EngineServices::stepCount(int width, int speed) { return StepCount(width, speed); }

bool EngineServices::DoTransition(ShowSurface& target, const QImage& composition, int effect, int frameTime,
                                  int steps) {
  return lumagrove::DoTransition(target, composition, effect, frameTime, steps, false, onTransitionEnd);
}

}  // namespace lumagrove
