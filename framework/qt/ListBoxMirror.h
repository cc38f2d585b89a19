// Private to the layer: a list box's Qt widget kept in step with its
// fw::ListBox model, both ways.
#pragma once

#include <QListWidget>
#include <string>

#include "framework/core/ListBox.h"

namespace fw::detail {

// Shows a fw::ListBox model in a QListWidget and reports clicks back.
class ListBoxMirror : public ListBoxView {
 public:
  ListBoxMirror(QListWidget* widget, ListBox* model);
  ~ListBoxMirror() override;
  void OnInserted(int index, const std::string& text) override;
  void OnDeleted(int index) override;
  void OnCleared() override;
  void OnSelChanged(int index, bool on) override;
  void OnDetached() override { model_ = nullptr; }

 private:
  void FromWidget();
  QListWidget* widget_;
  ListBox* model_;
  bool syncing_ = false;
};

}  // namespace fw::detail
