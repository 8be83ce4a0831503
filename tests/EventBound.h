// How long a test waits for an event that comes at once on an idle machine (a window shown or made
// active, a frame drawn): far beyond what a machine busy with parallel builds and tests needs, so
// that only an event that never comes fails the wait. Qt Test's own default, five seconds, is short
// for a virtual X server on such a machine.
#pragma once

namespace testwait {

// Milliseconds, as Qt Test's waits take them.
constexpr int kEventBound = 30000;

} // namespace testwait
