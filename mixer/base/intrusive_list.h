#pragma once

namespace hx {

// A singly linked list (head and tail) threaded through the `link` field of
// its elements, as the session keeps its channels, entries and changes. It
// owns nothing.
template <class T> class IntrusiveList {
public:
  T *head() const { return head_; }
  T *tail() const { return tail_; }
  bool empty() const { return head_ == nullptr; }

  void append(T *item) {
    item->link = nullptr;
    if (tail_)
      tail_->link = item;
    else
      head_ = item;
    tail_ = item;
  }

  T *popFront() {
    T *item = head_;
    if (item) {
      head_ = item->link;
      if (!head_)
        tail_ = nullptr;
      item->link = nullptr;
    }
    return item;
  }

  // Unlinks item when it is on the list; true when it was.
  bool remove(T *item) {
    T *previous = nullptr;
    for (T *at = head_; at; previous = at, at = at->link) {
      if (at != item)
        continue;
      unlink(previous, at);
      return true;
    }
    return false;
  }

  // Unlinks every element for which take(element) is true and hands it to
  // release, in list order.
  template <class Take, class Release> void removeIf(Take take, Release release) {
    T *previous = nullptr;
    for (T *at = head_; at;) {
      T *next = at->link;
      if (take(at)) {
        unlink(previous, at);
        release(at);
      } else {
        previous = at;
      }
      at = next;
    }
  }

  // Moves every element of other, in order, to the end of this list.
  void appendAll(IntrusiveList &other) {
    if (other.empty())
      return;
    if (tail_)
      tail_->link = other.head_;
    else
      head_ = other.head_;
    tail_ = other.tail_;
    other.head_ = other.tail_ = nullptr;
  }

private:
  void unlink(T *previous, T *item) {
    if (previous)
      previous->link = item->link;
    else
      head_ = item->link;
    if (tail_ == item)
      tail_ = previous;
    item->link = nullptr;
  }

  T *head_ = nullptr;
  T *tail_ = nullptr;
};

} // namespace hx
