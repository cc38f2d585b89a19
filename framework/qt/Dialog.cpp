/*
 * Builds real Qt widgets for a dialog from its template and sends their signals back into the
 * Dialog's virtual handlers. Impl::Build turns each control template into a widget placed in
 * dialog units and records it in entries (template order, with a radio group number) and, when it
 * has an id, in refs, where Control and Ref find it later. DoModal and Create call Build and then
 * RunInitDialog; BuildAsChild only builds. EndDialog records result and sets ended, which the
 * modal run polls. Buttons, menu items and the frame all deliver commands through SendCommand,
 * which tries OnCmdMsg first and then the App.
 */
#include "framework/qt/Dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "framework/qt/AnimationView.h"
#include "framework/qt/App.h"
#include "framework/qt/DataExchange.h"
#include "framework/qt/DialogImpl.h"
#include "framework/qt/Edits.h"
#include "framework/qt/ImageResource.h"
#include "framework/qt/StoredText.h"
#include "framework/qt/ModalLoop.h"

namespace fw {

using detail::ToQ;

namespace detail {

// Faces the templates name that Linux machines lack, and the free faces that
// stand in for them when installed.
void InstallFontSubstitutes() {
  // UnitsOf calls this on every build; the static flag makes the substitutions happen once per
  // process.
  static bool done = false;
  if (done) return;
  done = true;
  struct Sub {
    const char* face;
    const char* standIn;
  };
  for (Sub s : {Sub{"Comic Sans MS", "Comic Neue"}, Sub{"MS Sans Serif", "DejaVu Sans"}}) {
    if (!QFontDatabase::hasFamily(QString::fromUtf8(s.face)) && QFontDatabase::hasFamily(QString::fromUtf8(s.standIn)))
      QFont::insertSubstitution(QString::fromUtf8(s.face), QString::fromUtf8(s.standIn));
  }
}

DialogUnits UnitsOf(const DialogTemplate& t) {
  InstallFontSubstitutes();
  DialogUnits u;
  // A null face becomes an empty family name, and a point size of zero or less falls back to 8.
  u.font = QFont(QString::fromUtf8(t.font ? t.font : ""), t.pointSize > 0 ? t.pointSize : 8);
  QFontMetrics fm(u.font);
  int w = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Half the advance of the 52 letters per 26, rounded: w = 364 gives 364/26 = 14, then (14+1)/2 =
  // 7, so each letter averages 7 px. Clamped to 1 so X() never scales by zero.
  u.baseX = std::max(1, (w / 26 + 1) / 2);
  u.baseY = std::max(1, fm.height());
  return u;
}

// Pixel size of the client area alone, without frame or menu bar.
QSize ClientSize(const DialogTemplate& t) {
  DialogUnits u = UnitsOf(t);
  return QSize(u.X(t.w), u.Y(t.h));
}

namespace {

// A window text: '&' marks a mnemonic, "&&" stands for '&' itself.
QString Mnemonic(const char* text) { return QString::fromUtf8(text ? text : ""); }

// Strips mnemonic markers. "&File" gives "File" and "A&&B" gives "A&B". A lone '&' at the end is
// dropped. With noPrefix the text is kept as written.
QString PlainStatic(const char* text, bool noPrefix) {
  QString s = QString::fromUtf8(text ? text : "");
  if (noPrefix) return s;
  QString out;
  for (qsizetype i = 0; i < s.size(); ++i) {
    if (s[i] == u'&') {
      if (i + 1 < s.size() && s[i + 1] == u'&') out += u'&';
      ++i;
      if (i < s.size() && s[i] != u'&') out += s[i];
      continue;
    }
    out += s[i];
  }
  return out;
}

}  // namespace
}  // namespace detail

// ---- building the window ----

Dialog::Impl::~Impl() { Destroy(); }

// Returns false when no template has this id. Any old widgets are torn down by Destroy before
// rebuilding, so a second build replaces the first.
bool Dialog::Impl::Build(QWidget* parentWidget, bool asChild) {
  tmpl = FindDialogTemplate(self.templateId_);
  if (!tmpl) return false;
  Destroy();
  detail::DialogUnits u = detail::UnitsOf(*tmpl);
  // A child page is a plain widget in the parent: no caption, menu bar or system menu, and the
  // page is its own client.
  if (asChild) {
    window = new QWidget(parentWidget);
    client = window;
  } else {
    frame = new detail::DialogWindow(this, parentWidget);
    window = frame;
    // CustomizeWindowHint clears Qt's default buttons, so only the template's style bits add
    // close, minimize and maximize.
    Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (tmpl->style & dst::SysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (tmpl->style & dst::MinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (tmpl->style & dst::MaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
    frame->setWindowFlags(flags);
    frame->setWindowTitle(QString::fromUtf8(tmpl->caption ? tmpl->caption : ""));
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The frame takes exactly the size of menu bar plus fixed-size client and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    if (tmpl->menuId) {
      if (const MenuTemplate* m = FindMenuTemplate(tmpl->menuId)) {
        auto* menuBar = new QMenuBar(frame);
        // One top-level menu per popup name, made when the name first appears, so menus keep
        // first-appearance order. Items without a popup share a menu with an empty title.
        std::map<std::string, QMenu*> popups;
        for (const MenuItem& item : m->items) {
          std::string popup = item.popup ? item.popup : "";
          QMenu*& menu = popups[popup];
          if (!menu) menu = menuBar->addMenu(QString::fromUtf8(popup.c_str()));
          QAction* a = menu->addAction(QString::fromUtf8(item.text ? item.text : ""));
          int command = item.command;
          a->setProperty("fwCommand", command);
          // Menu commands take the same SendCommand path as button clicks.
          QObject::connect(a, &QAction::triggered, a, [this, command] { self.SendCommand(kCommand, command); });
        }
        layout->setMenuBar(menuBar);
      }
    }
    client = new QWidget(frame);
    layout->addWidget(client);
    if (tmpl->style & dst::SysMenu) sysMenu = std::make_unique<SystemMenu>();
  }
  window->setFont(u.font);
  client->setFixedSize(u.X(tmpl->w), u.Y(tmpl->h));

  // Group numbers count Group-styled controls after the first, so the first control is always in
  // group 0. For example, styles [Group, -, Group, -] give groups 0, 0, 1, 1. Every kind of
  // control gets a number, not only radios.
  int group = 0;
  for (std::size_t i = 0; i < tmpl->controls.size(); ++i) {
    const ControlTemplate& c = tmpl->controls[i];
    if (i > 0 && (c.style & st::Group)) ++group;
    QWidget* w = nullptr;
    switch (c.kind) {
      case Ctl::PushButton: {
        auto* b = new QPushButton(detail::Mnemonic(c.text), client);
        // Focus alone never makes a button the default. Only DefaultButton does, and that is what
        // the frame's Enter handling looks for.
        b->setAutoDefault(false);
        b->setDefault((c.style & st::DefaultButton) != 0);
        w = b;
        break;
      }
      case Ctl::CheckBox:
        w = new QCheckBox(detail::Mnemonic(c.text), client);
        break;
      case Ctl::Radio: {
        auto* r = new detail::RadioButton(detail::Mnemonic(c.text), client);
        // Qt's own exclusivity would span every radio button on the client. OnRadioClicked clears
        // only the same group instead.
        r->setAutoExclusive(false);
        // The position this control will take in entries once pushed at the end of the loop, so
        // the lambda can find its entry.
        const int index = static_cast<int>(entries.size());
        r->onArrow = [this, index](int dir) { MoveInRadioGroup(index, dir); };
        // Any change of checked state moves the group's tab stop to the checked button.
        QObject::connect(r, &QAbstractButton::toggled, r, [this, group](bool) { PlaceRadioTabStop(group); });
        w = r;
        break;
      }
      case Ctl::GroupBox:
        w = new detail::GroupFrame(detail::PlainStatic(c.text, false), client);
        break;
      case Ctl::Static: {
        // NoPrefix keeps '&' in the label literally.
        auto* l = new QLabel(detail::PlainStatic(c.text, (c.style & st::NoPrefix) != 0), client);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setAlignment(((c.style & st::Center) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
        if (c.style & st::Sunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setIndent(0);  // text right at the frame: a sunken label one line high keeps it whole
        w = l;
        break;
      }
      case Ctl::Edit: {
        const detail::EditRules rules{.digitsOnly = (c.style & st::Number) != 0,
                                      .noQuote = (c.style & st::NoQuote) != 0};
        if (c.style & st::MultiLine) {
          auto* e = new detail::MultiLineEdit(client, rules);
          e->setReadOnly((c.style & st::ReadOnly) != 0);
          if (!(c.style & st::Border)) e->setFrameStyle(QFrame::NoFrame);
          w = e;
        } else {
          auto* e = new detail::LineEdit(client, rules);
          if (c.style & st::Password) e->setEchoMode(QLineEdit::Password);
          e->setReadOnly((c.style & st::ReadOnly) != 0);
          if (c.style & st::ReadOnly) {
            // A read-only edit is drawn on the dialog's face, not on white.
            QPalette pal = e->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Window));
            e->setPalette(pal);
          }
          e->setFrame((c.style & st::Border) != 0);
          if (c.style & st::Center) e->setAlignment(Qt::AlignHCenter);
          w = e;
        }
        break;
      }
      case Ctl::ListBox: {
        auto* l = new QListWidget(client);
        l->setSelectionMode((c.style & st::MultiSel) ? QAbstractItemView::MultiSelection
                                                      : QAbstractItemView::SingleSelection);
        w = l;
        break;
      }
      case Ctl::Progress: {
        auto* p = new QProgressBar(client);
        // Progress and sliders both run from 0 to 100.
        p->setRange(0, 100);
        p->setValue(0);
        p->setTextVisible(false);
        w = p;
        break;
      }
      case Ctl::Slider: {
        auto* s = new QSlider(Qt::Horizontal, client);
        s->setRange(0, 100);
        s->setTickInterval(1);
        s->setPageStep(1);
        if (c.style & st::TicksBoth) s->setTickPosition(QSlider::TicksBothSides);
        else s->setTickPosition(QSlider::TicksBelow);
        w = s;
        break;
      }
      case Ctl::Picture: {
        auto* l = new QLabel(client);
        // A failed load leaves an empty label at the template's size.
        QImage img = detail::LoadImageResource("BITMAP", c.resourceId);
        if (!img.isNull()) l->setPixmap(QPixmap::fromImage(img));
        w = l;
        break;
      }
      case Ctl::Animation:
        w = new detail::AnimationView(client);
        break;
    }
    // Dialog units to pixels. With baseX 7 and baseY 16, x = 10 gives 10*7/4 = 17 and y = 20 gives
    // 20*16/8 = 40.
    int x = u.X(c.x), y = u.Y(c.y), cw = u.X(c.w), ch = u.Y(c.h);
    // RealSize shows the image at its own pixel size instead of the template box.
    if (c.kind == Ctl::Picture && (c.style & st::RealSize)) {
      auto* l = static_cast<QLabel*>(w);
      if (!l->pixmap().isNull()) {
        cw = l->pixmap().width();
        ch = l->pixmap().height();
      }
    }
    // A sunken label less than two lines high, with no newline, is one centred-vertical line
    // widened to fit its text plus both frame edges and 2 px. A centred one grows to both sides:
    // cw 100 and need 120 move x left by 10 and make cw 120.
    if (c.kind == Ctl::Static && (c.style & st::Sunken)) {
      auto* l = static_cast<QLabel*>(w);
      QFontMetrics fm(u.font);
      if (ch < 2 * fm.height() && !l->text().contains(u'\n')) {
        l->setWordWrap(false);
        l->setAlignment(((c.style & st::Center) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
        int need = fm.horizontalAdvance(l->text()) + 2 * l->frameWidth() + 2;
        if (need > cw) {
          if (c.style & st::Center) x -= (need - cw) / 2;
          cw = need;
        }
      }
    } else if (c.kind == Ctl::Static) {
      // A one-line label whose text the stand-in font makes wider than its
      // box grows instead of being cut (left-aligned to the right, centred
      // to both sides); taller labels wrap their words.
      auto* l = static_cast<QLabel*>(w);
      QFontMetrics fm(u.font);
      if (ch < 2 * fm.height() && !l->text().contains(u'\n')) {
        l->setWordWrap(false);
        int need = fm.horizontalAdvance(l->text()) + 2;
        if (need > cw) {
          if (c.style & st::Center) x -= (need - cw) / 2;
          cw = need;
        }
      }
    } else if (c.kind == Ctl::CheckBox || c.kind == Ctl::Radio) {
      // Check boxes and radio buttons only ever grow to their size hint, so their text is not cut
      // off.
      cw = std::max(cw, w->sizeHint().width());
    }
    w->setGeometry(x, y, cw, ch);
    // Controls with id -1 get no object name and stay out of refs.
    if (c.id != -1) w->setObjectName(QString::number(c.id));
    if (c.style & st::Disabled) w->setEnabled(false);
    // Frames, labels and pictures never take the focus. Other controls take it by tab only with
    // TabStop; otherwise only a click gives them focus.
    if (c.kind != Ctl::GroupBox && c.kind != Ctl::Static && c.kind != Ctl::Picture) {
      w->setFocusPolicy((c.style & st::TabStop) ? Qt::StrongFocus : Qt::ClickFocus);
    } else {
      w->setFocusPolicy(Qt::NoFocus);
    }
    const int id = c.id;
    const int index = static_cast<int>(entries.size());
    if (c.kind == Ctl::PushButton || c.kind == Ctl::CheckBox) {
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                       [this, id] { self.SendCommand(kCommand, id); });
    } else if (c.kind == Ctl::Radio) {
      // Radio clicks go through OnRadioClicked so the group is cleared before the command is sent.
      QObject::connect(static_cast<QAbstractButton*>(w), &QAbstractButton::clicked, w,
                       [this, index] { OnRadioClicked(index); });
    } else if (c.kind == Ctl::Slider) {
      auto* s = static_cast<QSlider*>(w);
      QObject::connect(s, &QSlider::actionTriggered, s, [this, s, id](int) {
        // The position moves after this signal; report it once it has.
        QMetaObject::invokeMethod(
            s, [this, s, id] { self.OnHScroll(s->isSliderDown() ? kSbThumbTrack : kSbThumbPosition, s->value(), id);
                               self.OnCmdMsg(kHScroll, id); },
            Qt::QueuedConnection);
      });
      QObject::connect(s, &QSlider::sliderReleased, s, [this, s, id] {
        // Releasing the thumb ends the scroll with the final value.
        self.OnHScroll(kSbEndScroll, s->value(), id);
        self.OnCmdMsg(kHScroll, id);
      });
    }
    auto ref = std::make_shared<WidgetRef>();
    ref->widget = w;
    // Only the first control with a given id is reachable by id; later duplicates stay in entries
    // only.
    if (id != -1 && !refs.count(id)) refs[id] = ref;
    // entries points into the template's control list, so it is valid while the template lives.
    entries.push_back({&c, w, group});
  }
  // Frames go under the controls they frame, whatever the template order.
  for (auto& e : entries)
    if (e.tmpl->kind == Ctl::GroupBox) e.widget->lower();
  // Reached only after every control is built, so entries matches the template's control order one
  // to one.
  return true;
}

// Order matters here. Mirrors go first, and each shared WidgetRef's widget becomes nullptr so
// anyone holding one sees no widget rather than a deleted one. The frame is detached so events
// raised during deletion do not call back into this Impl. The QPointer may already be null if Qt
// deleted the window, and deleting null does nothing.
void Dialog::Impl::Destroy() {
  mirrors.clear();
  for (auto& [id, ref] : refs) ref->widget = nullptr;
  refs.clear();
  entries.clear();
  sysMenu.reset();
  if (frame) frame->Detach();
  delete window.data();
  window = nullptr;
  frame = nullptr;
  client = nullptr;
}

// nullptr for an unknown id or when no window is built.
QWidget* Dialog::Impl::Control(int id) const {
  auto it = refs.find(id);
  return it == refs.end() ? nullptr : it->second->widget;
}

std::shared_ptr<WidgetRef> Dialog::Impl::Ref(int id) const {
  auto it = refs.find(id);
  return it == refs.end() ? nullptr : it->second;
}

// Starts at the first entry with firstId and runs to the next Group-styled control. Non-radio
// controls in between are skipped without ending the group. The result is empty when the id is not
// found.
std::vector<QWidget*> Dialog::Impl::RadioGroup(int firstId) const {
  std::vector<QWidget*> out;
  std::size_t i = 0;
  while (i < entries.size() && entries[i].tmpl->id != firstId) ++i;
  if (i == entries.size()) return out;
  for (std::size_t j = i; j < entries.size(); ++j) {
    if (j > i && (entries[j].tmpl->style & st::Group)) break;
    if (entries[j].tmpl->kind == Ctl::Radio) out.push_back(entries[j].widget);
  }
  return out;
}

// A click on an already checked button keeps it checked, since RadioButton only ever sets. The
// command is still sent.
void Dialog::Impl::OnRadioClicked(int index) {
  const Entry& me = entries[index];
  for (const Entry& e : entries) {
    if (e.widget != me.widget && e.group == me.group && e.tmpl->kind == Ctl::Radio)
      static_cast<QAbstractButton*>(e.widget)->setChecked(false);
  }
  static_cast<QAbstractButton*>(me.widget)->setChecked(true);
  self.SendCommand(kCommand, me.tmpl->id);
}

// Walks entries cyclically, skipping other groups, non-radios and disabled buttons. The double
// modulo keeps the index non-negative: index 0, dir -1, n 5 gives ((0-1)%5+5)%5 = 4. click()
// raises clicked, so OnRadioClicked checks the button and sends its command. Nothing happens when
// no other candidate exists.
void Dialog::Impl::MoveInRadioGroup(int index, int dir) {
  const int n = static_cast<int>(entries.size());
  const int group = entries[index].group;
  for (int step = 1; step < n; ++step) {
    const Entry& e = entries[((index + dir * step) % n + n) % n];
    if (e.group != group || e.tmpl->kind != Ctl::Radio || !e.widget->isEnabled()) continue;
    e.widget->setFocus(Qt::TabFocusReason);
    static_cast<QAbstractButton*>(e.widget)->click();
    return;
  }
}

// The first pass finds whether the template gave any button a tab stop, and the first checked
// button.
void Dialog::Impl::PlaceRadioTabStop(int group) {
  bool hasStop = false;
  QWidget* checked = nullptr;
  for (const Entry& e : entries) {
    if (e.group != group || e.tmpl->kind != Ctl::Radio) continue;
    if (e.tmpl->style & st::TabStop) hasStop = true;
    if (!checked && static_cast<QAbstractButton*>(e.widget)->isChecked()) checked = e.widget;
  }
  if (!hasStop) return;
  for (const Entry& e : entries) {
    if (e.group != group || e.tmpl->kind != Ctl::Radio) continue;
    const bool stop = checked ? e.widget == checked : (e.tmpl->style & st::TabStop) != 0;
    e.widget->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
  }
}

// Close is always the first item. Items with id 0 become separators, and the chosen item's id
// reaches OnSysCommand. exec blocks until the menu closes.
void Dialog::Impl::OnSystemMenu(const QPoint& globalPos) {
  if (!sysMenu || !window) return;
  QMenu menu(window);
  menu.addAction(QStringLiteral("&Close\tAlt+F4"))->setData(kScClose);
  for (const SystemMenu::Item& item : sysMenu->Items()) {
    if (item.id == 0) menu.addSeparator();
    else menu.addAction(ToQ(item.text))->setData(item.id);
  }
  if (QAction* chosen = menu.exec(globalPos)) self.OnSysCommand(chosen->data().toUInt(), 0);
}

// ---- Dialog ----

Dialog::Dialog(int templateId, Dialog* parent)
    : templateId_(templateId), parent_(parent), impl_(std::make_unique<Impl>(*this)) {}

// Runs Destroy while the Dialog is still whole; Impl's destructor calls it again on an empty
// state.
Dialog::~Dialog() { impl_->Destroy(); }

const DialogTemplate* Dialog::Template() const { return FindDialogTemplate(templateId_); }

namespace {

// Lets the modal loop reach the window, controls and template id without depending on Dialog
// itself.
class DialogHost : public ModalHost {
 public:
  explicit DialogHost(Dialog& d) : d_(d) {}
  QWidget* Window() override { return d_.Window(); }
  QWidget* Control(int id) override { return d_.ControlWidget(id); }
  Dialog* AsDialog() override { return &d_; }
  int TemplateId() override { return d_.TemplateId(); }

 private:
  Dialog& d_;
};

}  // namespace

// The result defaults to kIdCancel, so a run that ends without EndDialog reports cancel. The
// window is destroyed before returning, and -1 means no template.
int Dialog::DoModal() {
  QWidget* parentWidget = parent_ ? parent_->Window() : nullptr;
  if (!impl_->Build(parentWidget, false)) return -1;
  impl_->modal = true;
  impl_->ended = false;
  impl_->result = kIdCancel;
  RunInitDialog();
  // OnInitDialog may already have destroyed the window, which clears frame; then there is no modal
  // run.
  if (impl_->frame) {
    DialogHost host(*this);
    RunModal({*impl_->frame, host, [this] { return impl_->ended; }, [this] { EndDialog(kIdCancel); },
              "dialog " + std::to_string(templateId_)});
  }
  int result = impl_->result;
  impl_->modal = false;
  impl_->Destroy();
  return result;
}

bool Dialog::Create(int templateId, Dialog* parent) {
  // Zero and null keep what the constructor or an earlier call set.
  if (templateId) templateId_ = templateId;
  if (parent) parent_ = parent;
  QWidget* parentWidget = parent_ ? parent_->Window() : nullptr;
  if (!impl_->Build(parentWidget, false)) return false;
  impl_->modal = false;
  impl_->ended = false;
  RunInitDialog();
  if (impl_->window && (impl_->tmpl->style & dst::Visible)) {
    impl_->window->show();
    // repaint draws the window at once rather than on the next event pass.
    impl_->window->repaint();
  }
  return true;
}

// RunInitDialog is left to the caller, such as a sheet showing the page.
bool Dialog::BuildAsChild(QWidget* parentWidget) {
  if (!impl_->Build(parentWidget, true)) return false;
  impl_->modal = false;
  impl_->ended = false;
  return true;
}

// A false return from OnInitDialog means the handler placed the focus itself.
void Dialog::RunInitDialog() {
  if (OnInitDialog()) {
    // The first control that takes the focus gets it.
    for (auto& e : impl_->entries) {
      // The first enabled control in template order that is a tab stop; an edit's text is selected
      // as well.
      if (e.widget->isEnabled() && e.widget->focusPolicy() == Qt::StrongFocus) {
        e.widget->setFocus();
        if (auto* le = qobject_cast<QLineEdit*>(e.widget)) le->selectAll();
        break;
      }
    }
  }
}

void Dialog::DestroyWindow() { impl_->Destroy(); }

// A modal frame closes through done(result), and a modeless one is only hidden and can be shown
// again. A child page just records the result.
void Dialog::EndDialog(int result) {
  impl_->result = result;
  impl_->ended = true;
  if (impl_->frame) {
    if (impl_->modal) impl_->frame->done(result);
    else impl_->frame->hide();
  }
}

bool Dialog::UpdateData(bool save) {
  // Without a window there are no controls to exchange with.
  if (!impl_->window) return false;
  DataExchange dx(*this, save);
  DoDataExchange(dx);
  return !dx.Failed();
}

QWidget* Dialog::Window() const { return impl_->window.data(); }

QWidget* Dialog::ControlWidget(int id) const { return impl_->Control(id); }

void Dialog::GotoDlgCtrl(int id) {
  QWidget* w = impl_->Control(id);
  if (!w) return;
  w->setFocus(Qt::OtherFocusReason);
  if (auto* le = qobject_cast<QLineEdit*>(w)) le->selectAll();
  if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) pe->selectAll();
}

// nullptr for a template without SysMenu style and while no window exists.
SystemMenu* Dialog::GetSystemMenu() { return impl_->window ? impl_->sysMenu.get() : nullptr; }

void Dialog::SetIcon(int iconResourceId) {
  if (!impl_->window) return;
  QImage img = detail::LoadImageResource("ICON", iconResourceId);
  // A failed load leaves the current icon.
  if (!img.isNull()) impl_->window->setWindowIcon(QIcon(QPixmap::fromImage(img)));
}

// OnCmdMsg comes first, so an override can take any command before the defaults. Unhandled
// commands in the application range go on to the App object if one exists.
void Dialog::SendCommand(Notify code, int id) {
  if (OnCmdMsg(code, id)) return;
  if (code == kCommand && id >= kFirstAppCommand && id <= kLastAppCommand) {
    if (App* app = App::Instance()) app->OnCmdMsg(code, id);
  }
}

bool Dialog::OnCmdMsg(Notify code, int id) {
  if (code != kCommand) return false;
  // Only kCommand notifications are handled here, and only the ok and cancel ids.
  if (id == kIdOk) {
    OnOK();
    return true;
  }
  if (id == kIdCancel) {
    OnCancel();
    return true;
  }
  return false;
}

bool Dialog::OnInitDialog() {
  UpdateData(false);
  return true;
}

void Dialog::DoDataExchange(DataExchange&) {}

void Dialog::OnOK() {
  // When validation fails, the dialog stays open.
  if (!UpdateData(true)) return;
  EndDialog(kIdOk);
}

void Dialog::OnCancel() { EndDialog(kIdCancel); }

void Dialog::OnSysCommand(unsigned id, long) {
  // The low four bits of id are ignored in the comparison.
  if ((id & 0xFFF0) == kScClose) SendCommand(kCommand, kIdCancel);
}

void Dialog::OnHScroll(int, int, int) {}

}  // namespace fw
