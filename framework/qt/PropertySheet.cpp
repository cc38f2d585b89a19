#include "framework/qt/PropertySheet.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>

#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/qt/DialogImpl.h"
#include "framework/qt/DialogWindow.h"
#include "framework/qt/ModalLoop.h"
#include "framework/qt/StoredText.h"

namespace fw {

using detail::ToQ;

std::string PropertyPage::Caption() const {
  const DialogTemplate* t = Template();
  return t && t->caption ? t->caption : "";
}

bool PropertyPage::OnSetActive() {
  if (firstActive_) {
    firstActive_ = false;
    return true;
  }
  UpdateData(false);
  return true;
}

bool PropertyPage::OnKillActive() { return UpdateData(true); }

namespace {

// The sheet's tab bar. A tab changes only when the sheet lets it: a click on
// another tab, or an arrow key while the bar has the focus, asks the sheet
// (onRequest), which validates the page being left and only then selects
// the tab. So a refused tab is never drawn selected, not even while the
// page's prompt is up. The wheel does not turn pages.
class SheetTabBar : public QTabBar {
 public:
  using QTabBar::QTabBar;
  std::function<void(int)> onRequest;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    const int index = tabAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && index >= 0 && index != currentIndex()) {
      e->accept();
      if (onRequest) onRequest(index);
      return;
    }
    QTabBar::mousePressEvent(e);
  }
  void keyPressEvent(QKeyEvent* e) override {
    const bool arrow = e->key() == Qt::Key_Left || e->key() == Qt::Key_Right;
    if (arrow && (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
      const int step = (e->key() == Qt::Key_Right) != isRightToLeft() ? 1 : -1;
      const int index = currentIndex() + step;  // no wrap at either end
      if (index >= 0 && index < count() && onRequest) onRequest(index);
      return;
    }
    QTabBar::keyPressEvent(e);
  }
  void wheelEvent(QWheelEvent* e) override { e->ignore(); }
};

// The page keys of a sheet: +1 for Ctrl+Tab and Ctrl+PgDn, -1 for
// Ctrl+Shift+Tab and Ctrl+PgUp, 0 for any other key.
int PageKeyStep(const QKeyEvent& e) {
  const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
  if (mods == Qt::ControlModifier) {
    if (e.key() == Qt::Key_Tab || e.key() == Qt::Key_PageDown) return 1;
    if (e.key() == Qt::Key_PageUp || e.key() == Qt::Key_Backtab) return -1;
  }
  if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && (e.key() == Qt::Key_Tab || e.key() == Qt::Key_Backtab))
    return -1;
  return 0;
}

}  // namespace

struct PropertySheet::Impl : detail::WindowOwner, QObject {
  explicit Impl(PropertySheet& s) : self(s) {}
  ~Impl() override { Destroy(); }

  void Build(QWidget* parentWidget);
  void Destroy();
  void Activate(int index);
  // The operator asks for another page (tab click, page key): the page being
  // left validates first; when it refuses, nothing changes but its prompt.
  void RequestPage(int index);
  void OnTabChanged(int index);
  // Sees every key pressed in the sheet's window before its controls do, so
  // the page keys work from any control.
  bool eventFilter(QObject* watched, QEvent* e) override;
  void OnFrameCommand(int id) override { self.PressButton(id); }
  void OnCloseRequest() override { self.PressButton(kIdCancel); }
  void OnSystemMenu(const QPoint&) override {}

  PropertySheet& self;
  detail::DialogWindow* frame = nullptr;
  SheetTabBar* tabs = nullptr;
  QStackedWidget* stack = nullptr;
  std::vector<QWidget*> holders;
  int active = -1;
  bool switching = false;
  bool modal = false;
  bool ended = false;
  int result = kIdCancel;
};

void PropertySheet::Impl::Build(QWidget* parentWidget) {
  Destroy();
  frame = new detail::DialogWindow(this, parentWidget);
  frame->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
  frame->setWindowTitle(ToQ(self.caption_));
  auto* layout = new QVBoxLayout(frame);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  tabs = new SheetTabBar(frame);
  tabs->setObjectName(QStringLiteral("tabs"));
  tabs->setExpanding(false);
  tabs->onRequest = [this](int index) { RequestPage(index); };
  stack = new QStackedWidget(frame);
  QSize biggest(0, 0);
  for (PropertyPage* page : self.pages_) {
    tabs->addTab(ToQ(page->Caption()));
    auto* holder = new QWidget(stack);
    stack->addWidget(holder);
    holders.push_back(holder);
    if (const DialogTemplate* t = page->Template()) biggest = biggest.expandedTo(detail::ClientSize(*t));
  }
  stack->setFixedSize(biggest);
  layout->addWidget(tabs);
  layout->addWidget(stack);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  struct B {
    int id;
    const char* text;
  };
  for (B b : {B{kIdOk, "OK"}, B{kIdCancel, "Cancel"}, B{kIdApplyNow, "&Apply"}}) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), frame);
    button->setObjectName(QString::number(b.id));
    button->setAutoDefault(false);
    if (b.id == kIdOk) button->setDefault(true);
    if (b.id == kIdApplyNow) button->setEnabled(false);
    int id = b.id;
    QObject::connect(button, &QPushButton::clicked, button, [this, id] { self.PressButton(id); });
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);
  QObject::connect(tabs, &QTabBar::currentChanged, tabs, [this](int i) { OnTabChanged(i); });
  qApp->installEventFilter(this);
}

void PropertySheet::Impl::Destroy() {
  if (!frame) return;  // pages may be gone already: touch them only while shown
  qApp->removeEventFilter(this);
  for (PropertyPage* page : self.pages_) {
    page->DestroyWindow();
    page->firstActive_ = true;
  }
  frame->Detach();
  delete frame;
  frame = nullptr;
  tabs = nullptr;
  stack = nullptr;
  holders.clear();
  active = -1;
}

void PropertySheet::Impl::Activate(int index) {
  PropertyPage* page = self.pages_[index];
  if (!page->HasWindow()) {
    QWidget* holder = holders[index];
    page->BuildAsChild(holder);
    page->RunInitDialog();
  }
  active = index;
  stack->setCurrentIndex(index);
  if (QWidget* w = page->Window()) w->show();
  page->OnSetActive();
  switching = true;
  tabs->setCurrentIndex(index);
  switching = false;
}

void PropertySheet::Impl::RequestPage(int index) {
  if (index == active || index < 0 || index >= static_cast<int>(self.pages_.size())) return;
  if (active >= 0 && !self.pages_[active]->OnKillActive()) return;
  // The focus in the page being left would fall on whatever follows it; it
  // goes to the tabs, as after a click on them.
  QWidget* focus = QApplication::focusWidget();
  const bool focusInPage = focus && active >= 0 && holders[active]->isAncestorOf(focus);
  Activate(index);
  if (focusInPage) tabs->setFocus(Qt::TabFocusReason);
}

void PropertySheet::Impl::OnTabChanged(int index) {
  // Only Activate selects a tab; any other change of the bar is put back
  // before it can be drawn and goes the operator's way.
  if (switching || index == active || index < 0) return;
  switching = true;
  tabs->setCurrentIndex(active);
  switching = false;
  RequestPage(index);
}

bool PropertySheet::Impl::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() != QEvent::KeyPress || !frame || active < 0) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != frame) return false;
  const int step = PageKeyStep(*static_cast<QKeyEvent*>(e));
  if (step == 0) return false;
  const int n = static_cast<int>(self.pages_.size());
  RequestPage((active + step + n) % n);  // round the tabs, both ways
  return true;
}

PropertySheet::PropertySheet(std::string caption, Dialog* parent, int startPage)
    : caption_(std::move(caption)), parent_(parent), startPage_(startPage), impl_(std::make_unique<Impl>(*this)) {}

PropertySheet::~PropertySheet() { impl_->Destroy(); }

void PropertySheet::AddPage(PropertyPage* page) { pages_.push_back(page); }

int PropertySheet::GetPageCount() const { return static_cast<int>(pages_.size()); }

PropertyPage* PropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? pages_[index] : nullptr;
}

int PropertySheet::GetActiveIndex() const { return impl_->active; }

QWidget* PropertySheet::Window() const { return impl_->frame; }

void PropertySheet::EndDialog(int result) {
  impl_->result = result;
  impl_->ended = true;
  if (impl_->frame && impl_->modal) impl_->frame->done(result);
}

void PropertySheet::PressButton(int id) {
  if (id == kIdOk) {
    if (impl_->active >= 0 && !pages_[impl_->active]->OnKillActive()) return;
    for (PropertyPage* p : pages_)
      if (p->HasWindow()) p->OnOK();
    EndDialog(kIdOk);
  } else if (id == kIdCancel) {
    for (PropertyPage* p : pages_)
      if (p->HasWindow()) p->OnCancel();
    EndDialog(kIdCancel);
  }
}

namespace {

class SheetHost : public ModalHost {
 public:
  explicit SheetHost(PropertySheet& s) : s_(s) {}
  QWidget* Window() override { return s_.Window(); }
  QWidget* Control(int id) override {
    if (PropertyPage* p = s_.GetPage(s_.GetActiveIndex()))
      if (QWidget* w = p->ControlWidget(id)) return w;
    return s_.Window() ? s_.Window()->findChild<QWidget*>(QString::number(id)) : nullptr;
  }
  PropertySheet* AsSheet() override { return &s_; }

 private:
  PropertySheet& s_;
};

}  // namespace

int PropertySheet::DoModal() {
  if (pages_.empty()) return -1;
  impl_->Build(parent_ ? parent_->Window() : nullptr);
  impl_->modal = true;
  impl_->ended = false;
  impl_->result = kIdCancel;
  int start = startPage_ >= 0 && startPage_ < GetPageCount() ? startPage_ : 0;
  impl_->Activate(start);
  SheetHost host(*this);
  RunModal({*impl_->frame, host, [this] { return impl_->ended; }, [this] { EndDialog(kIdCancel); },
            "sheet \"" + caption_ + "\""});
  int result = impl_->result;
  impl_->modal = false;
  impl_->Destroy();
  return result;
}

}  // namespace fw
