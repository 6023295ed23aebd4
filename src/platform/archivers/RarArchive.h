#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/archivers/RarCodes.h"
#include "platform/archivers/RarCore.h"
#include "platform/programs/ProgramLimits.h"

// RAR archives for the viewer, in a small interface of codes (RarCodes.h): open for listing or
// extracting, read the next header, skip it or extract it to a path, set a password, close.
// libarchive reads plain entries, always in the helper program (bounded in memory and time);
// encrypted entries and archives with encrypted headers go to lsar and unar, which are given
// the password on a terminal of their own, never on their command line.
namespace platform::rar {

enum class OpenMode { List, Extract };

struct Header {
  std::string name;  // UTF-8
  bool encrypted = false;
  bool directory = false;
  uint64_t size = 0;  // 0 when not known
};

// How the outside programs are run; tests change them for the length of a test.
struct RunSettings {
  std::string helper;         // "" = pelmorad-rar-helper beside the running program
  std::string lsar = "lsar";  // looked up in PATH
  std::string unar = "unar";
  uint64_t addressSpaceBytes = 512u << 20;  // the helper's limit
  WorkTime work;                            // the work of the helper, 7zz, unar and lsar
  uint64_t maxEntryBytes = kMaxPageBytes;   // the most the helper writes of one entry: the page of
                                            // every archive's write budget (WriteBudget.h)
  std::string stagingParent;                // where unar unpacks; "" = the work folders' root
  std::function<void()> pump;               // runs while a program is waited for
};
RunSettings& CurrentRunSettings();

// What one helper run may write, besides the settings' `maxEntryBytes` for any one file: no file
// past `fileBytes` (0: no lower limit), and no more than `budgetBytes` in all under `folder`
// (none when it is "").
struct HelperWrites {
  uint64_t fileBytes = 0;
  std::string folder;
  uint64_t budgetBytes = 0;
};

// The helper's run with `arguments` under the settings' limits, its work scaled to what `path`
// holds on disk, and within `writes`, its answer captured; false with `failure` (the text to show)
// when the helper is missing.
bool HelperRequest(const std::string& path, const std::vector<std::string>& arguments, const HelperWrites& writes,
                   ProcessRequest& request, std::string& failure);

// What to show when the helper could not be started.
std::string HelperStartFailure(const std::string& helper);

// What to show when a limit stopped a reader of `archive` while it read `what` ("page 7.jpg", "the
// list of pages"): the limit met in words (LimitMetText); "" when none was.
std::string StoppedText(const std::string& archive, const std::string& what, const std::string& limitMet);

// Runs the helper's request (HelperRequest): true with its answer; false when it failed or was
// stopped, as it is once the program's end is requested (`failure` set when it could not run at
// all or a limit stopped it: then it is the text to show).
bool RunHelper(const std::string& path, std::vector<std::string> arguments, CoreListing& answer, std::string& failure,
               const HelperWrites& writes = {});

// The reading library's own version text ("libarchive 3.6.2 ..."), asked of the helper; "" when
// it gives no answer.
std::string LibraryVersion();

// The placeholder typed when the password is empty: the tools would otherwise wait for one.
inline constexpr const char* kPlaceholderPassword = "x";

class RarArchive {
 public:
  RarArchive() = default;
  ~RarArchive() { Close(); }
  RarArchive(const RarArchive&) = delete;
  RarArchive& operator=(const RarArchive&) = delete;

  int Open(const std::string& path, OpenMode mode);
  int ReadHeader(Header& header);
  int Skip();
  // Writes the current entry to `target` (its missing folders are made), at most `maxBytes` and
  // never past the settings' `maxEntryBytes` (more is bad data); no file on failure.
  int Extract(const std::string& target, uint64_t maxBytes = UINT64_MAX);
  void SetPassword(const std::string& password);
  void Close();
  // The text of the last kFailure.
  const std::string& FailureText() const { return failure_; }

 private:
  int Load();
  bool LoadFromWalk();
  int LoadFromHelper();
  int LoadFromTools();
  int ExtractWithHelper(const std::string& target, uint64_t maxBytes);
  int ExtractWithTools(const std::string& target, uint64_t maxBytes);
  int ToolIndex(std::string& index);

  std::string path_;
  bool open_ = false;
  OpenMode mode_ = OpenMode::List;
  bool loaded_ = false;
  bool headersEncrypted_ = false;
  bool passwordSet_ = false;
  std::string password_;
  CoreListing listing_;
  std::vector<std::string> toolIndexes_;  // lsar's index of each entry, when known
  size_t next_ = 0;
  size_t current_ = SIZE_MAX;
  std::string failure_;
};

}  // namespace platform::rar
