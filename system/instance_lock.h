// One window per prefix. The first start on a prefix holds a lock named after the prefix in the
// user's runtime folder; the system drops it with the process however that ends, so a crash
// leaves nothing behind that would turn the next start away.
#pragma once

#include <filesystem>
#include <string>

#include "system/prefixes.h"

class InstanceLock {
public:
  enum class State {
    Held,         // this process holds the lock: it opens the window
    HeldByOther,  // another process runs on the prefix: ask it to show its window
    Unavailable,  // no safe place for the lock (runtime folder not ours, say)
  };

  // Tries to take the lock for the prefix `key` (PrefixKey) at once, without waiting.
  InstanceLock(const HostFolders& folders, const std::string& key);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  State state() const { return state_; }
  // Where the holder listens for later starts (a local socket beside the lock).
  const std::filesystem::path& Channel() const { return channel_; }

private:
  State state_ = State::Unavailable;
  int fd_ = -1;
  std::filesystem::path channel_;
};
