// The animation control: plays an uncompressed 8-bit AVI clip from the
// resources (type "AVI"), frame by frame on a timer, optionally in a loop.
//
//   fw::AnimateCtrl m_anim;                      // dialog member
//   fw::DdxControl(dx, 1111, m_anim);            // bind in DoDataExchange
//   m_anim.Open(151);                            // AVI resource 151
//   m_anim.Play(0, -1, -1);                      // first..last, for ever
//
// Clips are read by fw::AviClip (AviClip.h); a resource that is missing or
// not such a clip makes Open fail and leaves the control empty.
#pragma once

#include "framework/qt/Controls.h"

namespace fw {

class AnimateCtrl : public Wnd {
 public:
  using Wnd::Wnd;
  bool Open(int aviResourceId);
  // Plays frames from..to (to = -1: the last frame), repeat times
  // (-1: without end). Shows frame `from` at once.
  bool Play(int from, int to, int repeat);
};

}  // namespace fw
