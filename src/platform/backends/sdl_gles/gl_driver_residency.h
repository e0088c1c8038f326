#pragma once
// Keeps the GL driver that the current context runs on loaded until the process ends.

namespace sw {

/// Call once a context is current. Mesa loads its driver when a display is initialised and
/// unloads it when the last one is terminated; the unload strands allocations the driver never
/// freed, and a sanitizer then reports them from a module that no longer exists, so nothing can
/// name them in a suppression. A resident driver also makes a later display start faster.
/// Does nothing where the driver cannot be found (non-Mesa, other platforms).
void KeepGlDriverLoaded();

}  // namespace sw
