// The peers of list boxes and combo boxes.
#include <algorithm>

#include <QComboBox>
#include <QItemSelection>
#include <QLineEdit>
#include <QListWidget>

#include "platform/toolkit/ComboBox.h"
#include "platform/toolkit/ListBox.h"
#include "platform/toolkit/qt/QtPeerParts.h"

namespace tk::qt {
namespace {

// Mirrors a ListBox in a QListWidget, with row numbers equal to item indexes. The Item methods
// patch a single row, SyncOwn rebuilds whatever an aspect covers, and a row change made by the
// user travels back through UserClickedItem.
class ListBoxPeer : public WidgetPeer {
 public:
  explicit ListBoxPeer(ListBox& list) : WidgetPeer(list, new QListWidget), list_(list) {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    // With uniform sizes the view can measure one row and reuse the result, which matters for
    // lists of thousands of rows.
    widget->setUniformItemSizes(true);
    // An item view receives its mouse input on the viewport, a child of the list widget, so that
    // is the widget to watch.
    WatchInput(widget->viewport());
    QObject::connect(widget, &QListWidget::currentRowChanged, [this](int row) {
      // Rows moved while syncing must not come back as clicks, and row -1 means no current row, as
      // after a clear. Multi-select lists report nothing from here.
      if (Syncing() || row < 0 || list_.MultiSelect() != vbMultiSelectNone) return;
      list_.UserClickedItem(row, 0);
    });
  }
  // Reads the text from the ListBox by the same index, so the item must already be in Items() when
  // this is called.
  void ItemInserted(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QListWidget*>(widget_.data())->insertItem(index, Q(list_.Items()[index].text));
  }
  void ItemRemoved(int index) override {
    SyncGuard guard(syncing_);
    // takeItem hands the row over to the caller, so it has to be deleted here; a row out of range
    // gives null, which delete ignores.
    delete static_cast<QListWidget*>(widget_.data())->takeItem(index);
  }
  void ItemChanged(int index) override {
    SyncGuard guard(syncing_);
    if (QListWidgetItem* item = static_cast<QListWidget*>(widget_.data())->item(index))
      item->setText(Q(list_.Items()[index].text));
  }
  // The rows are laid out first, so the paint shows the items as they are now (a view lays out
  // its rows later, and would paint again then).
  void Repaint() override {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    widget->doItemsLayout();
    widget->repaint();
  }
  int ItemAt(int x, int y) const override {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    // The point arrives in widget coordinates while indexAt expects viewport ones, which differ by
    // the frame.
    QPoint inViewport = widget->viewport()->mapFrom(widget, QPoint(x, y));
    // Points on the frame or a scroll bar lie outside the viewport and count as no item.
    if (!widget->viewport()->rect().contains(inViewport)) return -1;
    QModelIndex index = widget->indexAt(inViewport);
    return index.isValid() ? index.row() : -1;
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QListWidget*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Items) {
      widget->clear();
      for (const ListItem& item : list_.Items()) widget->addItem(Q(item.text));
    }
    if (aspect == Aspect::All) {
      widget->setSelectionMode(list_.MultiSelect() == vbMultiSelectNone ? QAbstractItemView::SingleSelection
                                                                        : QAbstractItemView::MultiSelection);
    }
    // Refilling the rows drops the widget's selection, so an Items sync has to restore it as well.
    if (aspect == Aspect::All || aspect == Aspect::Items || aspect == Aspect::Selection) {
      widget->selectionModel()->select(MarkedRows(*widget), QItemSelectionModel::ClearAndSelect);
      // NoUpdate moves the current row without disturbing the selection just made. With a
      // ListIndex of -1 the current row is left as it is.
      if (list_.ListIndex() >= 0) widget->setCurrentRow(list_.ListIndex(), QItemSelectionModel::NoUpdate);
    }
  }

 private:
  // The marked rows as runs, one selection for the model: a page turn on a list of thousands of
  // rows changes two of them.
  QItemSelection MarkedRows(const QListWidget& widget) const {
    QItemSelection marked;
    const auto& items = list_.Items();
    // The smaller count keeps both lookups in range if the rows and the items differ in number.
    const int count = std::min(static_cast<int>(items.size()), widget.count());
    const auto isMarked = [&](int i) {
      return list_.MultiSelect() == vbMultiSelectNone ? i == list_.ListIndex() : items[i].selected;
    };
    // With rows 2, 3, 4 and 7 marked, first stops at 2, last runs on to 4 and the range 2 to 4 is
    // added; the search resumes at 5 and adds 7 as a range of its own.
    for (int first = 0; first < count; ++first) {
      if (!isMarked(first)) continue;
      int last = first;
      while (last + 1 < count && isMarked(last + 1)) ++last;
      marked.select(widget.model()->index(first, 0), widget.model()->index(last, 0));
      first = last;
    }
    return marked;
  }

  ListBox& list_;
};

// Mirrors a ComboBox in a QComboBox. Beyond the list it also carries the edit text, which may
// match no item, so index and text are synced separately.
class ComboBoxPeer : public WidgetPeer {
 public:
  explicit ComboBoxPeer(ComboBox& combo) : WidgetPeer(combo, new QComboBox), combo_(combo) {
    auto* widget = static_cast<QComboBox*>(widget_.data());
    widget->setEditable(combo.Style() != vbComboDropdownList);
    widget->setInsertPolicy(QComboBox::NoInsert);
    // An editable combo has a child line edit that takes the typing and clicks itself; a drop-down
    // list has none, and lineEdit() is null. This must follow setEditable, which creates it.
    if (widget->lineEdit() != nullptr) WatchInput(widget->lineEdit());
    // Qt emits activated for choices by the user and not for setCurrentIndex, so no Syncing test
    // is needed.
    QObject::connect(widget, &QComboBox::activated, [this, widget](int index) {
      combo_.UserSelected(index);
      // UserSelected may end with the widget gone, so that is tested before this peer is used
      // again. The sync then shows whatever selection the combo box settled on.
      if (PeerAlive(widget)) Sync(Aspect::Selection);
    });
    QObject::connect(widget, &QComboBox::editTextChanged, [this](const QString& text) {
      // This signal also fires when code changes the text, so changes made during a sync are held
      // back from the combo box.
      if (!Syncing()) combo_.UserEdited(S(text));
    });
  }
  void ItemInserted(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QComboBox*>(widget_.data())->insertItem(index, Q(combo_.Items()[index].text));
  }
  void ItemRemoved(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QComboBox*>(widget_.data())->removeItem(index);
  }
  void ItemChanged(int index) override {
    SyncGuard guard(syncing_);
    static_cast<QComboBox*>(widget_.data())->setItemText(index, Q(combo_.Items()[index].text));
  }

 protected:
  void SyncOwn(Aspect aspect) override {
    auto* widget = static_cast<QComboBox*>(widget_.data());
    if (aspect == Aspect::All || aspect == Aspect::Items) {
      widget->clear();
      for (const ListItem& item : combo_.Items()) widget->addItem(Q(item.text));
    }
    if (aspect != Aspect::Geometry && aspect != Aspect::Look && aspect != Aspect::Visible) {
      // The index goes first because setting it also replaces the edit text with the item's; the
      // combo's own text is put back after it.
      widget->setCurrentIndex(combo_.ListIndex());
      // Setting the text moves the cursor to the end, so equal text is left alone and typing in
      // mid-word is not disturbed.
      if (widget->isEditable() && widget->currentText() != Q(combo_.Text())) widget->setEditText(Q(combo_.Text()));
    }
  }

 private:
  ComboBox& combo_;
};

}  // namespace

// Picks the peer by the control's actual type; null tells the caller that the control is neither
// kind of list.
std::unique_ptr<Peer> MakeListPeer(Control& control) {
  if (auto* list = dynamic_cast<ListBox*>(&control)) return std::make_unique<ListBoxPeer>(*list);
  if (auto* combo = dynamic_cast<ComboBox*>(&control)) return std::make_unique<ComboBoxPeer>(*combo);
  return nullptr;
}

}  // namespace tk::qt
