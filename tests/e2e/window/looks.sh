# e2e_look NAME [FILE]: the predicates of a look from FILE (tests/e2e/looks.txt when not given), as words.
e2e_looks_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/looks.txt"
e2e_look() {
  local words file=${2:-$e2e_looks_file}
  words=$(awk -v n="$1" '$1 == n { $1 = ""; print; found = 1 } END { exit !found }' "$file") ||
    { echo "harness: no look '$1' in $file" >&2; exit 2; }
  echo "$words"
}
