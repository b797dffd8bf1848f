// Growable arrays of item pointers that own their items, and the sorted kind
// that keeps them in the order of a compare function and finds them by
// bisection.
//
// Ownership: a collection frees every item it holds when it is destroyed,
// when FreeAll or AtFree is called, and when Insert or AtInsert does not
// store the item it was given (a refused duplicate, a bad index, no memory to
// grow): handing an item to Insert always hands it over. AtRemove gives an
// item back to the caller without freeing it.
//
// Items are freed through FreeItem, which by default calls the deleter the
// concrete collection was built with (TCollectionOf<T> deletes a T). The
// destructor always uses that deleter, since a derived class's FreeItem is
// gone by the time the base is destroyed.
#pragma once
#include <vector>

class TCollection {
 public:
  using ItemDeleter = void (*)(void*);

  virtual ~TCollection();
  TCollection(const TCollection&) = delete;
  TCollection& operator=(const TCollection&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  int Limit() const { return limit_; }  // room before the array must grow
  int Delta() const { return delta_; }  // how much it grows by; 0 means a fixed size

  // The item at index, or nullptr outside 0..Count-1.
  void* At(int index) const;
  // The index of this very item, or -1.
  virtual int IndexOf(const void* item) const;
  // Stores the item at the end; its index, or -1 when it was refused (and freed).
  virtual int Insert(void* item);
  // Stores the item before index (0..Count); its index, or -1 when refused (and freed).
  int AtInsert(int index, void* item);
  // Takes the item out without freeing it; nullptr for a bad index.
  void* AtRemove(int index);
  void AtFree(int index);
  void FreeAll();
  virtual void FreeItem(void* item);

 protected:
  TCollection(int aLimit, int aDelta, ItemDeleter deleter);

 private:
  bool MakeRoom();

  std::vector<void*> items_;
  int limit_;
  int delta_;
  ItemDeleter deleter_;
};

// Items kept in the order of Compare over their keys (KeyOf an item is the
// item itself unless a derived class says otherwise).
class TSortedCollection : public TCollection {
 public:
  // Negative when key1 sorts before key2, 0 when equal, positive after.
  virtual int Compare(const void* key1, const void* key2) const = 0;
  virtual const void* KeyOf(const void* item) const;
  // Bisection: true when an item with an equal key is present; index is where
  // it is (the first of equal ones) or where the key would be inserted.
  virtual bool Search(const void* key, int& index) const;
  // Inserts in order. An item whose key equals one present is refused and
  // freed unless duplicates is true; then it goes after the equal ones.
  // A null item is refused.
  int Insert(void* item) override;
  int IndexOf(const void* item) const override;

  bool duplicates = false;

 protected:
  TSortedCollection(int aLimit, int aDelta, ItemDeleter deleter) : TCollection(aLimit, aDelta, deleter) {}
};

// A collection of T that deletes its items.
template <class T>
class TCollectionOf : public TCollection {
 public:
  TCollectionOf(int aLimit, int aDelta) : TCollection(aLimit, aDelta, &Delete) {}
  T* At(int index) const { return static_cast<T*>(TCollection::At(index)); }

 private:
  static void Delete(void* item) { delete static_cast<T*>(item); }
};

// A sorted collection of T that deletes its items; a derived class supplies Compare.
template <class T>
class TSortedCollectionOf : public TSortedCollection {
 public:
  TSortedCollectionOf(int aLimit, int aDelta) : TSortedCollection(aLimit, aDelta, &Delete) {}
  T* At(int index) const { return static_cast<T*>(TCollection::At(index)); }

 private:
  static void Delete(void* item) { delete static_cast<T*>(item); }
};
