#!/usr/bin/env bash
# Lays the sample files (job positions, lines, default settings) into a working directory,
# each only when absent there, so that what the user saved is kept.
#
#   preparar_demo.sh DIR AMOSTRAS
set -euo pipefail
dir=${1:?usage: preparar_demo.sh DIR AMOSTRAS}
amostras=${2:?usage: preparar_demo.sh DIR AMOSTRAS}
mkdir -p "$dir"
for f in "$amostras"/*; do
    [ -e "$f" ] || continue
    [ -e "$dir/$(basename "$f")" ] || cp "$f" "$dir/"
done
