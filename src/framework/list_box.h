// A list viewer over a collection that it owns: a new list destroys the old
// one, and destroying the list box destroys its list.
#pragma once
#include <memory>

#include "framework/collection.h"
#include "framework/list_viewer.h"

// The list box's data record. SetData hands the collection over to the list
// box (the old one is destroyed); GetData only lends it.
struct TListBoxRec {
  TCollection* items = nullptr;
  int selection = 0;
};

class TListBox : public TListViewer {
 public:
  TListBox(const TRect& bounds, int aNumCols, TScrollBar* aScrollBar);
  ~TListBox() override;

  uint16_t DataSize() override;
  void GetData(void* rec) override;
  void SetData(const void* rec) override;
  // ItemText of the item, cut to maxLen.
  std::string GetText(int item, int maxLen) override;

  // Takes the collection (null for none): the previous one is destroyed, the
  // range becomes its count, item 0 is focused when there is one, and the
  // list is redrawn.
  virtual void NewList(TCollection* aList);
  TCollection* List() const { return list_.get(); }

 protected:
  // What one item of the list shows; a list box of some kind of item says.
  virtual std::string ItemText(const void* item);

 private:
  std::unique_ptr<TCollection> list_;
};
