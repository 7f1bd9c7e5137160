#pragma once

// C++20 coroutines' library names. The browser build's standard library still has them only
// under std::experimental, which its compiler also accepts; they are named here under std as
// the language has them.
#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::coroutine_traits;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif
