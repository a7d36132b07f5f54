#!/usr/bin/env bash
# Checks that every include of the core, the desktop program and the command-line tool runs down
# the layers written below (a folder may include its own and lower layers, never higher or
# sibling ones), and that no two units include each other, directly or round a loop.
# Usage: include_direction_test.sh [REPOSITORY_TOP]
set -euo pipefail
cd "${1:-$(dirname "$0")/../..}"

# Lowest first. Folders on one line are siblings: neither includes the other.
layers=(
  "core"
  "core/platform"
  "core/util"
  "core/messages"
  "core/formats"
  "core/settings"
  "core/operations"
  "core/checks"
  "app/services cli"
  "app/widgets"
  "app/editor"
  "app"
)
declare -A rank
for i in "${!layers[@]}"; do
  for folder in ${layers[$i]}; do rank[$folder]=$i; done
done
# cli stands beside the whole desktop program: it may use the core and nothing of app/.
cli_rank=${rank[cli]}

failures=0
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=$(dirname "$file")
  while IFS= read -r included; do
    to=$(dirname "$included")
    [ -n "${rank[$to]+set}" ] || continue
    allowed=1
    if [ "$to" = "$from" ]; then
      allowed=1
    elif [ "$from" = cli ] || [ "${to%%/*}" = cli ]; then
      # The tool and the desktop program never include each other.
      [ "${to%%/*}" = core ] && [ "${rank[$to]}" -le "$cli_rank" ] || allowed=0
    elif [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
      allowed=0
    fi
    if [ "$allowed" = 0 ]; then
      echo "$file includes $included: $from may include only the layers below it"
      failures=$((failures + 1))
    fi
    # Units, not files: a header and its source are one.
    echo "${file%.*} ${included%.*}" >>"$edges"
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find core app cli -name '*.cpp' -o -name '*.hpp' | sort)

# tsort names the units of each loop it finds.
if ! loops=$(awk '$1 != $2' "$edges" | tsort 2>&1 >/dev/null) || [ -n "$loops" ]; then
  echo "units that include each other round a loop:"
  echo "$loops" | sed -n 's/^tsort: //p' | grep -v 'input contains a loop'
  failures=$((failures + 1))
fi

if [ "$failures" -gt 0 ]; then
  echo "$failures include(s) against the layers"
  exit 1
fi
echo "every include runs down the layers"
