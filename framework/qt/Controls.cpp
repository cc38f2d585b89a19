/*
 * Carries out the control handles' calls on the widget the handle is bound to, choosing each
 * operation by the widget's concrete type. An unbound handle, or a widget of a type a call doesn't
 * handle, makes setters do nothing and queries answer 0 or an empty text. Text goes through the
 * layer's byte-keeping edits where the widget is one of them, and through ToQ and FromQ otherwise.
 */
#include "framework/qt/Controls.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <string>

#include "framework/core/Template.h"
#include "framework/qt/AnimateCtrl.h"
#include "framework/qt/AnimationView.h"
#include "framework/qt/DialogWindow.h"
#include "framework/qt/Edits.h"
#include "framework/qt/StoredText.h"

namespace fw {

using detail::FromQ;
using detail::ToQ;

void Wnd::SetWindowText(const std::string& text) {
  QWidget* w = Widget();
  if (!w) return;
  // The layer's edit types are tried first so that their stored bytes are set exactly as given; a
  // widget of none of the listed types gets the text as its window title.
  if (auto* e = dynamic_cast<detail::LineEdit*>(w)) {
    e->SetBytes(text);
  } else if (auto* m = dynamic_cast<detail::MultiLineEdit*>(w)) {
    m->SetBytes(text);
  } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    b->setText(ToQ(text));
  } else if (auto* l = qobject_cast<QLabel*>(w)) {
    l->setText(ToQ(text));
  } else if (auto* g = dynamic_cast<detail::GroupFrame*>(w)) {
    g->SetTitle(ToQ(text));
  } else {
    w->setWindowTitle(ToQ(text));
  }
}

std::string Wnd::GetWindowText() const {
  QWidget* w = Widget();
  if (!w) return {};
  if (auto* e = dynamic_cast<detail::LineEdit*>(w)) return e->Bytes();
  if (auto* m = dynamic_cast<detail::MultiLineEdit*>(w)) return m->Bytes();
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return FromQ(b->text());
  if (auto* l = qobject_cast<QLabel*>(w)) return FromQ(l->text());
  if (auto* g = dynamic_cast<detail::GroupFrame*>(w)) return FromQ(g->Title());
  return FromQ(w->windowTitle());
}

void ButtonCtrl::SetCheck(int state) {
  if (auto* b = qobject_cast<QAbstractButton*>(Widget())) b->setChecked(state != 0);
}

int ButtonCtrl::GetCheck() const {
  auto* b = qobject_cast<QAbstractButton*>(Widget());
  return b && b->isChecked() ? 1 : 0;
}

void EditCtrl::SetLimitText(int bytes) {
  QWidget* w = Widget();
  if (auto* e = dynamic_cast<detail::LineEdit*>(w)) {
    e->SetLimit(bytes);
  } else if (auto* m = dynamic_cast<detail::MultiLineEdit*>(w)) {
    m->SetLimit(bytes);
  }
}

void SliderCtrl::SetRange(int min, int max, bool redraw) {
  if (auto* s = qobject_cast<QSlider*>(Widget())) {
    // Signals are blocked so that a range set by the program, which may move the value into it,
    // reaches no handler; SetPos blocks them the same way.
    QSignalBlocker block(s);
    s->setRange(min, max);
    if (redraw) s->update();
  }
}

void SliderCtrl::SetPos(int pos) {
  if (auto* s = qobject_cast<QSlider*>(Widget())) {
    QSignalBlocker block(s);
    s->setValue(std::clamp(pos, s->minimum(), s->maximum()));
  }
}

int SliderCtrl::GetPos() const {
  auto* s = qobject_cast<QSlider*>(Widget());
  return s ? s->value() : 0;
}

// ---- AnimateCtrl ----

namespace {
detail::AnimationView* View(QWidget* w) { return dynamic_cast<detail::AnimationView*>(w); }
}  // namespace

bool AnimateCtrl::Open(int aviResourceId) {
  auto* v = View(Widget());
  if (!v) return false;
  const BinaryResource* r = FindBinaryResource("AVI", aviResourceId);
  // With no such AVI resource, the view is closed before failing rather than left holding its
  // previous clip.
  if (!r) {
    v->Close();
    return false;
  }
  return v->Open(r->data, r->size);
}

bool AnimateCtrl::Play(int from, int to, int repeat) {
  auto* v = View(Widget());
  // Returns false for an unbound widget or one that is not an animation view; otherwise the view's
  // Play decides.
  return v && v->Play(from, to, repeat);
}

}  // namespace fw
