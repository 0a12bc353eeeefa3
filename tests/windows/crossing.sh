#!/usr/bin/env bash
# crossing.sh CASE WINDOWS_BUILD LINUX_BUILD DATA EMULATOR...: one crossing of the
# Windows programs of WINDOWS_BUILD, run through EMULATOR (Wine), with the Linux ones
# of LINUX_BUILD ($BUILD_DIR when set), each in a folder with the library's files:
#   hosts    the C hosts (LoadLibrary by name, and linked through the import library)
#            send a frame through signlink.dll to the Linux signsim on 127.0.0.2 and
#            read the reply with SF_GetReturnValue;
#   cli      so does signlink-cli.exe;
#   signsim  signsim.exe answers the Linux library (signlink-cli) on 127.0.0.3;
#   serial   signlink-cli.exe sends through COM5, which the Wine prefix maps to the
#            pseudo-terminal of a Linux signsim (dosdevices/com5), with the comm API.
set -euo pipefail
case=$1 windows=$2 linux=${BUILD_DIR:-$3} data=$4
shift 4
emulator=("$@")
work=$(mktemp -d "$windows/crossing-$case-XXXXXX")
pids=()
finish() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  [ "$case" = serial ] && rm -f "$WINEPREFIX/dosdevices/com5"
  rm -rf "$work"
}
trap finish EXIT

# Starts a signsim (its command in the arguments) and waits for its readiness line;
# sets sim_port and appends the process to pids.
start_sim() {
  local fifo=$work/ready-$RANDOM
  mkfifo "$fifo"
  "$@" > "$fifo" &
  pids+=($!)
  local line=""
  exec 9< "$fifo"
  while IFS= read -r -t 120 line <&9; do
    line=${line%$'\r'}
    [[ $line == "signsim ready"* ]] && break
  done
  exec 9<&-
  rm -f "$fifo"
  [[ $line == "signsim ready"* ]] || { echo "signsim did not get ready: $*"; return 1; }
  sim_port=${line##*:}
  sim_port=${sim_port%% *}
}

# A folder with the library's two input files for a TCP sign at $2:$3.
library_folder() {
  local folder=$1 host=$2 port=$3
  mkdir -p "$folder"
  cp "$data/CmdSet.cfg" "$folder/"
  printf '[Setup]\nCommuPort=TCP\n[Argv]\nScreenID=65278\nBroadCastId=%s\nPort=%s\n' "$host" "$port" \
    > "$folder/SendFrame.cfg"
}

# Writes VRAM with signlink-cli.exe in the current folder and reads the reply.
cli_sends() {
  "${emulator[@]}" ./signlink-cli.exe cmdset VRAM 4 Hello && "${emulator[@]}" ./signlink-cli.exe frame VRAM &&
    "${emulator[@]}" ./signlink-cli.exe send && "${emulator[@]}" ./signlink-cli.exe reply 0
}

# Checks the log of a run ($1) for its pattern ($2); shows the log when it is not there.
answered() {
  if grep -q "$2" "$1"; then
    tr -d '\r' < "$1" | grep 'loaded as\|reply:\|^data=' || true
  else
    cat "$1"
    return 1
  fi
}

case $case in
  hosts)
    start_sim "$linux/bin/signsim" --tcp 127.0.0.2:0
    for host in host-loadlibrary host-linked; do
      folder=$work/$host
      library_folder "$folder" 127.0.0.2 "$sim_port"
      cp "$windows/signlink.dll" "$windows/examples/$host.exe" "$folder/"
      (cd "$folder" && "${emulator[@]}" "./$host.exe") > "$folder/out.log" 2>&1 || true
      answered "$folder/out.log" "frames 1, answered 1, reply:"
    done
    ;;
  cli)
    start_sim "$linux/bin/signsim" --tcp 127.0.0.2:0
    library_folder "$work/cli" 127.0.0.2 "$sim_port"
    cp "$windows/signlink.dll" "$windows/signlink-cli.exe" "$work/cli/"
    (cd "$work/cli" && cli_sends) > "$work/out.log" 2>&1 || true
    answered "$work/out.log" "FramesSuccess=1 Frames=1"
    ;;
  signsim)
    start_sim "${emulator[@]}" "$windows/signsim.exe" --tcp 127.0.0.3:0
    library_folder "$work/sign" 127.0.0.3 "$sim_port"
    cli=("$linux/bin/signlink-cli" --library "$linux/bin/libsignlink.so")
    (export SIGNLINK_DIR=$work/sign && "${cli[@]}" cmdset VRAM 4 Hello && "${cli[@]}" frame VRAM &&
      "${cli[@]}" send && "${cli[@]}" reply 0) > "$work/out.log" 2>&1 || true
    answered "$work/out.log" "FramesSuccess=1 Frames=1"
    ;;
  serial)
    start_sim "$linux/bin/signsim" --pty "$work/sign-tty"
    ln -sfn "$(readlink "$work/sign-tty")" "$WINEPREFIX/dosdevices/com5"
    folder=$work/serial
    mkdir -p "$folder"
    cp "$data/CmdSet.cfg" "$windows/signlink.dll" "$windows/signlink-cli.exe" "$folder/"
    printf '[Setup]\nCommuPort=RS232\n[Argv]\nCOM=5\nScreenID=1\n[ComPort]\nBaudRate=115200\nWaitTimeMs=1000\n' \
      > "$folder/SendFrame.cfg"
    (cd "$folder" && cli_sends) > "$work/out.log" 2>&1 || true
    answered "$work/out.log" "FramesSuccess=1 Frames=1"
    ;;
  *)
    echo "crossing.sh: no case '$case'" >&2
    exit 2
    ;;
esac
