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

namespace {

// Windows-1252 from 0x80 to 0x9F; the five bytes it leaves open stay the C1
// controls of the same number. From 0xA0 on it is Latin-1.
constexpr char16_t kCp1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// The length (1 to 4) and code point of the valid UTF-8 sequence that starts
// at b[i]; 0 when none does (a stray, overlong or surrogate form, or a cut
// sequence).
int Utf8At(std::string_view b, std::size_t i, char32_t& cp) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(b[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) {
    cp = lead;
    return 1;
  }
  int len = 0;
  unsigned lo = 0x80, hi = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
    cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    cp = lead & 0x0F;
    if (lead == 0xE0) lo = 0xA0;
    if (lead == 0xED) hi = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    cp = lead & 0x07;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;
  } else {
    return 0;
  }
  if (b.size() - i < static_cast<std::size_t>(len)) return 0;
  for (int k = 1; k < len; ++k) {
    const unsigned next = byte(i + k);
    if (next < (k == 1 ? lo : 0x80u) || next > (k == 1 ? hi : 0xBFu)) return 0;
    cp = (cp << 6) | (next & 0x3F);
  }
  return len;
}

// What a multi-line edit holds as a line break: each of these breaks its
// text into blocks, or (U+2028, Shift+Enter) a line within one.
bool BreaksBlock(char32_t cp) {
  return cp == u'\r' || cp == u'\n' || cp == 0x2028 || cp == 0x2029 || cp == 0xFDD0 || cp == 0xFDD1;
}

// Bytes as text (ToQ); at, when given, gets where each unit of the text
// starts in the bytes, then the end. multiLine: every kind of line break,
// CR LF as one, becomes '\n'.
QString Decode(std::string_view b, bool multiLine, std::vector<std::size_t>* at) {
  QString out;
  out.reserve(static_cast<qsizetype>(b.size()));
  if (at) {
    at->clear();
    at->reserve(b.size() + 1);
  }
  for (std::size_t i = 0; i < b.size();) {
    char32_t cp = 0;
    int len = Utf8At(b, i, cp);
    if (len == 0) {
      const auto byte = static_cast<unsigned char>(b[i]);
      cp = byte < 0xA0 ? kCp1252[byte - 0x80] : byte;
      len = 1;
    }
    if (multiLine && BreaksBlock(cp)) {
      if (cp == u'\r' && i + 1 < b.size() && b[i + 1] == '\n') len = 2;
      cp = u'\n';
    }
    if (cp > 0xFFFF) {
      out += QChar(QChar::highSurrogate(cp));
      out += QChar(QChar::lowSurrogate(cp));
      if (at) at->insert(at->end(), 2, i);
    } else {
      out += QChar(static_cast<char16_t>(cp));
      if (at) at->push_back(i);
    }
    i += static_cast<std::size_t>(len);
  }
  if (at) at->push_back(b.size());
  return out;
}

bool IsLineBreak(QChar c) { return c == u'\r' || c == u'\n'; }

// The longest head of text, in whole characters, whose UTF-8 takes at most
// room bytes.
QString FitUtf8(const QString& text, std::size_t room) {
  std::size_t used = 0;
  qsizetype i = 0;
  while (i < text.size()) {
    const char16_t c = text[i].unicode();
    const bool pair = QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate();
    const std::size_t bytes = pair ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
    if (used + bytes > room) break;
    used += bytes;
    i += pair ? 2 : 1;
  }
  return text.left(i);
}

// The change from before to input (the cursor at pos, just after what came
// in), cut down to what the edit admits (EditAdmits). before holds
// beforeBytes bytes in the edit's field. False when the change is refused
// whole; otherwise input and pos are what the edit now holds.
bool Admit(const EditAdmits& admits, const QString& before, std::size_t beforeBytes, const TextBytes& bytes,
           QString& input, int& pos) {
  if (input == before) return true;
  // The text after the cursor stood there before; what came in starts where
  // the two texts first differ.
  const qsizetype end = std::clamp<qsizetype>(pos, 0, input.size());
  const qsizetype tail = input.size() - end;
  const qsizetype maxFrom = std::min(end, std::max<qsizetype>(0, before.size() - tail));
  qsizetype from = 0;
  while (from < maxFrom && input[from] == before[from]) ++from;
  if (from > 0 && input[from - 1].isHighSurrogate()) --from;  // never half a character
  const QString head = input.left(from), rest = input.mid(end);
  const QString arrived = input.mid(from, end - from);

  QString in = arrived;
  if (admits.oneLine) in.truncate(std::find_if(in.cbegin(), in.cend(), IsLineBreak) - in.cbegin());
  if (admits.noQuote) in.remove(u'"');
  if (admits.digitsOnly &&
      std::any_of(in.cbegin(), in.cend(), [](QChar c) { return c < u'0' || c > u'9'; }))
    return false;
  if (admits.limit > 0) {
    // A change that would pass the limit takes what fits; one that does not
    // make the text longer is taken whole, as a text set past the limit can
    // still be cut down.
    const std::size_t cap = std::max(static_cast<std::size_t>(admits.limit), beforeBytes);
    if (bytes.Of(head + in + rest).size() > cap) {
      const std::size_t base = bytes.Of(head + rest).size();
      in = FitUtf8(in, base < cap ? cap - base : 0);
      while (!in.isEmpty() && bytes.Of(head + in + rest).size() > cap)
        in.chop(in.size() > 1 && in.back().isLowSurrogate() ? 2 : 1);
    }
  }
  if (!arrived.isEmpty() && in.isEmpty()) return false;  // nothing of it goes in
  input = head + in + rest;
  pos = static_cast<int>(from + in.size());
  return true;
}

}  // namespace

QString ToQ(std::string_view bytes) { return Decode(bytes, false, nullptr); }

std::string FromQ(const QString& s) {
  QByteArray b = s.toUtf8();
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// ---- TextBytes ----

QString TextBytes::Set(std::string_view bytes, bool multiLine) {
  bytes_.assign(bytes);
  shown_ = Decode(bytes_, multiLine, &at_);
  return shown_;
}

std::string TextBytes::Of(const QString& text) const {
  if (text == shown_) return bytes_;
  const qsizetype n = shown_.size(), m = text.size();
  qsizetype same = 0;  // units alike at the start
  while (same < n && same < m && shown_[same] == text[same]) ++same;
  if (same > 0 && shown_[same - 1].isHighSurrogate()) --same;
  qsizetype end = 0;  // units alike at the end, after those
  while (end < n - same && end < m - same && shown_[n - 1 - end] == text[m - 1 - end]) ++end;
  if (end > 0 && shown_[n - end].isLowSurrogate()) --end;
  std::string out(bytes_, 0, at_[same]);
  out += FromQ(text.mid(same, m - same - end));
  out.append(bytes_, at_[n - end]);
  return out;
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

// ---- EditText ----

QString EditText::SetBytes(std::string_view bytes) {
  if (admits_.oneLine) bytes = bytes.substr(0, bytes.find_first_of("\r\n"));
  return bytes_.Set(bytes, !admits_.oneLine);
}

void EditText::Accept(const QString& text) {
  last_ = text;
  lastBytes_ = bytes_.Of(text).size();
}

bool EditText::Admit(QString& input, int& pos) const {
  return fw::detail::Admit(admits_, last_, lastBytes_, bytes_, input, pos);
}

// ---- EditRules ----

EditRules::EditRules(QLineEdit* edit, bool digitsOnly, bool noQuote)
    : QValidator(edit), edit_(edit), text_({.oneLine = true, .digitsOnly = digitsOnly, .noQuote = noQuote}) {
  QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& t) { text_.Accept(t); });
  text_.Accept(edit->text());
}

void EditRules::SetBytes(std::string_view bytes) {
  const QString text = text_.SetBytes(bytes);
  setting_ = true;
  edit_->setText(text);
  setting_ = false;
  text_.Accept(edit_->text());
}

std::string EditRules::Bytes() const { return text_.BytesOf(edit_->text()); }

QValidator::State EditRules::validate(QString& input, int& pos) const {
  if (setting_) return Acceptable;
  return text_.Admit(input, pos) ? Acceptable : Invalid;
}

// ---- MultiLineEdit ----

MultiLineEdit::MultiLineEdit(QWidget* parent, bool noQuote)
    : QPlainTextEdit(parent), text_({.oneLine = false, .noQuote = noQuote}) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setTabChangesFocus(true);
  QObject::connect(this, &QPlainTextEdit::textChanged, this, [this] { OnChanged(); });
}

QString MultiLineEdit::Text() const {
  // The raw text: the plain text would turn no-break spaces into blanks.
  QString text = document()->toRawText();
  text.replace(QChar::ParagraphSeparator, u'\n').replace(QChar::LineSeparator, u'\n');
  return text;
}

void MultiLineEdit::SetBytes(std::string_view bytes) { Show(text_.SetBytes(bytes), -1); }

std::string MultiLineEdit::Bytes() const { return text_.BytesOf(Text()); }

void MultiLineEdit::Show(const QString& text, int cursor) {
  setting_ = true;
  setPlainText(text);
  if (cursor >= 0) {
    QTextCursor c = textCursor();
    c.setPosition(std::min(cursor, static_cast<int>(text.size())));
    setTextCursor(c);
  }
  setting_ = false;
  text_.Accept(Text());
}

void MultiLineEdit::OnChanged() {
  if (setting_) return;
  const QString now = Text();
  QString admitted = now;
  int pos = textCursor().position();
  if (!text_.Admit(admitted, pos)) {
    // Refused whole: the text as it was, the cursor where the change began.
    const QString last = text_.Last();
    return Show(last, std::max(0, textCursor().position() - static_cast<int>(now.size() - last.size())));
  }
  if (admitted != now) return Show(admitted, pos);
  text_.Accept(now);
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
