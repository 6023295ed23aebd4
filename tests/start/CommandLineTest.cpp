// The command line as the start reads it, before anything else runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/modMainStartCommandLine.h"

namespace {

using modMainStart::ParseCommandLine;
using modMainStart::StartRole;
using Paths = std::vector<std::string>;

// The first option decides the role and everything after a "--" is a path, so most cases pin down
// one position in the list. The second argument of ParseCommandLine is the folder that relative
// paths are put under; absolute ones pass through unchanged.
TEST(CommandLine, RolesPathsAndOptions) {
  struct Case {
    const char* name;
    std::vector<std::string> arguments;
    StartRole role;
    Paths paths;
    // The argument that caused a refusal. It stays empty for the other roles, so a stray value
    // under Help or Viewer fails too.
    std::string option;
  };
  // "--help" after "a.jpg" gives Help and drops the path, while "--bogus" before "--help" is
  // refused. The worker's form counts only as a whole, with six arguments in fixed order. One
  // missing, added or swapped gets the first switch refused, as does a page such as 40000, which
  // is beyond the 32767 an int16_t holds.
  const Case cases[] = {
      {"nothing", {}, StartRole::Viewer, {}, ""},
      {"an absolute path", {"/comics/a.cbz"}, StartRole::Viewer, {"/comics/a.cbz"}, ""},
      {"a relative path", {"pages/p 1.jpg"}, StartRole::Viewer, {"/home/reader/pages/p 1.jpg"}, ""},
      {"several, in order", {"b.jpg", "/x/a.jpg"}, StartRole::Viewer, {"/home/reader/b.jpg", "/x/a.jpg"}, ""},
      {"an empty path counts as none", {""}, StartRole::Viewer, {}, ""},
      {"a path after --", {"--", "-x.jpg"}, StartRole::Viewer, {"/home/reader/-x.jpg"}, ""},
      {"-- twice", {"--", "--"}, StartRole::Viewer, {"/home/reader/--"}, ""},
      {"-h", {"-h"}, StartRole::Help, {}, ""},
      {"--help after a path", {"a.jpg", "--help"}, StartRole::Help, {}, ""},
      {"--version", {"--version"}, StartRole::Version, {}, ""},
      {"an unknown option", {"--bogus"}, StartRole::Refused, {}, "--bogus"},
      {"the first option decides", {"--bogus", "--help"}, StartRole::Refused, {}, "--bogus"},
      {"a lone dash", {"-"}, StartRole::Refused, {}, "-"},
      {"Qt's own switches are ours to refuse", {"-platform", "xcb"}, StartRole::Refused, {}, "-platform"},
      {"a worker's switch alone", {"-ext", "a"}, StartRole::Refused, {}, "-ext"},
      {"the worker's form with one more argument",
       {"-ext", "a.cbz", "-fol", "/t", "-pag", "3", "b"},
       StartRole::Refused,
       {},
       "-ext"},
      {"the worker's switches in another order",
       {"-fol", "/t", "-ext", "a.cbz", "-pag", "3"},
       StartRole::Refused,
       {},
       "-fol"},
      {"a path naming the worker's switches",
       {"/x/ -ext a -fol b.jpg"},
       StartRole::Viewer,
       {"/x/ -ext a -fol b.jpg"},
       ""},
      {"the worker's form without its page", {"-ext", "a.cbz", "-fol", "/t/", "-pag"}, StartRole::Refused, {}, "-ext"},
      {"a page that is no number", {"-ext", "a.cbz", "-fol", "/t/", "-pag", "abc"}, StartRole::Refused, {}, "-ext"},
      {"a page with a sign", {"-ext", "a.cbz", "-fol", "/t/", "-pag", "-3"}, StartRole::Refused, {}, "-ext"},
      {"a page past 16 bits", {"-ext", "a.cbz", "-fol", "/t/", "-pag", "40000"}, StartRole::Refused, {}, "-ext"},
      {"a file named -ext after --", {"--", "-ext"}, StartRole::Viewer, {"/home/reader/-ext"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const modMainStart::StartRequest request = ParseCommandLine(c.arguments, "/home/reader");
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the trace above
    // names the one that failed.
    EXPECT_EQ(request.role, c.role);
    EXPECT_EQ(request.paths, c.paths);
    EXPECT_EQ(request.option, c.option);
  }
}

// What a viewer writes for its worker reads back as the same job, whatever the archive's path holds.
TEST(CommandLine, TheWorkersArgumentsReadBackAsItsJob) {
  struct Case {
    const char* name;
    // Archive, folder and page, in the order the initialisers below give them.
    modMainStart::WorkerJob job;
    int16_t page;  // as the worker reads it
  };
  // The page differs from the job's only in the last case, where 0 is raised to 1. 32767 is the
  // upper limit that must still pass.
  const Case cases[] = {
      {"blanks", {"/c/my comics/a b.cbz", "/tmp/PMTEMPCACHE_1_77/", 12}, 12},
      {"per cent and quotes", {"/c/100% \"best\" 'of'.cbz", "/tmp/PMTEMPCACHE_2_77/", 1}, 1},
      {"non-ASCII", {"/c/\u00C9t\u00E9 \u65E5\u672C.cbz", "/tmp/PMTEMPCACHE_3_77/", 300}, 300},
      {"the switches inside the path", {"/c/x -ext y -fol z -pag 4.cbz", "/tmp/PMTEMPCACHE_4_77/", 5}, 5},
      {"the largest page", {"/c/a.cbz", "/tmp/PMTEMPCACHE_5_77/", 32767}, 32767},
      {"a page before the first is the first", {"/c/a.cbz", "/tmp/PMTEMPCACHE_6_77/", 0}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments travel as a list and are not joined into one line, so blanks, quotes and
    // switch names inside the archive's path need no escaping.
    const modMainStart::StartRequest request = ParseCommandLine(modMainStart::WorkerArguments(c.job), "/home/reader");
    EXPECT_EQ(request.role, StartRole::Worker);
    EXPECT_EQ(request.worker.archive, c.job.archive);
    EXPECT_EQ(request.worker.folder, c.job.folder);
    EXPECT_EQ(request.worker.page, c.page);
    // The archive belongs to the job alone. If it also appeared here, it would count as a path to
    // open.
    EXPECT_TRUE(request.paths.empty());
  }
}

}  // namespace
