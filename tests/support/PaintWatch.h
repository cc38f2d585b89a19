// Watches a widget's paint events: how many it received, and for a progress
// bar the value it held at the last one (the position on the screen).
//
//   brix::test::PaintWatch watch(bar);
//   ... work that moves the bar ...
//   EXPECT_LT(watch.paints, 10);
//   EXPECT_EQ(watch.lastPainted, 100);
//
// Header-only, for GUI suites.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QProgressBar>
#include <QWidget>

namespace brix::test {

class PaintWatch : public QObject {
 public:
  explicit PaintWatch(QWidget* widget) : widget_(widget) { widget->installEventFilter(this); }
  ~PaintWatch() override {
    if (widget_) widget_->removeEventFilter(this);
  }
  PaintWatch(const PaintWatch&) = delete;
  PaintWatch& operator=(const PaintWatch&) = delete;

  int paints = 0;
  int lastPainted = -1;  // a progress bar's value at its last paint

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == widget_ && event->type() == QEvent::Paint) {
      ++paints;
      if (auto* bar = qobject_cast<QProgressBar*>(widget_.data())) lastPainted = bar->value();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
};

}  // namespace brix::test
