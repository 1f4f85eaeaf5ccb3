# The environment every fuzzer runs in; sourced by fuzz.sh, and by the test that keeps it
# quiet. A line printed for each input would cost a run most of its time.
#
#   fuzz_environment <detect leaks: 0 or 1>    export it into the current shell

fuzz_environment() {
  export ASAN_OPTIONS=detect_leaks=$1:allocator_may_return_null=1
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
  export QT_QPA_PLATFORM=offscreen
  # Qt warns at each start of a GUI application (the WMF renderer starts one per input)
  # when the session has no runtime folder, or one that others may read: a private one,
  # made once for the shell and removed with it.
  if [ -z "${fuzz_runtime:-}" ]; then
    fuzz_runtime=$(mktemp -d "${TMPDIR:-/tmp}/tessamark-fuzz-runtime.XXXXXX")
    trap 'rm -rf "$fuzz_runtime"' EXIT
  fi
  export XDG_RUNTIME_DIR=$fuzz_runtime
}
