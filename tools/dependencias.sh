#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Sourced by run.sh and test.sh.
pacotes_korventa=(
    g++ clang libclang-rt-14-dev cmake ninja-build pkg-config
    libncurses-dev libgtest-dev libgmock-dev googletest libbenchmark-dev
    tmux
    libcadical-dev                                  # the exact search's satisfiability solver
    libcairo2-dev libgraphviz-dev fonts-dejavu-core # the tools' pictures, graph and print preview
    dpkg-dev                                        # the .deb: dpkg-shlibdeps
    libxlsxwriter-dev                               # korventa-balancear's workbook (--xlsx)
    strace                                          # tests: a save held in its flush
    libcups2-dev                                    # the preview's printing through the print service
    cups-daemon                                     # the print service the printing tests start
    zlib1g-dev                                      # the ESC/P test reads an independent renderer's PDFs
)

instalar_dependencias() {
    local faltam=()
    local p
    for p in "${pacotes_korventa[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || faltam+=("$p")
    done
    [ ${#faltam[@]} -eq 0 ] && return 0
    echo "installing: ${faltam[*]}" >&2
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo[@]}" apt-get update -q &&
        "${sudo[@]}" apt-get install -y -q --no-install-recommends "${faltam[@]}"
}
