#!/usr/bin/env bash
# The include check itself, on a small tree that breaks each of its rules once:
# it must fail and name every break by file and line, and nothing else.
set -uo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=$("$root/scripts/check-includes" "$root/tests/fixtures/includes")
status=$?
fail() { echo "check_includes_test: $1"; echo "$out"; exit 1; }
[ "$status" -eq 1 ] || fail "exit status $status, want 1"
[ "$(printf '%s\n' "$out" | wc -l)" -eq 7 ] || fail "want exactly seven reports"
grep -q 'platform/ui/Widget.h:4: the engine includes a game folder' <<< "$out" || fail "missed the game include"
grep -q 'platform/scene/Core.h:5: the scene core includes another facility' <<< "$out" || fail "missed the scene include"
grep -q 'platform/log/Log.h:3: a leaf folder' <<< "$out" || fail "missed the leaf include"
grep -q 'platform/net/Http.h:4: platform/net includes platform/host, a floor above it' <<< "$out" || fail "missed the facility floor break"
grep -q 'world/Rule.h:4: world includes hero, a floor above it' <<< "$out" || fail "missed the game floor break"
grep -q 'shop/Shop.h:4: shop includes screens, a folder of its own floor' <<< "$out" || fail "missed the same-floor include"
grep -q 'includes/game: a folder that is not on the floor list' <<< "$out" || fail "missed the unplaced folder"
echo "check_includes_test: ok"
