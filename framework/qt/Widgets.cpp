#include "framework/qt/Widgets.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstring>

#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/qt/AviClip.h"

namespace fw::detail {

QString ToQ(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

std::string FromQ(const QString& s) {
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

int Utf8Bytes(const QString& s) { return static_cast<int>(s.toUtf8().size()); }

namespace {
bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }
}  // namespace

QString FirstLine(const QString& s) {
  return s.left(std::find_if(s.cbegin(), s.cend(), IsLineBreak) - s.cbegin());
}

// ---- DialogWindow ----

DialogWindow::DialogWindow(WindowOwner* owner, QWidget* parent) : QDialog(parent), owner_(owner) {}

void DialogWindow::keyPressEvent(QKeyEvent* e) {
  if (!owner_) return QDialog::keyPressEvent(e);
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (e->key() == Qt::Key_Escape && plain) {
    owner_->OnFrameCommand(kIdCancel);
    return;
  }
  if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && plain) {
    // The focused push button, else the default button, else IDOK.
    if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && b->isEnabled()) {
      b->click();
      return;
    }
    for (QPushButton* b : findChildren<QPushButton*>()) {
      if (b->isDefault() && b->isVisible()) {
        if (b->isEnabled()) b->click();
        return;
      }
    }
    owner_->OnFrameCommand(kIdOk);
    return;
  }
  if (e->key() == Qt::Key_Space && e->modifiers() == Qt::AltModifier) {
    owner_->OnSystemMenu(mapToGlobal(QPoint(0, 0)));
    return;
  }
  QWidget::keyPressEvent(e);
}

void DialogWindow::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (owner_) owner_->OnCloseRequest();
}

void DialogWindow::contextMenuEvent(QContextMenuEvent* e) {
  if (owner_) owner_->OnSystemMenu(e->globalPos());
}

void DialogWindow::reject() {
  if (owner_) owner_->OnFrameCommand(kIdCancel);
}

// ---- RadioButton ----

void RadioButton::keyPressEvent(QKeyEvent* e) {
  int dir = 0;
  if (e->key() == Qt::Key_Up || e->key() == Qt::Key_Left) dir = -1;
  if (e->key() == Qt::Key_Down || e->key() == Qt::Key_Right) dir = 1;
  if (dir && onArrow && e->modifiers() == Qt::NoModifier) {
    onArrow(dir);
    return;
  }
  QRadioButton::keyPressEvent(e);
}

// ---- EditRules ----

namespace {
int NonDigits(const QString& s) {
  return static_cast<int>(std::count_if(s.begin(), s.end(), [](QChar c) { return c < u'0' || c > u'9'; }));
}

// The edit's text before this change held no line break, so every CR and LF
// in input came with the text just inserted, which ends at the cursor pos.
// Keeps what stood before the first break and what follows the insertion;
// drops the rest of the inserted text. Text set whole has the cursor at its
// end, so it keeps its first line.
void CutAtLineBreak(QString& input, int& pos) {
  const auto first = std::find_if(input.cbegin(), input.cend(), IsLineBreak);
  if (first == input.cend()) return;
  const qsizetype cut = first - input.cbegin();
  const auto last = std::find_if(input.crbegin(), input.crend(), IsLineBreak);
  const qsizetype afterLast = input.crend() - last;  // index just past the last break
  const qsizetype keepFrom = pos >= afterLast && pos <= input.size() ? pos : input.size();
  input = input.left(cut) + input.mid(keepFrom);
  pos = static_cast<int>(cut);
}
}  // namespace

EditRules::EditRules(QLineEdit* edit, bool digitsOnly) : QValidator(edit), digitsOnly_(digitsOnly) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { Accept(t); });
  Accept(edit->text());
}

void EditRules::Accept(const QString& text) {
  lastBytes_ = Utf8Bytes(text);
  lastNonDigits_ = NonDigits(text);
}

QValidator::State EditRules::validate(QString& input, int& pos) const {
  CutAtLineBreak(input, pos);
  if (digitsOnly_ && NonDigits(input) > lastNonDigits_) return Invalid;
  int bytes = Utf8Bytes(input);
  if (limit_ > 0 && bytes > limit_ && bytes > lastBytes_) return Invalid;
  return Acceptable;
}

// ---- MultiLineEdit ----

MultiLineEdit::MultiLineEdit(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { OnChanged(); });
}

void MultiLineEdit::SetTextAsIs(const QString& text) {
  setting_ = true;
  setPlainText(text);
  last_ = text;
  setting_ = false;
}

void MultiLineEdit::OnChanged() {
  if (setting_) return;
  QString now = toPlainText();
  int bytes = Utf8Bytes(now);
  if (limit_ > 0 && bytes > limit_ && bytes > Utf8Bytes(last_)) {
    int pos = std::max(0, textCursor().position() - static_cast<int>(now.size() - last_.size()));
    SetTextAsIs(last_);
    QTextCursor c = textCursor();
    c.setPosition(std::min(pos, static_cast<int>(last_.size())));
    setTextCursor(c);
    return;
  }
  last_ = now;
}

void MultiLineEdit::keyPressEvent(QKeyEvent* e) {
  // As a dialog's multi-line edit without "want return": Enter and Escape
  // belong to the dialog.
  const bool plain = (e->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (plain && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape)) {
    e->ignore();
    return;
  }
  QPlainTextEdit::keyPressEvent(e);
}

// ---- ListBoxMirror ----

ListBoxMirror::ListBoxMirror(QListWidget* widget, ListBox* model) : widget_(widget), model_(model) {
  syncing_ = true;
  widget_->clear();
  for (int i = 0; i < model_->GetCount(); ++i) {
    widget_->addItem(ToQ(model_->GetText(i)));
    if (model_->GetSel(i)) widget_->item(i)->setSelected(true);
  }
  syncing_ = false;
  model_->AttachView(this);
  QObject::connect(widget_, &QListWidget::itemSelectionChanged, widget_, [this] { FromWidget(); });
}

ListBoxMirror::~ListBoxMirror() {
  if (model_ && model_->View() == this) model_->AttachView(nullptr);
}

void ListBoxMirror::OnInserted(int index, const std::string& text) {
  syncing_ = true;
  widget_->insertItem(index, ToQ(text));
  syncing_ = false;
}

void ListBoxMirror::OnDeleted(int index) {
  syncing_ = true;
  delete widget_->takeItem(index);
  syncing_ = false;
}

void ListBoxMirror::OnCleared() {
  syncing_ = true;
  widget_->clear();
  syncing_ = false;
}

void ListBoxMirror::OnSelChanged(int index, bool on) {
  syncing_ = true;
  if (QListWidgetItem* item = widget_->item(index)) item->setSelected(on);
  syncing_ = false;
}

void ListBoxMirror::FromWidget() {
  if (syncing_ || !model_) return;
  syncing_ = true;
  int n = std::min(model_->GetCount(), widget_->count());
  for (int i = 0; i < n; ++i) {
    bool on = widget_->item(i)->isSelected();
    if (model_->GetSel(i) != on) model_->SetSel(i, on);
  }
  syncing_ = false;
}

// ---- GroupFrame ----

GroupFrame::GroupFrame(const QString& title, QWidget* parent) : QWidget(parent), title_(title) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void GroupFrame::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QFontMetrics fm(font());
  const int top = fm.height() / 2;
  const QPalette& pal = palette();
  QRect r = rect().adjusted(0, top, -1, -1);
  p.setPen(pal.color(QPalette::Dark));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  p.setPen(pal.color(QPalette::Light));
  p.drawRect(r.adjusted(1, 1, 0, 0));
  if (title_.isEmpty()) return;
  const int x = fm.averageCharWidth() + 2;
  QRect text(x, 0, fm.horizontalAdvance(title_) + 4, fm.height());
  p.fillRect(text, pal.color(QPalette::Window));
  p.setPen(pal.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(text, Qt::AlignCenter, title_);
}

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
    for (int y = 0; y < clip.Height(); ++y)
      std::memcpy(img.scanLine(y), px.data() + static_cast<std::size_t>(y) * clip.Width(),
                  static_cast<std::size_t>(clip.Width()) * 4);
    frames_.push_back(std::move(img));
  }
  interval_ = std::max(1, static_cast<int>(clip.MicroSecPerFrame() / 1000));
  current_ = 0;
  update();
  return true;
}

bool AnimationView::Play(int from, int to, int repeat) {
  int n = FrameCount();
  if (n == 0) return false;
  if (to < 0 || to >= n) to = n - 1;
  if (from < 0 || from > to) return false;
  from_ = from;
  to_ = to;
  repeat_ = repeat;
  current_ = from;
  update();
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
  if (current_ < 0 || current_ >= FrameCount()) return;
  QPainter p(this);
  const QImage& img = frames_[current_];
  p.drawImage((width() - img.width()) / 2, (height() - img.height()) / 2, img);
}

// ---- resources ----

QImage LoadImageResource(const char* type, int id) {
  const BinaryResource* r = FindBinaryResource(type, id);
  if (!r || !r->data || r->size == 0) return {};
  QByteArray bytes(reinterpret_cast<const char*>(r->data), static_cast<qsizetype>(r->size));
  QImage img;
  if (img.loadFromData(bytes)) return img;
  // A bitmap resource without its 14-byte file header: add one.
  if (r->size >= 40) {
    auto u32 = [&](std::size_t at) {
      return static_cast<std::uint32_t>(r->data[at]) | (static_cast<std::uint32_t>(r->data[at + 1]) << 8) |
             (static_cast<std::uint32_t>(r->data[at + 2]) << 16) |
             (static_cast<std::uint32_t>(r->data[at + 3]) << 24);
    };
    std::uint32_t headerSize = u32(0);
    std::uint32_t bits = r->data[14] | (r->data[15] << 8);
    std::uint32_t colors = u32(32);
    if (colors == 0 && bits <= 8) colors = 1u << bits;
    if (bits > 8) colors = 0;
    std::uint32_t offset = 14 + headerSize + colors * 4;
    std::uint32_t total = static_cast<std::uint32_t>(r->size) + 14;
    unsigned char head[14] = {'B', 'M'};
    for (int i = 0; i < 4; ++i) {
      head[2 + i] = static_cast<unsigned char>(total >> (8 * i));
      head[10 + i] = static_cast<unsigned char>(offset >> (8 * i));
    }
    QByteArray withHead(reinterpret_cast<const char*>(head), 14);
    withHead.append(bytes);
    if (img.loadFromData(withHead, "BMP")) return img;
  }
  return {};
}

}  // namespace fw::detail
