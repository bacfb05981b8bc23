#!/usr/bin/env bash
# The system's own code reaches the machine only through the platform: no clock, sleep,
# file, environment or terminal calls outside src/plataforma/ (and the fatal end's last
# resort in src/app/fim.cpp).
set -u
src=${1:?source directory}
padrao='\b(time|sleep|usleep|nanosleep|fopen|open|getenv|setenv|printf|puts|system|popen|localtime|gettimeofday|clock_gettime)\s*\(|std::chrono::(system|steady|high_resolution)_clock|std::(cout|cerr|cin)\b|std::(ifstream|ofstream|fstream)\b|std::filesystem'
achados=$(grep -rnE --include='*.cpp' --include='*.hpp' "$padrao" "$src" \
    | grep -v "^$src/plataforma/" \
    | grep -v "^$src/app/main_" \
    | grep -vE "^$src/app/fim\.cpp:.*fprintf\(stderr" )
if [ -n "$achados" ]; then
    echo "machine access outside the platform:"
    echo "$achados"
    exit 1
fi
exit 0
