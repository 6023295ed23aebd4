/*
 * Switches the calling thread's file mode overrides off by clearing their bits in its effective
 * capability set. ReadCaps and WriteCaps wrap the raw system calls; SetAsideModeOverride drops the
 * bits for good, while ModesEnforced saves the effective words first and writes them back when
 * destroyed.
 */
#include "support/ModeOverride.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace pmtest {
namespace {

constexpr int kOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH};

bool ReadCaps(__user_cap_data_struct (&caps)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capget, &header, caps) == 0;
}

bool WriteCaps(__user_cap_data_struct (&caps)[2]) {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  return syscall(SYS_capset, &header, caps) == 0;
}

// The effective set without the overrides; false when the change was refused.
bool DropOverrides(__user_cap_data_struct (&caps)[2]) {
  // Version 3 spreads the set over two 32-bit words: capability 1 is bit 1 of word 0. The
  // permitted set keeps the bits, which is what allows them to be raised again.
  for (int cap : kOverrides) caps[cap / 32].effective &= ~(1u << (cap % 32));
  return WriteCaps(caps);
}

}  // namespace

bool SetAsideModeOverride() {
  if (geteuid() != 0) return true;
  __user_cap_data_struct caps[2] = {};
  return ReadCaps(caps) && DropOverrides(caps);
}

ModesEnforced::ModesEnforced() {
  if (geteuid() != 0) {
    active_ = true;
    return;
  }
  __user_cap_data_struct caps[2] = {};
  if (!ReadCaps(caps)) return;
  saved_[0] = caps[0].effective;
  saved_[1] = caps[1].effective;
  // Nothing is restored unless the drop succeeded.
  active_ = restore_ = DropOverrides(caps);
}

ModesEnforced::~ModesEnforced() {
  if (!restore_) return;
  __user_cap_data_struct caps[2] = {};
  if (!ReadCaps(caps)) return;
  caps[0].effective = saved_[0];
  caps[1].effective = saved_[1];
  WriteCaps(caps);
}

}  // namespace pmtest
