// One window per prefix. The first start on a prefix holds a lock named after the prefix in a
// folder only this user owns (the runtime folder, else one below /tmp, else one in the cache
// folder); the system drops it with the process however that ends, so a crash leaves nothing
// behind that would turn the next start away.
#pragma once

#include <filesystem>
#include <string>

#include "system/prefix/host/prefixes.h"

// The name of a prefix's lock: its folder's device and inode, so that every spelling of the
// folder (a link, a bind mount) names the same lock. PrefixKey when the folder is not there.
std::string PrefixLockKey(const std::filesystem::path& prefix);

class InstanceLock {
public:
  enum class State {
    Held,         // this process holds the lock: it opens the window
    HeldByOther,  // another process runs on the prefix: ask it to show its window
    Unavailable,  // no safe place for the lock (runtime folder not ours, say)
  };

  // Tries to take the lock for the prefix `key` (PrefixLockKey) at once, without waiting.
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

// The channel beside the lock, a local socket only this user can reach. The holder listens
// with ListenForStarts and, whenever the socket is readable, answers one start with
// AnswerStart; a later start asks with AskHolderToShow.
//
// A listening socket at `path` (replacing what a crashed holder left there: the caller holds
// the lock), not blocking; -1 when it cannot listen.
int ListenForStarts(const std::filesystem::path& path);
// Takes one start from the listening socket and answers it: true when it asked for the window.
// Waits at most a moment for the start to speak. `token` receives the activation token the
// start handed on (empty when it had none).
bool AnswerStart(int listener, std::string* token = nullptr);
void StopListening(int listener);
// Asks the holder listening at `path` to show its window, handing on `token` (the activation
// token this start's launcher gave it; one that is not plain visible ASCII of up to 255
// characters is left out). False when nobody answers within `timeoutMs` (the holder may still
// be starting, so this keeps trying until then).
bool AskHolderToShow(const std::filesystem::path& path, int timeoutMs, const std::string& token = {});
