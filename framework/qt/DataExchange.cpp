/*
 * Implements the data exchange. Each Ddx call first goes through PrepareCtrl, which records the
 * control id and looks up its shared widget reference. It then reads the widget into the member
 * when saving, or writes the member into the widget when filling. Ddv calls check the value just
 * exchanged; on failure, Fail shows the prompt and moves the focus to the recorded control. The
 * first failure sets a flag that turns every later call of the same exchange into nothing, so only
 * one prompt appears.
 */
#include "framework/qt/DataExchange.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListWidget>
#include <climits>
#include <cstdio>

#include "framework/core/ListBox.h"
#include "framework/core/MessageBox.h"
#include "framework/core/Template.h"
#include "framework/qt/Controls.h"
#include "framework/qt/Dialog.h"
#include "framework/qt/DialogImpl.h"

namespace fw {

namespace {

// Fallback text used when the string table has nothing for the prompt id; FormatPrompt fills in %1
// and %2.
const char* BuiltInPrompt(int id) {
  switch (id) {
    case kIdpParseInt: return "Please enter an integer.";
    case kIdpParseIntRange: return "Please enter an integer between %1 and %2.";
    case kIdpParseStringSize: return "Please enter no more than %1 characters.";
    default: return "";
  }
}

void ReplaceAll(std::string& s, std::string_view what, std::string_view with) {
  std::size_t at = 0;
  while ((at = s.find(what, at)) != std::string::npos) {
    s.replace(at, what.size(), with);
    // Searching resumes after the inserted text, so a replacement that itself contains the pattern
    // is not expanded again.
    at += with.size();
  }
}

}  // namespace

std::shared_ptr<WidgetRef> DataExchange::PrepareCtrl(int id) {
  lastId_ = id;
  return dialog_.impl().Ref(id);
}

void DataExchange::Fail(const std::string& prompt) {
  failed_ = true;
  ShowMessage(prompt);
  dialog_.GotoDlgCtrl(lastId_);
}

bool ReadInteger(std::string_view text, int& value) {
  // Only the first 31 bytes are read, and only blanks and tabs count as padding: "  -7\t" reads as
  // -7, while "-" and "7x" fail.
  if (text.size() > 31) text = text.substr(0, 31);
  std::size_t i = 0, n = text.size();
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  const char first = i < n ? text[i] : '\0';
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::size_t digitsAt = i;
  long long acc = 0;
  while (i < n && text[i] >= '0' && text[i] <= '9') {
    // Accumulation stops once the value passes 2^32, so the long long cannot overflow and the
    // clamp below still sees an out-of-range value: "99999999999" keeps 9999999999 and becomes
    // INT_MAX.
    if (acc <= 0x100000000LL) acc = acc * 10 + (text[i] - '0');
    ++i;
  }
  if (i == digitsAt) return false;  // no number at all
  while (i < n && (text[i] == ' ' || text[i] == '\t')) ++i;
  if (i != n) return false;
  long long v = negative ? -acc : acc;
  // A zero result counts only when the first non-blank character is '0', so "", "+0" and "-0" are
  // refused.
  if (v == 0 && first != '0') return false;
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  return true;
}

std::string FormatPrompt(int stringId, std::string_view arg1, std::string_view arg2) {
  const char* res = LoadResString(stringId);
  std::string s = (res && *res) ? res : BuiltInPrompt(stringId);
  ReplaceAll(s, "%1", arg1);
  ReplaceAll(s, "%2", arg2);
  return s;
}

void DdxText(DataExchange& dx, int id, std::string& value) {
  if (dx.Failed()) return;
  Wnd w(dx.PrepareCtrl(id));
  if (dx.Saving()) value = w.GetWindowText();
  else w.SetWindowText(value);
}

namespace {

// Both integer forms: the text read by the parse rules of ReadInteger (and so
// kept within 32 bits), shown with the format given.
template <typename Int>
void DdxInteger(DataExchange& dx, int id, Int& value, const char* format) {
  if (dx.Failed()) return;
  Wnd w(dx.PrepareCtrl(id));
  if (dx.Saving()) {
    int v = 0;
    // On a parse failure the member keeps its old value and the exchange stops with the integer
    // prompt.
    if (!ReadInteger(w.GetWindowText(), v)) return dx.Fail(FormatPrompt(kIdpParseInt));
    value = v;
  } else {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, value);
    w.SetWindowText(buf);
  }
}

}  // namespace

void DdxText(DataExchange& dx, int id, int& value) { DdxInteger(dx, id, value, "%d"); }

void DdxText(DataExchange& dx, int id, long& value) { DdxInteger(dx, id, value, "%ld"); }

void DdxCheck(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  ButtonCtrl b(dx.PrepareCtrl(id));
  if (dx.Saving()) {
    value = b.GetCheck();
  } else {
    // A value of 2 is passed on and shows as ticked, but it reads back as 1.
    if (value < 0 || value > 2) value = 0;
    b.SetCheck(value);
  }
}

void DdxRadio(DataExchange& dx, int id, int& value) {
  if (dx.Failed()) return;
  // The id is recorded so that a later validation or failure focuses this control; the returned
  // reference is not used.
  dx.PrepareCtrl(id);
  std::vector<QWidget*> group = dx.GetDialog().impl().RadioGroup(id);
  if (dx.Saving()) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i) {
      // The value is the index of the first checked button in the group's order, or -1 if none is
      // checked.
      if (static_cast<QAbstractButton*>(group[i])->isChecked()) {
        value = static_cast<int>(i);
        break;
      }
    }
  } else {
    // Each button is set to whether its index equals value, so -1 or an index outside the group
    // asks for none.
    for (std::size_t i = 0; i < group.size(); ++i)
      static_cast<QAbstractButton*>(group[i])->setChecked(static_cast<int>(i) == value);
  }
}

void DdxControl(DataExchange& dx, int id, Wnd& control) {
  if (dx.Failed()) return;
  auto ref = dx.PrepareCtrl(id);
  // Rebinding only when the widget differs keeps repeated exchanges from replacing the handle's
  // reference; when the dialog has no such control, the old binding stays.
  if (ref && control.Widget() != ref->widget) control.Attach(ref);
}

void DdxControl(DataExchange& dx, int id, ListBox& list) {
  if (dx.Failed()) return;
  auto ref = dx.PrepareCtrl(id);
  auto* widget = ref ? qobject_cast<QListWidget*>(ref->widget) : nullptr;
  if (!widget) return;
  Dialog::Impl& impl = dx.GetDialog().impl();
  // Each list model gets one mirror; a repeated exchange finds the existing one and returns.
  for (auto& m : impl.mirrors)
    if (list.View() == m.get()) return;  // already bound
  unsigned flags = 0;
  // The sort and multiple-selection flags come from the template style of the entry that owns this
  // widget.
  for (auto& e : impl.entries) {
    if (e.widget == widget) {
      if (e.tmpl->style & st::Sort) flags |= ListBox::kSorted;
      if (e.tmpl->style & st::MultiSel) flags |= ListBox::kMultiSel;
    }
  }
  list.SetFlags(flags);
  impl.mirrors.push_back(std::make_unique<detail::ListBoxMirror>(widget, &list));
}

void DdvMaxChars(DataExchange& dx, const std::string& value, int maxChars) {
  if (dx.Failed()) return;
  if (dx.Saving()) {
    // value.size() counts bytes, and the cast keeps the comparison in signed arithmetic.
    if (static_cast<long long>(value.size()) > maxChars)
      dx.Fail(FormatPrompt(kIdpParseStringSize, std::to_string(maxChars)));
  } else {
    // When filling, the limit is applied to the control of the preceding Ddx call.
    EditCtrl(dx.GetDialog().impl().Ref(dx.LastControlId())).SetLimitText(maxChars);
  }
}

void DdvMinMaxInt(DataExchange& dx, int value, int min, int max) {
  if (dx.Failed() || !dx.Saving()) return;
  // Checked only when saving: with min 0, max 999 and value 1000, the built-in prompt reads
  // "Please enter an integer between 0 and 999."
  if (value < min || value > max)
    dx.Fail(FormatPrompt(kIdpParseIntRange, std::to_string(min), std::to_string(max)));
}

void DdvMinMaxLong(DataExchange& dx, long value, long min, long max) {
  if (dx.Failed() || !dx.Saving()) return;
  if (value < min || value > max)
    dx.Fail(FormatPrompt(kIdpParseIntRange, std::to_string(min), std::to_string(max)));
}

}  // namespace fw
