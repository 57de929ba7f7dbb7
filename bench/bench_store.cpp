// The store's share of a save and of start-up: encoding and decoding the 44-slot record, and
// decoding the largest record the store accepts (what a hostile or damaged file can cost).
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "platform/store.hpp"
#include "shell/save_record.hpp"

namespace {

std::map<std::string, plat::Value> saveRecord() {
  return {{save::kEntry, plat::Value::ofList(save::defaultRecord())}};
}

void BM_EncodeSaveRecord(benchmark::State& state) {
  const auto entries = saveRecord();
  for (auto _ : state) benchmark::DoNotOptimize(plat::encodeRecord(entries));
}
BENCHMARK(BM_EncodeSaveRecord);

void BM_DecodeSaveRecord(benchmark::State& state) {
  const std::string text = plat::encodeRecord(saveRecord());
  for (auto _ : state) {
    std::map<std::string, plat::Value> out;
    benchmark::DoNotOptimize(plat::decodeRecord(text, out));
  }
}
BENCHMARK(BM_DecodeSaveRecord);

// A list of small numbers filling the whole size limit.
void BM_DecodeLargestRecord(benchmark::State& state) {
  std::string text = "{\"saved\":[";
  while (text.size() < plat::kMaxRecordBytes - 4) text += "7,";
  text += "7]}";
  for (auto _ : state) {
    std::map<std::string, plat::Value> out;
    if (!plat::decodeRecord(text, out)) state.SkipWithError("refused");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DecodeLargestRecord)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {
// What every save costs when the record holds that much beside the slots.
void BM_EncodeLargestRecord(benchmark::State& state) {
  std::vector<plat::Value> list(plat::kMaxRecordBytes / 2 - 8, plat::Value::ofWhole(7));
  const std::map<std::string, plat::Value> entries = {{"saved", plat::Value::ofList(std::move(list))}};
  for (auto _ : state) benchmark::DoNotOptimize(plat::encodeRecord(entries));
}
BENCHMARK(BM_EncodeLargestRecord)->Unit(benchmark::kMillisecond);
}  // namespace
