#!/usr/bin/env bash
# The real program on a real terminal (tmux): the start-up picture, the main menu,
# option 6, exit code 0, and the terminal settings as they were before.
set -u
programa=${1:?usage: inicio_tmux.sh KORVENTA}
command -v tmux >/dev/null || { echo "tmux is missing"; exit 1; }

sock=korventa-e2e-$$
dir=$(mktemp -d "${TMPDIR:-/tmp}/korventa-e2e.XXXXXX")
trap 'tmux -L "$sock" kill-server 2>/dev/null; rm -rf "$dir"' EXIT

cat >"$dir/pane.sh" <<SH
cd "$dir" || exit 1
stty -g >antes
"$programa"
echo \$? >codigo
stty -g >depois
sleep 60
SH
tmux -L "$sock" -f /dev/null new-session -d -x 80 -y 25 -s k "sh $dir/pane.sh"

tela() { tmux -L "$sock" capture-pane -t k -p; }
esperar() { # TEXT SECONDS
    local i
    for ((i = 0; i < $2 * 10; i++)); do
        tela | grep -q -- "$1" && return 0
        sleep 0.1
    done
    echo "did not see: $1"
    tela
    exit 1
}

esperar '⣿' 10                      # the picture, drawn in braille
tmux -L "$sock" send-keys -t k Enter
esperar 'FIM DE TRABALHO' 10         # the main menu (the notices take three seconds)
sleep 3.5
tmux -L "$sock" send-keys -t k Up Enter
for ((i = 0; i < 100; i++)); do
    [ -s "$dir/codigo" ] && [ -s "$dir/depois" ] && break
    sleep 0.1
done
[ -s "$dir/codigo" ] || { echo "the program did not end"; tela; exit 1; }
codigo=$(cat "$dir/codigo")
[ "$codigo" = 0 ] || { echo "exit code $codigo"; exit 1; }
cmp -s "$dir/antes" "$dir/depois" || { echo "terminal settings not restored"; exit 1; }
tela | grep -q 'FIM DE TRABALHO' && { echo "the program's screen is still shown"; exit 1; }
echo ok
