#pragma once
// Every test starts from the state a new process has: no director, no game singletons, default
// launch options, the real clock, empty caches. A listener calls it before each suite; fixtures that
// build a game call it when they tear down, so nothing one test made reaches the next.
namespace testsupport {
void freshProcessState();
}
