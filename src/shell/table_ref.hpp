#pragma once
// A field that refers to a built-in table without copying it (mapData, boss, pWep ...).
// It never dangles into nothing: unset, it refers to an empty table of its type. The tables it
// points at are GameRoot fields, so their addresses are stable for the whole run; a table that
// play rewrites in place (the survival ones) is seen through every reference at once.
#include <cstddef>

template <class T>
class TableRef {
 public:
  TableRef() : p_(&none()) {}
  TableRef(const T& t) : p_(&t) {}  // NOLINT: binding is the point
  TableRef& operator=(const T& t) { p_ = &t; return *this; }
  TableRef(const T&&) = delete;  // never bind a temporary
  TableRef& operator=(const T&&) = delete;

  const T& get() const { return *p_; }
  const T& operator*() const { return *p_; }
  const T* operator->() const { return p_; }
  bool refersTo(const T& t) const { return p_ == &t; }
  void reset() { p_ = &none(); }

  // List conveniences (only for list tables).
  decltype(auto) operator[](std::size_t i) const { return (*p_)[i]; }
  std::size_t size() const { return p_->size(); }
  bool empty() const { return p_->empty(); }
  auto begin() const { return p_->begin(); }
  auto end() const { return p_->end(); }

  static const T& none() {
    static const T e{};
    return e;
  }

 private:
  const T* p_;
};
