// Address-sanitizer defaults of the host program in sanitized builds. Open CASCADE and the picture
// libraries have no frame pointers, so the fast unwinder cuts a leak's stack at their first
// frame; the program's leaks get their whole stack, so that the suppressions match by library.
// ASAN_OPTIONS still overrides this.
#if defined(__SANITIZE_ADDRESS__)
#define DUCTHOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define DUCTHOST_ASAN 1
#endif
#endif

#if defined(DUCTHOST_ASAN)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
#endif
