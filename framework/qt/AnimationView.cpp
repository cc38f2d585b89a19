/*
 * Decodes an AVI clip once into ARGB images on Open, then shows one frame at a time, centred,
 * moving on with a QTimer tick at the clip's frame interval. Play sets the frame range and the
 * repeat count, and Tick steps through it.
 */
#include "framework/qt/AnimationView.h"

#include <QPainter>
#include <algorithm>
#include <cstring>

#include "framework/qt/AviClip.h"

namespace fw::detail {

// ---- AnimationView ----

AnimationView::AnimationView(QWidget* parent) : QWidget(parent) {
  QObject::connect(&timer_, &QTimer::timeout, this, [this] { Tick(); });
}

bool AnimationView::Open(const unsigned char* data, std::size_t size) {
  Close();
  AviClip clip;
  if (!data || !clip.Load(data, size) || clip.FrameCount() == 0) return false;
  for (int i = 0; i < clip.FrameCount(); ++i) {
    QImage img(clip.Width(), clip.Height(), QImage::Format_ARGB32);
    const auto& px = clip.Frame(i);
    // Each row of Frame(i) starts Width() elements after the one before and is copied as Width()*4
    // bytes.
    for (int y = 0; y < clip.Height(); ++y)
      std::memcpy(img.scanLine(y), px.data() + static_cast<std::size_t>(y) * clip.Width(),
                  static_cast<std::size_t>(clip.Width()) * 4);
    frames_.push_back(std::move(img));
  }
  // For example, 66667 microseconds per frame gives 66 ms. Anything under 1000 becomes 1 ms, never
  // 0.
  interval_ = std::max(1, static_cast<int>(clip.MicroSecPerFrame() / 1000));
  current_ = 0;
  update();
  return true;
}

bool AnimationView::Play(int from, int to, int repeat) {
  int n = FrameCount();
  if (n == 0) return false;
  // A to of -1, or one past the end, means the last frame: with 10 frames it becomes 9.
  if (to < 0 || to >= n) to = n - 1;
  if (from < 0 || from > to) return false;
  from_ = from;
  to_ = to;
  repeat_ = repeat;
  current_ = from;
  update();
  // With repeat 0, frame from is shown and no timer starts.
  if (repeat == 0) return true;
  timer_.start(interval_);
  return true;
}

void AnimationView::Close() {
  timer_.stop();
  frames_.clear();
  current_ = 0;
  update();
}

void AnimationView::Tick() {
  if (current_ < to_) {
    ++current_;
  } else if (repeat_ < 0 || --repeat_ > 0) {
    current_ = from_;
  } else {
    timer_.stop();
  }
  update();
}

void AnimationView::paintEvent(QPaintEvent*) {
  // After Close there are no frames, so nothing is drawn.
  if (current_ < 0 || current_ >= FrameCount()) return;
  QPainter p(this);
  const QImage& img = frames_[current_];
  p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
}

}  // namespace fw::detail
