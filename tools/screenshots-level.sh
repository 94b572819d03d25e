#!/usr/bin/env bash
# Plays the level scene in the real window under Xvfb with xdotool, the way a
# player does with mouse and keyboard, and saves what the player sees:
#   splash (agree) -> menu -> shop -> level select -> level 1: instruction panel, play, pause,
#   the fight, the key, mission complete -> next level -> level 2 -> a loss.
#   With --timeout, level 2 is lost by running out of time instead (about 4 min).
# Pictures go to OUT (default /tmp/level-shots): instruction.png, play.png,
# pause.png, fight.png, mission-complete.png, level2.png, failed.png.
#
#   tools/screenshots-level.sh [--timeout] [OUT]
set -euo pipefail
cd "$(dirname "$0")/.."

timeout_loss=0
if [ "${1:-}" = "--timeout" ]; then timeout_loss=1; shift; fi
out=${1:-/tmp/level-shots}
mkdir -p "$out"
prefs=$(mktemp -u /tmp/level-shots-prefs.XXXXXX.sqlite)
numfile=$(mktemp)

# A display of our own: Xvfb picks a free number and writes it to the file.
Xvfb -displayfd 3 -screen 0 1280x720x24 3>"$numfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 50); do [ -s "$numfile" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$numfile")
rm -f "$numfile"
LIBGL_ALWAYS_SOFTWARE=1 ./build/mecha --prefs "$prefs" >"$out/game.log" 2>&1 &
game=$!
trap 'kill $game $xvfb 2>/dev/null || true; rm -f "$prefs"*' EXIT

shot() { xwd -root | python3 tools/xwd2png.py "$out/$1.png"; echo "screenshot: $out/$1.png"; }
click() {  # SCENE PATH: a click on the middle of that interface element
    read -r x y < <(tools/ui_where.py "$1" "$2")
    xdotool mousemove "$x" "$y" mousedown 1
    sleep 0.12
    xdotool mouseup 1
}
hold() {  # KEY SECONDS
    xdotool keydown "$1"
    sleep "$2"
    xdotool keyup "$1"
}

sleep 4                                         # the launch's privacy notice, 3 s into the splash
click Splash /Splash/policy/Box/Agree
sleep 4                                         # the menu's loading bar
click MainMenu /Canvas/Menu/PlayGroup/Play
sleep 4                                         # Loading_Characters
click InappScene /Canvas/Play
sleep 1.5
click LevelManager /Canvas/Levels/Level1
sleep 5                                         # 0.8 s, then Loading's 3 s
shot instruction
click MainScene /Canvas/InstructionPanel/Box/Continue
sleep 0.5
hold w 1.2                                      # into the street: the two enemies see the robot
shot play
click MainScene /Canvas/HUD/PauseButton
sleep 0.5
shot pause
click MainScene /Canvas/PausePanel/Box/Resume
# The fight: they come to the robot; it faces them and strikes.
for i in $(seq 1 30); do
    hold f 0.15
    sleep 0.4
    if [ "$i" = 12 ]; then shot fight; fi
done
# On to the key beyond the crossing, sprinting, picking up the coins on the way.
xdotool keydown w
hold Shift_L 5.5
xdotool keyup w
sleep 7                                         # three waits of 2 s
shot mission-complete
click MainScene /Canvas/MissionCompletePanel/Box/Next
sleep 4                                         # Loading_Levels
click LevelManager /Canvas/Levels/Level2
sleep 5
click MainScene /Canvas/InstructionPanel/Box/Continue
sleep 1
shot level2
if [ "$timeout_loss" = 1 ]; then
    sleep 215                                   # level 2's mission time runs out
else
    hold w 4                                    # straight into the enemies, arms down
    sleep 40
fi
shot failed
grep -E "navmesh|ERROR" "$out/game.log" | head -5 || true
