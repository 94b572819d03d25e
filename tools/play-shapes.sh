#!/usr/bin/env bash
# Plays the screens in the real window under Xvfb with xdotool, as a new player
# does, on a phone held sideways and on a tablet, and saves what the player
# sees at each step:
#   splash (privacy notice, agree) -> menu -> the hub (sign-in, the wheel, back)
#   -> shop (the next robot, coins from the developer's R key, buy, play)
#   -> level select -> level 1's briefing -> play -> pause -> home.
# Pictures go to OUT/WxH/ (default /tmp/shape-play), one folder per size.
#
#   tools/play-shapes.sh [OUT] [SIZE ...]     (sizes default to 2400x1080 2048x1536)
set -euo pipefail
cd "$(dirname "$0")/.."

out=${1:-/tmp/shape-play}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(2400x1080 2048x1536)

play() {  # SIZE
    local size=$1 dir="$out/$1" numfile prefs xvfb game
    mkdir -p "$dir"
    prefs=$(mktemp -u /tmp/shape-play-prefs.XXXXXX.sqlite)
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${size}x24" 3>"$numfile" >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 50); do [ -s "$numfile" ] && break; sleep 0.1; done
    export DISPLAY=:$(cat "$numfile")
    rm -f "$numfile"
    LIBGL_ALWAYS_SOFTWARE=1 ./build/mecha --publisher-sim --size "$size" --prefs "$prefs" >"$dir/game.log" 2>&1 &
    game=$!

    shot() { xwd -root | python3 tools/xwd2png.py "$dir/$1.png"; echo "screenshot: $dir/$1.png"; }
    click() {  # SCENE PATH: a click on the middle of that interface element
        read -r x y < <(tools/ui_where.py --size "$size" "$1" "$2")
        xdotool mousemove "$x" "$y" mousedown 1
        sleep 0.12
        xdotool mouseup 1
    }
    key() { xdotool keydown "$1"; sleep 0.1; xdotool keyup "$1"; }

    sleep 1.5
    shot splash
    sleep 3                                     # the privacy notice, 3 s into the splash
    shot privacy-notice
    click Splash /Splash/policy/Box/Agree
    sleep 4                                     # the menu's loading bar
    shot main-menu
    click MainMenu /Canvas/Welfare
    sleep 1.5
    shot hub-sign-in
    click Home /AdMore/签到/Box/Close
    sleep 0.5
    shot hub
    click Home /Canvas/Welfare/Wheel
    sleep 0.5
    click Home /AdMore/抽奖/主抽奖/领取
    sleep 3
    shot hub-wheel-spinning
    click Home /AdMore/抽奖/主抽奖/关闭
    sleep 0.5
    click Home /Canvas/Back
    sleep 1
    shot back-on-the-menu
    click MainMenu /Canvas/Menu/PlayGroup/Play
    sleep 4                                     # Loading_Characters
    shot shop
    click InappScene /Canvas/Next
    sleep 0.5
    shot shop-locked
    key r                                       # the developer's coins, twice: enough for the next robot
    sleep 0.3
    key r
    sleep 0.3
    click InappScene /Canvas/Buy
    sleep 0.6
    shot shop-bought
    sleep 2.5
    shot shop-after
    click InappScene /Canvas/Play
    sleep 4.5                                   # Loading_Levels
    shot level-select
    click LevelManager /Canvas/Levels/Level1
    sleep 5                                     # 0.8 s, then Loading's 3 s
    shot briefing
    click MainScene /Canvas/InstructionPanel/Box/Continue
    sleep 1.5
    shot play
    click MainScene /Canvas/HUD/PauseButton
    sleep 0.5
    shot pause
    click MainScene /Canvas/PausePanel/Box/Home
    sleep 5
    shot home
    kill $game $xvfb 2>/dev/null || true
    wait $game 2>/dev/null || true
    rm -f "$prefs"*
    grep -E "ERROR|error:" "$dir/game.log" | grep -v "Could not resolve host" | head -5 || true
}

for s in "${sizes[@]}"; do play "$s"; done
