/*
 * Keeps a QListWidget and a ListBox model in step both ways. The constructor copies the model's
 * items and selection into the widget, then attaches itself as the model's view, so the model's
 * changes arrive through the On callbacks. The widget's selection changes go back through
 * FromWidget. syncing_ is raised around every change made from one side, so the widget signal that
 * change fires is not echoed back.
 */
#include "framework/qt/ListBoxMirror.h"

#include <algorithm>

#include "framework/qt/StoredText.h"

namespace fw::detail {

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
  // Detaches only while the model still names this mirror as its view; after OnDetached, model_ is
  // null and the model is left alone.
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
  // Only indexes both sides hold are compared, and only differing ones are set.
  int n = std::min(model_->GetCount(), widget_->count());
  for (int i = 0; i < n; ++i) {
    bool on = widget_->item(i)->isSelected();
    if (model_->GetSel(i) != on) model_->SetSel(i, on);
  }
  syncing_ = false;
}

}  // namespace fw::detail
