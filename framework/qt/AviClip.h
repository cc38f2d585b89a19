// A small RIFF reader for uncompressed 8-bit AVI clips (the animation
// control's clips). No toolkit: frames come out as 32-bit 0xAARRGGBB pixels,
// top row first.
//
//   fw::AviClip clip;
//   if (clip.Load(data, size)) { clip.Width(); clip.Frame(0); clip.MicroSecPerFrame(); }
//
// Accepted: "RIFF"/"AVI " with an "avih" header, one video stream whose
// format is a bitmap header of 8 bits per pixel, uncompressed, with its
// palette, and frames in "##db" / "##dc" chunks of the "movi" list (bottom-up
// rows, each padded to 4 bytes; a negative height means top-down). Anything
// else, and any chunk that runs past the data, makes Load fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fw {

class AviClip {
 public:
  bool Load(const unsigned char* data, std::size_t size);
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FrameCount() const { return static_cast<int>(frames_.size()); }
  std::uint32_t MicroSecPerFrame() const { return usPerFrame_; }
  const std::vector<std::uint32_t>& Frame(int index) const { return frames_[index]; }

 private:
  int width_ = 0;
  int height_ = 0;
  std::uint32_t usPerFrame_ = 0;
  std::vector<std::vector<std::uint32_t>> frames_;
};

}  // namespace fw
