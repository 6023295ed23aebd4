// A named pipe where an archive is expected: every reader refuses it at once instead of waiting
// for a writer that never comes.
#include <gtest/gtest.h>

#include <string>

#include "RarFixture.h"
#include "containers/CZip.h"
#include "platform/archivers/RarArchive.h"
#include "platform/archivers/RarCodes.h"
#include "platform/archivers/SevenZipArchive.h"
#include "support/NamedPipe.h"
#include "support/TestFolders.h"

namespace {

namespace rar = platform::rar;
namespace sevenzip = platform::sevenzip;

TEST(NamedPipe, EveryArchiveReaderRefusesAPipeAtOnce) {
  const std::string folder = pmtest::FreshFolder("pipes");
  // The helper's own limit of standing still would end its wait on the pipe: only the refusal may.
  rartest::ScopedRunSettings settings;
  settings->work.stillMs = 3600 * 1000;
  struct Case {
    const char* name;
    const char* file;
    bool (*refused)(const std::string& pipe, const std::string& folder);
  } cases[] = {
      {"the ZIP reader", "a.cbz",
       [](const std::string& pipe, const std::string&) {
         CZip zip;
         return zip.Get_Contents(pipe) == -1 && zip.FileCount() == 0;
       }},
      {"the RAR reader", "a.cbr",
       [](const std::string& pipe, const std::string&) {
         rar::RarArchive archive;
         return archive.Open(pipe, rar::OpenMode::List) == rar::kOpenError;
       }},
      {"the 7z and tar helper", "a.cb7",
       [](const std::string& pipe, const std::string& out) {
         std::string failure;
         const sevenzip::Outcome outcome = sevenzip::UnpackWithLibrary(
             pipe, out, [](size_t, const std::string& name) { return name; }, {0, uint64_t{1} << 30, 0}, failure);
         return outcome == sevenzip::Outcome::Damaged && failure.empty();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pipe = folder + "/" + c.file;
    ASSERT_TRUE(pmtest::MakeNamedPipe(pipe));
    const std::string out = pmtest::FreshFolder("out");
    bool refused = false;
    EXPECT_TRUE(pmtest::ReturnsWithoutAWriter(pipe, [&] { refused = c.refused(pipe, out); }));
    EXPECT_TRUE(refused);
  }
}

}  // namespace
