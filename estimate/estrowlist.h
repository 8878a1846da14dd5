// A doubly linked list whose cells all lie in one growable block, addressed by cell index.
//
// Elements are copied into cells. Free cells form a chain of their own, so deleting and inserting
// never allocate until the block is full; then the block grows by a fixed number of cells, and it
// shrinks only when the list is cleared. The list keeps a current element that walks and inserts
// move. Element pointers it hands out stay valid until the block next grows or shrinks.
#ifndef NV_ESTIMATE_ESTROWLIST_H
#define NV_ESTIMATE_ESTROWLIST_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

// The default home of the cells: the C heap. Alloc gives zero-filled memory; Realloc does not clear
// what it adds and leaves the old block alone when it fails.
struct EstHeapBlocks {
  static void* Alloc(size_t bytes) { return std::calloc(1, bytes); }
  static void* Realloc(void* block, size_t bytes) { return std::realloc(block, bytes); }
  static void Free(void* block) { std::free(block); }
};

template <class T, class Blocks = EstHeapBlocks>
class GenDLinkedList {
  static_assert(std::is_trivially_copyable_v<T>, "cells are moved as plain bytes");

 public:
  using CopyFn = void (*)(T* dest, const T* src);
  using CompareFn = int (*)(const T* key, const T* element);

  GenDLinkedList(int32_t initialSize, int32_t growStep, CopyFn copy = nullptr, CompareFn compare = nullptr)
      : growStep_(growStep > 0 ? growStep : 1),
        initialSize_(initialSize > 0 ? initialSize : 0),
        compare_(compare),
        copy_(copy) {
    if (initialSize_ > 0) cells_ = static_cast<Cell*>(Blocks::Alloc(CellBytes(initialSize_)));
    capacity_ = cells_ ? initialSize_ : 0;
    ChainFree(0, capacity_);
    free_ = capacity_ > 0 ? 0 : -1;
  }

  ~GenDLinkedList() { Blocks::Free(cells_); }

  GenDLinkedList(const GenDLinkedList&) = delete;
  GenDLinkedList& operator=(const GenDLinkedList&) = delete;

  int32_t Count() const { return count_; }
  int32_t Capacity() const { return capacity_; }
  // The current element, null when there is none.
  T* Current() { return current_ >= 0 ? &cells_[current_].element : nullptr; }

  // Takes a free cell into taken_, growing the block when none is left. 1 or 0.
  int GetEmptyCell() {
    if (free_ < 0) {
      if (capacity_ > INT32_MAX - growStep_) return 0;
      int32_t grown = capacity_ + growStep_;
      Cell* cells = static_cast<Cell*>(Blocks::Realloc(cells_, CellBytes(grown)));
      if (!cells) return 0;  // the old block is still there and still valid
      cells_ = cells;
      ChainFree(capacity_, grown);
      free_ = capacity_;
      capacity_ = grown;
    }
    taken_ = free_;
    free_ = cells_[taken_].nextFree;
    return 1;
  }

  // The new element, which becomes the tail and current; null when no cell could be had.
  T* Append(const T* element) {
    int32_t cell = TakeCellWith(element);
    if (cell < 0) return nullptr;
    Cell& c = cells_[cell];
    c.prev = tail_;
    c.next = -1;
    if (tail_ < 0) head_ = cell;
    else cells_[tail_].next = cell;
    tail_ = cell;
    current_ = cell;
    return &c.element;
  }

  // The new element at position i (the elements from i on move one place back), which becomes
  // current; i equal to the count appends; null for any other position or when no cell could be had.
  T* InsertAsIth(int32_t i, const T* element) {
    if (i < 0 || i > count_) return nullptr;
    if (i == count_) return Append(element);
    int32_t cell = TakeCellWith(element);
    if (cell < 0) return nullptr;
    Cell& c = cells_[cell];
    if (i == 0) {
      c.prev = -1;
      c.next = head_;
      cells_[head_].prev = cell;
      head_ = cell;
    } else {
      int32_t p = Walk(i - 1);
      c.prev = p;
      c.next = cells_[p].next;
      cells_[c.next].prev = cell;
      cells_[p].next = cell;
    }
    current_ = cell;
    return &c.element;
  }

  // Deletes position i; the position of the new current element, -1 when i is not a position.
  int32_t DeleteIth(int32_t i) {
    if (i < 0 || i >= count_) return -1;
    --count_;
    if (i == 0) {
      int32_t cell = head_;
      head_ = cells_[cell].next;
      Release(cell);
      if (head_ < 0) tail_ = -1;
      else cells_[head_].prev = -1;
      current_ = head_;
      return 0;
    }
    if (i == count_) {
      int32_t cell = tail_;
      tail_ = cells_[cell].prev;
      Release(cell);
      if (tail_ >= 0) cells_[tail_].next = -1;
      current_ = tail_;
      return i - 1;
    }
    int32_t cell = Walk(i);
    int32_t prev = cells_[cell].prev, next = cells_[cell].next;
    Release(cell);
    cells_[prev].next = next;
    cells_[next].prev = prev;
    current_ = next;
    return i;
  }

  // The element at i, which becomes current; a negative i gives the first; null past the end.
  T* GoIth(int32_t i) {
    int32_t cell = CellAt(i);
    if (cell < 0) return nullptr;
    current_ = cell;
    return &cells_[cell].element;
  }

  // The element after the current one, which becomes current; null (current kept) at the tail or
  // without a current element.
  T* Next() {
    if (current_ < 0 || cells_[current_].next < 0) return nullptr;
    current_ = cells_[current_].next;
    return &cells_[current_].element;
  }

  // The element at i without moving current; the same end rules as GoIth.
  T* operator[](int32_t i) {
    int32_t cell = CellAt(i);
    return cell < 0 ? nullptr : &cells_[cell].element;
  }

  // The position of the first element the compare callback matches with the key, which becomes
  // current; -1 when none matches or there is no compare callback.
  int32_t Find(const T* key) {
    if (!compare_) return -1;
    int32_t pos = 0;
    for (int32_t cell = head_; cell >= 0; cell = cells_[cell].next, ++pos) {
      if (compare_(key, &cells_[cell].element)) {
        current_ = cell;
        return pos;
      }
    }
    return -1;
  }

  // Visits every element in list order without moving current.
  template <class F>
  void ForEach(F&& visit) const {
    for (int32_t cell = head_; cell >= 0; cell = cells_[cell].next)
      visit(static_cast<const T&>(cells_[cell].element));
  }

  // Removes every element and shrinks the block back to the initial size.
  void ClearList() {
    if (initialSize_ > 0 && capacity_ != initialSize_) {
      Cell* cells = cells_ ? static_cast<Cell*>(Blocks::Realloc(cells_, CellBytes(initialSize_)))
                           : static_cast<Cell*>(Blocks::Alloc(CellBytes(initialSize_)));
      if (cells) {
        cells_ = cells;
        capacity_ = initialSize_;
      }
    }
    head_ = current_ = tail_ = -1;
    ChainFree(0, capacity_);
    free_ = capacity_ > 0 ? 0 : -1;
    count_ = 0;
  }

 private:
  struct Cell {
    T element;
    int32_t prev;
    int32_t next;
    int32_t nextFree;
  };

  static size_t CellBytes(int32_t cells) { return static_cast<size_t>(cells) * sizeof(Cell); }

  // Chains cells [from, to) into a free run in ascending order, the last ending it.
  void ChainFree(int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i) cells_[i].nextFree = i + 1 < to ? i + 1 : -1;
  }

  void Release(int32_t cell) {
    cells_[cell].nextFree = free_;
    free_ = cell;
  }

  // Takes a cell and copies the element in; -1 when no cell could be had. The element is copied
  // aside first: it may lie in this very block, which growing can move.
  int32_t TakeCellWith(const T* element) {
    if (!element) return -1;
    T copy;
    std::memcpy(static_cast<void*>(&copy), element, sizeof(T));
    if (!GetEmptyCell()) return -1;
    if (copy_) copy_(&cells_[taken_].element, &copy);
    else std::memcpy(static_cast<void*>(&cells_[taken_].element), &copy, sizeof(T));
    ++count_;
    return taken_;
  }

  int32_t Walk(int32_t steps) const {
    int32_t cell = head_;
    while (steps-- > 0) cell = cells_[cell].next;
    return cell;
  }

  int32_t CellAt(int32_t i) const {
    if (count_ == 0 || i >= count_) return -1;
    return Walk(i < 0 ? 0 : i);
  }

  Cell* cells_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t growStep_;
  int32_t initialSize_;
  int32_t head_ = -1;
  int32_t current_ = -1;
  int32_t tail_ = -1;
  int32_t free_ = -1;
  int32_t taken_ = -1;
  CompareFn compare_;
  CopyFn copy_;
};

#endif
