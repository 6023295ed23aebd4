// Text decoding speed: the rule every text file read goes through.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/TextEncoding.h"

// Times platform::DecodeText on just over 1 MiB of one repeated line, first as UTF-8, then with a
// byte that breaks UTF-8.
static void BM_DecodeUtf8Text(benchmark::State& state) {
  std::string text;
  while (text.size() < 1 << 20) text += "Página 12 de la revista\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeText(text));
  // Counts input bytes, so the rates compare although the two encodings differ in line length.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeUtf8Text);

static void BM_DecodeWindows1252Text(benchmark::State& state) {
  // E1 opens a three-byte UTF-8 sequence, but g cannot continue it.
  std::string text;
  while (text.size() < 1 << 20) text += "P\xE1gina 12 de la revista\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(platform::DecodeText(text));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_DecodeWindows1252Text);

BENCHMARK_MAIN();
