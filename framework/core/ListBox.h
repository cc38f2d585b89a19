// A list box's contents and selection, without any toolkit.
//
// The system's code works on ListBox objects (the Maps page's two lists, the
// archive scanner's output). The Qt layer attaches a widget to a ListBox when
// a dialog binds the control (a "control" exchange); the widget then shows the
// model and reports the operator's clicks back through SetSel. Headless code
// and tests use a ListBox with no widget at all.
//
//   fw::ListBox list(fw::ListBox::kSorted | fw::ListBox::kMultiSel);
//   list.AddString("q3dm17");             // sorted insert, duplicates kept
//   int sel[128]; int n = list.GetSelItems(128, sel);   // ascending
//   list.SelItemRange(false, 0, list.GetCount() - 1);
#pragma once

#include <string>
#include <vector>

namespace fw {

class ListBoxView;

class ListBox {
 public:
  enum : unsigned { kSorted = 1, kMultiSel = 2 };

  explicit ListBox(unsigned flags = 0) : flags_(flags) {}
  ListBox(const ListBox&) = delete;
  ListBox& operator=(const ListBox&) = delete;
  ~ListBox();

  void SetFlags(unsigned flags) { flags_ = flags; }

  // Adds a text: at the end, or, when sorted, after every entry that does not
  // compare greater (case-insensitive, like the platform's sorted lists).
  // Returns the new entry's index.
  int AddString(const std::string& text);
  // Deletes one entry; returns the count left, or -1 for a bad index.
  int DeleteString(int index);
  void ResetContent();

  int GetCount() const { return static_cast<int>(items_.size()); }
  // The entry's text, or "" for a bad index.
  std::string GetText(int index) const;
  // Bounded copy into buf (cut to cap-1, terminated); returns the text's
  // full length, or -1 for a bad index.
  int GetText(int index, char* buf, int cap) const;

  // Selection (multiple selection: each entry on or off).
  bool GetSel(int index) const;
  void SetSel(int index, bool on);
  int GetSelCount() const;
  // Up to maxItems selected indexes, ascending; returns how many.
  int GetSelItems(int maxItems, int* out) const;
  // Selects or clears entries first..last (both included, clipped).
  void SelItemRange(bool on, int first, int last);

  // Used by the toolkit layer only.
  void AttachView(ListBoxView* view);
  ListBoxView* View() const { return view_; }

 private:
  struct Item {
    std::string text;
    bool selected = false;
  };
  unsigned flags_;
  std::vector<Item> items_;
  ListBoxView* view_ = nullptr;
};

// Implemented by the toolkit layer to mirror a ListBox on screen.
class ListBoxView {
 public:
  virtual ~ListBoxView() = default;
  virtual void OnInserted(int index, const std::string& text) = 0;
  virtual void OnDeleted(int index) = 0;
  virtual void OnCleared() = 0;
  virtual void OnSelChanged(int index, bool on) = 0;
  virtual void OnDetached() = 0;
};

}  // namespace fw
