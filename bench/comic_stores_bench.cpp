// The comic stores on 100,000 comics: a rating's and a reading position's lookup and save (the
// save re-reads, rewrites and flushes the whole file to disk), and the search cache's load,
// beside SQLite doing the same lookup and one-row update on the same keys (synchronous=FULL).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "containers/modManageCompressFiles.h"
#include "core/modMainStartState.h"
#include "manager/ManagerHooks.h"
#include "manager/StoreFiles.h"
#include "manager/modSearchCache.h"
#include "platform/Folders.h"

namespace {

namespace fs = std::filesystem;
namespace cache = modSearchCache;

// The keys are 99,999 random ones and, last, the key of the one real comic. The load benchmark
// expects exactly this many results.
constexpr int kComics = 100000;

// No window runs here: events have nothing to do.
struct QuietHooks : manager::ManagerHooks {
  void DispatchEvents() override {}
};
// Its address is handed to the hook slot, so it has static lifetime and outlives every benchmark.
QuietHooks quietHooks;

// Keys are whole numbers held as doubles. The largest, 20,000,000,009,999, is far below 2^53, so
// the casts to SQLite's 64-bit integers lose nothing.
struct Stores {
  std::string folder;
  std::vector<double> keys;  // as quick ids of comics of 1 to 2 GB look
  std::string comic;         // one real comic among them
  std::vector<std::string> paths;
  sqlite3* db = nullptr;
};

std::string CrLfLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Binary mode keeps the CR LF pairs as given. The temporary stream closes at the end of the
// statement, so the file is complete on return.
void WriteText(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

void MakeSqlite(Stores& s) {
  sqlite3_open((s.folder + "/ratings.sqlite").c_str(), &s.db);
  sqlite3_exec(s.db, "PRAGMA synchronous=FULL; CREATE TABLE ratings(key INTEGER PRIMARY KEY, rating INTEGER);", nullptr,
               nullptr, nullptr);
  // One transaction around all inserts: with synchronous=FULL, each insert would otherwise be a
  // commit of its own that waits for the disk.
  sqlite3_exec(s.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(s.db, "INSERT INTO ratings VALUES(?, ?)", -1, &insert, nullptr);
  for (size_t i = 0; i < s.keys.size(); ++i) {
    sqlite3_bind_int64(insert, 1, static_cast<sqlite3_int64>(s.keys[i]));
    // Ratings cycle through 1 to 7: index 0 gives 1, index 6 gives 7, index 7 gives 1 again.
    sqlite3_bind_int(insert, 2, static_cast<int>(i % 7 + 1));
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(s.db, "COMMIT", nullptr, nullptr, nullptr);
}

// The three files and the SQLite table, made once per run in a folder of the temporary folder.
Stores& TheStores() {
  static Stores s;
  // A filled folder name marks the stores as made, so only the first caller pays for building
  // them, before its timed loop starts.
  if (!s.folder.empty()) return s;
  core::HookSlot<manager::ManagerHooks>::Install(&quietHooks);
  s.folder = platform::SystemTempFolder() + "comic-stores-bench";
  // Clears what an interrupted run may have left; CREATE TABLE would fail on an old database.
  fs::remove_all(s.folder);
  fs::create_directories(s.folder + "/comics");
  modMainStart::AppConfig.ConfigFile.b_SetPath(s.folder + "/pelmorad.cfg", false, true);
  modMainStart::AppConfig.Slot(287) = "1";
  s.comic = s.folder + "/comics/the one.cbz";
  // The file must exist with its content before its quick id is taken on the next line.
  WriteText(s.comic, std::string(4096, 'c'));
  const double comicKey = modManageCompressFiles::GetFileQuickId(s.comic).value_or(0);
  std::mt19937_64 random(35);
  std::uniform_int_distribution<int64_t> length(1000000, 2000000000);
  // The length moves up four decimal digits and the index fills them: length 1,500,000,000 with i
  // = 42 gives 15,000,000,000,042.
  for (int i = 1; i < kComics; ++i) s.keys.push_back(static_cast<double>(length(random)) * 10000 + i % 10000);
  s.keys.push_back(comicKey);
  std::vector<std::string> ratings{"0*0"}, positions, cache{"3", s.folder + "/comics"};
  std::vector<double> sorted = s.keys;
  // Only the ratings file is written in key order. Sorting a copy leaves the real comic's key last
  // in s.keys, where BM_SqliteUpdate looks for it.
  std::sort(sorted.begin(), sorted.end());
  for (double key : sorted) ratings.push_back(modManageCompressFiles::QuickIdText(key) + "*4");
  for (size_t i = 0; i < s.keys.size(); ++i) {
    // Pages run from 2 to 301: index 299 gives 301, index 300 gives 2 again.
    positions.push_back(modManageCompressFiles::QuickIdText(s.keys[i]) + " " + std::to_string(i % 300 + 2));
    const std::string path = s.folder + "/comics/c" + std::to_string(i) + ".cbz";
    // A one-byte file at each listed path, because loading the search cache checks that it exists.
    std::ofstream(path).put('c');
    s.paths.push_back(path);
    cache.push_back(path + "*" + modManageCompressFiles::QuickIdText(s.keys[i]));
  }
  WriteText(manager::StorePath(manager::kRatingsFileName), CrLfLines(ratings));
  WriteText(manager::StorePath(manager::kPagePositionsFileName), CrLfLines(positions));
  WriteText(manager::StorePath(manager::kSearchCacheFileName), CrLfLines(cache));
  cache::LoadRatings();
  cache::LoadPagePositions();
  MakeSqlite(s);
  return s;
}

void BM_GetRating(benchmark::State& state) {
  Stores& s = TheStores();
  // The same seed as in BM_SqliteLookup, so both draw the same sequence of keys, and both timings
  // include the draw.
  std::mt19937 random(1);
  for (auto _ : state) benchmark::DoNotOptimize(cache::GetRating(s.keys[random() % s.keys.size()]));
}

void BM_SqliteLookup(benchmark::State& state) {
  Stores& s = TheStores();
  sqlite3_stmt* select = nullptr;
  // Prepared once outside the loop, so the timing covers binding, stepping and resetting but no
  // SQL parsing.
  sqlite3_prepare_v2(s.db, "SELECT rating FROM ratings WHERE key = ?", -1, &select, nullptr);
  std::mt19937 random(1);
  for (auto _ : state) {
    sqlite3_bind_int64(select, 1, static_cast<sqlite3_int64>(s.keys[random() % s.keys.size()]));
    sqlite3_step(select);
    benchmark::DoNotOptimize(sqlite3_column_int(select, 0));
    sqlite3_reset(select);
  }
  sqlite3_finalize(select);
}

// The quick id of the file (one read) and the index lookup.
void BM_GetSavedPage(benchmark::State& state) {
  Stores& s = TheStores();
  for (auto _ : state) benchmark::DoNotOptimize(cache::GetSavedPage(s.comic));
}

void BM_SetRating(benchmark::State& state) {
  Stores& s = TheStores();
  int16_t rating = 3;
  for (auto _ : state) {
    // Alternates 5, 3, 5 and so on, so every save changes the stored value.
    rating = rating == 3 ? 5 : 3;
    if (!cache::SetRating(rating, s.comic, false)) state.SkipWithError("SetRating failed");
  }
}

void BM_SqliteUpdate(benchmark::State& state) {
  Stores& s = TheStores();
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(s.db, "UPDATE ratings SET rating = ? WHERE key = ?", -1, &update, nullptr);
  int rating = 3;
  for (auto _ : state) {
    rating = rating == 3 ? 5 : 3;
    sqlite3_bind_int(update, 1, rating);
    sqlite3_bind_int64(update, 2, static_cast<sqlite3_int64>(s.keys.back()));
    // No transaction is open, so each step commits by itself and includes the wait for the disk.
    if (sqlite3_step(update) != SQLITE_DONE) state.SkipWithError("UPDATE failed");
    sqlite3_reset(update);
  }
  sqlite3_finalize(update);
}

// SavePagePosition takes no arguments, so the open comic is set up through the shared state: a
// list of 40 pages tagged with the comic's path, the archive mode and the current page.
void BM_SavePagePosition(benchmark::State& state) {
  Stores& s = TheStores();
  modMainStart::IFileList& list = modMainStart::FileList();
  list.Clear();
  for (int i = 0; i < 40; ++i) list.AddItem("p" + std::to_string(i) + ".jpg", -1);
  list.SetTag(s.comic);
  modMainStart::OpenMode = modMainStart::OpenModes::Archive;
  int16_t page = 7;
  for (auto _ : state) {
    page = page == 7 ? 8 : 7;
    modMainStart::CurrentPage = {page, -1};
    cache::SavePagePosition();
  }
}

// 100,000 result lines, each file's existence checked.
void BM_LoadSearchCache(benchmark::State& state) {
  TheStores();
  for (auto _ : state) {
    cache::LoadSearchCache();
    // The exact count also shows that each load replaces the results; appending would give 200,000
    // on the second pass.
    if (cache::SearchResults.size() != kComics) state.SkipWithError("results missing");
  }
}

BENCHMARK(BM_GetRating)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SqliteLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GetSavedPage)->Unit(benchmark::kMicrosecond);
// Wall-clock time, since waiting for the disk uses hardly any CPU time.
BENCHMARK(BM_SetRating)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SqliteUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SavePagePosition)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadSearchCache)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If a filter ran no benchmark, this call builds the stores just to remove them. The database is
  // closed before its folder is deleted.
  Stores& s = TheStores();
  sqlite3_close(s.db);
  fs::remove_all(s.folder);
  return 0;
}
