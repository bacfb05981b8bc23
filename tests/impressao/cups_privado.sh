#!/usr/bin/env bash
# A print service of the test's own: cupsd over a directory of its own, listening on a
# socket there, with two queues, "arquivo" (the default) and "outra", each writing every
# job into a file of that directory (saida/FILA, the document as sent, and
# saida/FILA.titulo, the job's title). Sourced; iniciarCups DIR starts it and points
# CUPS_SERVER at it, pararCups stops it. iniciarCups answers 77 (skip) when the machine
# has no cupsd or it does not start, saying why.

iniciarCups() {
    local d=$1
    cups_dir=$d
    local cupsd
    cupsd=$(command -v cupsd || echo /usr/sbin/cupsd)
    [ -x "$cupsd" ] || { echo "SKIP: no cupsd here (Debian's cups-daemon)"; return 77; }
    mkdir -p "$d"/{spool,tmp,cache,state,log,saida,bin/backend,bin/filter}
    chmod 755 "$d" "$d/bin" "$d/bin/backend"
    chmod 777 "$d/saida"
    ln -s /usr/lib/cups/daemon "$d/bin/daemon"
    ln -s /usr/lib/cups/notifier "$d/bin/notifier"
    # The queues' device: the document, as the service hands it on, into a file.
    cat >"$d/bin/backend/arquivo" <<'SH'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct arquivo "Unknown" "Arquivo"'; exit 0; }
destino=${DEVICE_URI#arquivo:}
printf '%s\n' "$3" >"$destino.titulo"
if [ -n "$6" ]; then cat "$6"; else cat; fi >"$destino.tmp" && mv "$destino.tmp" "$destino"
SH
    chmod 700 "$d/bin/backend/arquivo" # run as root by a cupsd that runs as root
    cat >"$d/cupsd.conf" <<CONF
Listen $d/cups.sock
LogLevel warn
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
    cat >"$d/cups-files.conf" <<CONF
ServerRoot $d
ServerBin $d/bin
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
CONF
    cat >"$d/printers.conf" <<CONF
<DefaultPrinter arquivo>
DeviceURI arquivo:$d/saida/arquivo
State Idle
Accepting Yes
Shared No
</DefaultPrinter>
<Printer outra>
DeviceURI arquivo:$d/saida/outra
State Idle
Accepting Yes
Shared No
</Printer>
CONF
    "$cupsd" -f -c "$d/cupsd.conf" -s "$d/cups-files.conf" >"$d/log/cupsd" 2>&1 &
    cups_pid=$!
    export CUPS_SERVER=$d/cups.sock
    local i
    for ((i = 0; i < 100; i++)); do
        [ -S "$d/cups.sock" ] && return 0
        kill -0 "$cups_pid" 2>/dev/null || break
        sleep 0.1
    done
    echo "SKIP: cupsd did not start here:"
    cat "$d/log/cupsd" "$d/log/error_log" 2>/dev/null | tail -5
    pararCups
    return 77
}

pararCups() {
    [ -n "${cups_pid:-}" ] || return 0
    kill "$cups_pid" 2>/dev/null
    wait "$cups_pid" 2>/dev/null
    cups_pid=
}

# Waits up to 20 s for the queue's file; the job goes through the service on its own time.
esperarImpresso() { # FILA
    local i
    for ((i = 0; i < 200; i++)); do
        [ -s "$cups_dir/saida/$1" ] && [ -s "$cups_dir/saida/$1.titulo" ] && return 0
        sleep 0.1
    done
    echo "nothing printed on queue $1"
    tail -5 "$cups_dir/log/error_log" 2>/dev/null
    return 1
}

# The pages of a PDF that cairo wrote: one "/Type /Page" object each.
paginasPdf() {
    grep -ac '/Type /Page\b' "$1"
}
