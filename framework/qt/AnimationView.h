// Private to the layer: the widget of the animation control, which plays
// the frames of an AVI clip from the resources (AviClip.h) in a loop.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <vector>

namespace fw::detail {

// The animation control's widget.
class AnimationView : public QWidget {
 public:
  explicit AnimationView(QWidget* parent);
  bool Open(const unsigned char* data, std::size_t size);
  bool Play(int from, int to, int repeat);
  void Close();
  int FrameCount() const { return static_cast<int>(frames_.size()); }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  void Tick();
  std::vector<QImage> frames_;
  QTimer timer_;
  int interval_ = 100;
  int current_ = 0, from_ = 0, to_ = 0, repeat_ = 0;
};

}  // namespace fw::detail
