#pragma once
// A table that keeps its entries in the order they were last used, so the least recently used
// can be let go first, a few at a time, and counts the bytes they hold. Entries stay put in
// memory until they are erased.
#include <cstddef>
#include <cstdint>
#include <list>
#include <unordered_map>
#include <utility>

namespace plat::sdl {

template <class K, class V>
class Lru {
 public:
  struct Entry {
    K key;
    V value;
    std::uint64_t used = 0;
    std::size_t bytes = 0;
  };

  // Marks the entry used at `now`.
  Entry* find(const K& k, std::uint64_t now) {
    auto it = index_.find(k);
    if (it == index_.end()) return nullptr;
    auto e = it->second;
    e->used = now;
    if (e != order_.begin()) order_.splice(order_.begin(), order_, e);
    return &*e;
  }
  // `k` must not be there yet.
  Entry& insert(const K& k, V v, std::uint64_t now, std::size_t bytes = 0) {
    order_.push_front(Entry{k, std::move(v), now, bytes});
    index_.emplace(k, order_.begin());
    bytes_ += bytes;
    return order_.front();
  }
  V& at(const K& k, std::uint64_t now) {
    if (Entry* e = find(k, now)) return e->value;
    return insert(k, V{}, now).value;
  }
  void addBytes(Entry& e, std::size_t more) {
    e.bytes += more;
    bytes_ += more;
  }
  template <class Release>
  void erase(Entry& e, Release&& release) {
    release(e.value);
    bytes_ -= e.bytes;
    auto it = index_.find(e.key);
    order_.erase(it->second);
    index_.erase(it);
  }
  // Lets go of the least recently used while `go(entry)` holds, at most `most` of them.
  template <class Go, class Release>
  int trim(int most, Go&& go, Release&& release) {
    int n = 0;
    for (; n < most && !order_.empty() && go(order_.back()); ++n) erase(order_.back(), release);
    return n;
  }
  template <class Release>
  void clear(Release&& release) {
    for (Entry& e : order_) release(e.value);
    order_.clear();
    index_.clear();
    bytes_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t bytes() const { return bytes_; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

 private:
  std::list<Entry> order_;  // most recently used first
  std::unordered_map<K, typename std::list<Entry>::iterator> index_;
  std::size_t bytes_ = 0;
};

}  // namespace plat::sdl
