#pragma once
// A table that keeps its entries in the order they were last used, so the least recently used
// can be let go first, a few at a time, and counts the bytes they hold. Entries stay put in
// memory until they are erased. Keys are 64-bit: clip ids, versions, or hashes.
#include <cstddef>
#include <cstdint>
#include <list>
#include <utility>
#include <vector>

namespace plat::sdl {

template <class V>
class Lru {
 public:
  using Key = std::uint64_t;
  struct Entry {
    Key key;
    V value;
    std::uint64_t used = 0;
    std::size_t bytes = 0;
  };

  // Marks the entry used at `now`.
  Entry* find(Key k, std::uint64_t now) {
    std::size_t i = slotOf(k);
    if (!slots_[i].full) return nullptr;
    auto e = slots_[i].at;
    e->used = now;
    if (e != order_.begin()) order_.splice(order_.begin(), order_, e);
    return &*e;
  }
  // `k` must not be there yet.
  Entry& insert(Key k, V v, std::uint64_t now, std::size_t bytes = 0) {
    if ((order_.size() + 1) * 2 > slots_.size()) grow();
    order_.push_front(Entry{k, std::move(v), now, bytes});
    Slot& s = slots_[slotOf(k)];
    s = Slot{k, order_.begin(), true};
    bytes_ += bytes;
    return order_.front();
  }
  V& at(Key k, std::uint64_t now) {
    if (Entry* e = find(k, now)) return e->value;
    return insert(k, V{}, now).value;
  }
  void addBytes(Entry& e, std::size_t more) {
    e.bytes += more;
    bytes_ += more;
  }
  void setBytes(Entry& e, std::size_t now) {
    bytes_ = bytes_ - e.bytes + now;
    e.bytes = now;
  }
  template <class Release>
  void erase(Entry& e, Release&& release) {
    release(e.value);
    bytes_ -= e.bytes;
    std::size_t i = slotOf(e.key);
    order_.erase(slots_[i].at);
    vacate(i);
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
    slots_.assign(kFirstSlots, Slot{});
    shift_ = kFirstShift;
    bytes_ = 0;
  }

  std::size_t size() const { return order_.size(); }
  std::size_t bytes() const { return bytes_; }
  auto begin() const { return order_.begin(); }
  auto end() const { return order_.end(); }

 private:
  // The index: open addressing, at most half full, each key at the first free slot from its
  // home. Thousands of lookups a frame: one multiply, and most often one slot read.
  struct Slot {
    Key key = 0;
    typename std::list<Entry>::iterator at{};
    bool full = false;
  };
  static constexpr std::size_t kFirstSlots = 64;
  static constexpr int kFirstShift = 64 - 6;  // 64 - log2(kFirstSlots)

  std::size_t home(Key k) const {
    // Fibonacci hashing: consecutive ids spread across the table.
    return static_cast<std::size_t>((k * 0x9E3779B97F4A7C15ull) >> shift_);
  }
  // The slot holding `k`, or the free slot where it would go.
  std::size_t slotOf(Key k) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = home(k);
    while (slots_[i].full && slots_[i].key != k) i = (i + 1) & mask;
    return i;
  }
  // Empties slot i, moving back any later key of the run that would no longer be found.
  void vacate(std::size_t i) {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t j = (i + 1) & mask; slots_[j].full; j = (j + 1) & mask) {
      const std::size_t h = home(slots_[j].key);
      // Slot j may stay only if its home lies cyclically in (i, j].
      const bool stays = i <= j ? (h > i && h <= j) : (h > i || h <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i].full = false;
  }
  void grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    --shift_;
    for (const Slot& s : old)
      if (s.full) slots_[slotOf(s.key)] = s;
  }

  std::list<Entry> order_;  // most recently used first
  std::vector<Slot> slots_ = std::vector<Slot>(kFirstSlots);
  int shift_ = kFirstShift;  // 64 - log2(slots_.size())
  std::size_t bytes_ = 0;
};

}  // namespace plat::sdl
