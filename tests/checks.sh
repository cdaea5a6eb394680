# Sourced by the end-to-end scripts: `check NAME COMMAND...` runs the command, says whether it
# held, and counts it in $passed or $failed.
passed=0
failed=0

check() { # name, then a command that must succeed
  local name=$1; shift
  if "$@"; then
    echo "ok: $name"; passed=$((passed + 1))
  else
    echo "FAILED: $name"; failed=$((failed + 1))
  fi
}
