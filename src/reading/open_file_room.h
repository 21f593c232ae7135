#pragma once
// How many more files the process may hold open at once, so that readers can lower their
// concurrency instead of failing files with "Too many open files".

#include <cstddef>

namespace tessvar {

// The files the process may still open before its limit: the limit less those open now. Any
// thread.
std::size_t openFileRoom();

}  // namespace tessvar
