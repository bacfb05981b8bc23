#!/usr/bin/env bash
# The system's own code reaches the machine only through the platform: no clock, sleep,
# file, environment or terminal calls outside src/plataforma/ and the program's entry
# points (src/app/main_*.cpp), nor in the fatal end's last resort (src/nucleo/fim.cpp).
# Comments are not code: what follows // is left out.
set -u
src=${1:?source directory}
padrao='\b(time|sleep|usleep|nanosleep|fopen|open|getenv|setenv|printf|puts|system|popen|localtime|gettimeofday|clock_gettime)\s*\(|std::chrono::(system|steady|high_resolution)_clock|std::(cout|cerr|cin)\b|std::(ifstream|ofstream|fstream)\b|std::filesystem'
achados=$(find "$src" \( -name '*.cpp' -o -name '*.hpp' \) \
    ! -path "$src/plataforma/*" ! -path "$src/app/main_*" ! -path "$src/nucleo/fim.cpp" -print0 |
    xargs -0 awk '{ sub(/\/\/.*$/, ""); print FILENAME ":" FNR ": " $0 }' |
    grep -E "^[^:]*:[0-9]+: .*($padrao)")
if [ -n "$achados" ]; then
    echo "machine access outside the platform:"
    echo "$achados"
    exit 1
fi
exit 0
