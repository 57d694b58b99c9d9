#!/usr/bin/env bash
# The balance runner's own tests, on canned round output: reading, sums, comparison and the report.
# Debian's python is preferred, since the charts need its matplotlib; without it the chart tests skip.
set -euo pipefail
cd "$(dirname "$0")/.."
py=python3
if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import matplotlib' 2>/dev/null; then py=/usr/bin/python3; fi
"$py" -m unittest discover -s tools/balance -p 'test_*.py' -q
