// Installation detection: puts the catalogue into its initial state and lays over it what the
// machine-wide and per-user CorelDRAW keys of the registry hold.
#pragma once

void DetectInstalledVersions();
