#pragma once
// Queued removals done in one pass: the list keeps its order and the clips leave their layer
// together, so a long list and a crowded layer are each walked once, not once per entry.
#include <cstddef>
#include <vector>

#include "platform/clip.hpp"

// Drops the entries of `list` at the ascending indices `gone`. Their clips leave `layer`;
// with `anyParent`, one that sits elsewhere leaves its own parent instead (without, it stays).
template <class T>
void sweepOut(std::vector<T>& list, const std::vector<int>& gone, plat::Clip* layer, bool anyParent) {
  if (gone.empty()) return;
  static thread_local std::vector<plat::Clip*> batch;
  batch.clear();
  for (int idx : gone) {
    plat::Clip* c = list[static_cast<std::size_t>(idx)].clip.get();
    if (!c) continue;
    if (layer && c->parent() == layer) batch.push_back(c);
    else if (anyParent) c->removeFromParent();
  }
  if (layer && !batch.empty()) layer->removeChildren(batch);
  std::size_t w = 0, k = 0;
  for (std::size_t r = 0; r < list.size(); ++r) {
    if (k < gone.size() && static_cast<std::size_t>(gone[k]) == r) {
      ++k;
      continue;
    }
    if (w != r) list[w] = std::move(list[r]);
    ++w;
  }
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(w), list.end());
}
