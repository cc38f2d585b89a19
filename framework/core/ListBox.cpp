/*
 * Entries live in a vector of text plus a selected flag, and the attached view is told of each
 * change only after the vector has changed, so it can read the new state. A sorted list inserts
 * with a case-insensitive upper bound, while an unsorted one appends. Any out-of-range index gives
 * -1, an empty string or false, or does nothing.
 */
#include "ListBox.h"

#include <algorithm>
#include <cctype>

#include "Text.h"

namespace fw {
namespace {

// Byte by byte, ignoring case; a proper prefix sorts first, so "dm" comes before "DM17". The cast
// to unsigned char keeps tolower defined for bytes above 127.
int CompareNoCase(const std::string& a, const std::string& b) {
  std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    int ca = std::tolower(static_cast<unsigned char>(a[i]));
    int cb = std::tolower(static_cast<unsigned char>(b[i]));
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

// The view is not owned here: it is only told, and never deleted.
ListBox::~ListBox() {
  if (view_) view_->OnDetached();
}

int ListBox::AddString(const std::string& text) {
  int index = GetCount();
  if (flags_ & kSorted) {
    // upper_bound places the text after every entry that compares equal, so "Q3DM17" added after
    // "q3dm17" lands behind it, and duplicates keep the order they were added in.
    auto it = std::upper_bound(items_.begin(), items_.end(), text,
                               [](const std::string& t, const Item& item) {
                                 return CompareNoCase(t, item.text) < 0;
                               });
    index = static_cast<int>(it - items_.begin());
  }
  items_.insert(items_.begin() + index, Item{text, false});
  if (view_) view_->OnInserted(index, text);
  return index;
}

int ListBox::DeleteString(int index) {
  if (index < 0 || index >= GetCount()) return -1;
  items_.erase(items_.begin() + index);
  if (view_) view_->OnDeleted(index);
  return GetCount();
}

void ListBox::ResetContent() {
  items_.clear();
  // One OnCleared for the whole list, not one OnDeleted per entry.
  if (view_) view_->OnCleared();
}

std::string ListBox::GetText(int index) const {
  if (index < 0 || index >= GetCount()) return {};
  return items_[index].text;
}

int ListBox::GetText(int index, char* buf, int cap) const {
  if (index < 0 || index >= GetCount()) return -1;
  // Only a positive cap touches buf; the full length comes back either way, so a caller can size
  // its buffer.
  if (cap > 0) CopyText(buf, static_cast<std::size_t>(cap), items_[index].text);
  return static_cast<int>(items_[index].text.size());
}

bool ListBox::GetSel(int index) const {
  return index >= 0 && index < GetCount() && items_[index].selected;
}

void ListBox::SetSel(int index, bool on) {
  // A selection that does not change sends no OnSelChanged.
  if (index < 0 || index >= GetCount() || items_[index].selected == on) return;
  items_[index].selected = on;
  if (view_) view_->OnSelChanged(index, on);
}

int ListBox::GetSelCount() const {
  return static_cast<int>(std::count_if(items_.begin(), items_.end(),
                                        [](const Item& i) { return i.selected; }));
}

int ListBox::GetSelItems(int maxItems, int* out) const {
  int n = 0;
  // out must hold maxItems ints; the scan runs by index, so the result is ascending.
  for (int i = 0; i < GetCount() && n < maxItems; ++i)
    if (items_[i].selected) out[n++] = i;
  return n;
}

void ListBox::SelItemRange(bool on, int first, int last) {
  // Clipped to the list, e.g. (true, -5, 100) on three entries selects 0..2; first > last selects
  // nothing.
  first = std::max(first, 0);
  last = std::min(last, GetCount() - 1);
  for (int i = first; i <= last; ++i) SetSel(i, on);
}

void ListBox::AttachView(ListBoxView* view) { view_ = view; }

}  // namespace fw
