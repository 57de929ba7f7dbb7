// One audio callback's worth of mixing: one voice, and many at once, loud enough that the
// limiter works on every sample; and the limiter alone on a quiet and a loud block.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/mixer.hpp"

namespace {

void BM_MixBusyCallback(benchmark::State& state) {
  plat::Mixer m;
  auto pcm = std::make_shared<plat::PcmSound>();
  for (int i = 0; i < plat::Mixer::kRate; ++i) pcm->samples.push_back(0.8f * std::sin(i * 0.05f));
  m.add("tone", pcm);
  for (int v = 0; v < state.range(0); ++v) m.play("tone", v * 3.0, 9999, 0.7);
  std::vector<std::int16_t> out(1024);
  for (auto _ : state) {
    m.mix(out.data(), static_cast<int>(out.size()));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_MixBusyCallback)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

void BM_Limiter(benchmark::State& state) {
  plat::Limiter limiter;
  const float amplitude = state.range(0) ? 3.f : 0.5f;
  std::vector<float> in(1024);
  for (std::size_t i = 0; i < in.size(); ++i) in[i] = amplitude * std::sin(static_cast<float>(i) * 0.05f);
  std::vector<std::int16_t> out(in.size());
  for (auto _ : state) {
    limiter.process(in.data(), out.data(), static_cast<int>(in.size()));
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_Limiter)->ArgName("loud")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
