# e2e_look NAME: the predicates of a look from tests/e2e/looks.txt, as words.
e2e_looks_file="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/looks.txt"
e2e_look() {
  local words
  words=$(awk -v n="$1" '$1 == n { $1 = ""; print; found = 1 } END { exit !found }' "$e2e_looks_file") ||
    { echo "harness: no look '$1' in $e2e_looks_file" >&2; exit 2; }
  echo "$words"
}
