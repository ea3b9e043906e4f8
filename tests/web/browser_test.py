#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless (WebGL through SwiftShader), driven over
its DevTools protocol, the site served on 127.0.0.1 by web/serve.py.

    tests/web/browser_test.py [--site build/web/site] [--game build/debug/bubble-siege] [--port 8360]
                              [--shots DIR] [--figures]

Checks: the first scene draws like the native game's; taps advance the tutorial; a unit bought and shot by
touch lands; a reload keeps the data folder; a second tab is refused; a scratch scene leaves the save alone;
a replay recorded natively plays when dropped onto the page. Frame figures are printed, never asserted
(the machine is shared): --figures also plays Level 15 with the built-in player for them.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import png  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
SAVE_FOLDER = '/libsdl/BubbleSiege/BubbleSiege'
WIDTH, HEIGHT = 540, 960


class Check:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def run(self, name, fn, *args):
        started = time.monotonic()
        try:
            fn(*args)
            self.passed += 1
            print(f'PASS {name} ({time.monotonic() - started:.1f} s)', flush=True)
        except Exception:  # noqa: BLE001 - every failure is reported, and the next check runs
            self.failed += 1
            print(f'FAIL {name}', flush=True)
            traceback.print_exc()


def expect(condition, message):
    if not condition:
        raise AssertionError(message)


class Session:
    """A browser, the site's server, and helpers for the game's page."""

    def __init__(self, args):
        self.args = args
        self.base = f'http://127.0.0.1:{args.port}/'
        self.server = subprocess.Popen([sys.executable, os.path.join(ROOT, 'web', 'serve.py'), '--quiet',
                                        '--port', str(args.port), '--root', args.site],
                                       stdout=subprocess.PIPE, text=True)
        line = self.server.stdout.readline()
        expect('http://127.0.0.1' in line, f'the site server did not start: {line!r}')
        self.browser = cdp.Browser(args.port + 1, WIDTH, HEIGHT)

    def close(self):
        self.browser.close()
        self.server.terminate()
        self.server.wait(timeout=10)

    def open(self, query='', tab=None):
        tab = tab or self.browser.new_tab()
        tab.state_expression = ('JSON.stringify(window.bubbleSiege ? {url: location.href, mode: bubbleSiege.mode, '
                                'frames: bubbleSiege.frames, message: bubbleSiege.message, '
                                'log: bubbleSiege.log.slice(-6)} : {url: location.href})')
        tab.send('Page.bringToFront')  # a tab in the background gets no animation frames
        tab.send('Page.enable')
        tab.send('Runtime.enable')
        tab.send('Emulation.setDeviceMetricsOverride', width=WIDTH, height=HEIGHT, deviceScaleFactor=1, mobile=True)
        tab.send('Emulation.setTouchEmulationEnabled', enabled=True, maxTouchPoints=1)
        tab.send('Page.navigate', url=self.base + query)
        return tab

    @staticmethod
    def started(tab, timeout=60):
        """Waits for the first drawn frame; returns its time from the page's start, in ms."""
        tab.wait_for('window.bubbleSiege && (bubbleSiege.firstFrameAt !== null || bubbleSiege.message)', timeout)
        message = tab.evaluate('bubbleSiege.message || ""')
        expect(not message, f'the page says: {message}')
        return tab.evaluate('bubbleSiege.firstFrameAt')

    @staticmethod
    def frames_after(tab, n, timeout=60):
        """Waits until n more frames are drawn."""
        start = tab.evaluate('bubbleSiege.frames')
        tab.wait_for(f'bubbleSiege.frames >= {start + n}', timeout)

    @staticmethod
    def tap(tab, x, y, hold_frames=3):
        """A touch at canvas pixel (x, y) of the 1080 x 1920 game, as a finger on the page."""
        px, py = x * WIDTH / 1080, y * HEIGHT / 1920
        tab.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': px, 'y': py}])
        Session.frames_after(tab, hold_frames)
        tab.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        Session.frames_after(tab, 2)

    @staticmethod
    def drag(tab, start, end, steps=12):
        """A finger from one canvas pixel to another, released there."""
        sx, sy = start[0] * WIDTH / 1080, start[1] * HEIGHT / 1920
        ex, ey = end[0] * WIDTH / 1080, end[1] * HEIGHT / 1920
        tab.send('Input.dispatchTouchEvent', type='touchStart', touchPoints=[{'x': sx, 'y': sy}])
        Session.frames_after(tab, 2)
        for i in range(1, steps + 1):
            t = i / steps
            tab.send('Input.dispatchTouchEvent', type='touchMove',
                     touchPoints=[{'x': sx + (ex - sx) * t, 'y': sy + (ey - sy) * t}])
            Session.frames_after(tab, 1)
        Session.frames_after(tab, 3)
        tab.send('Input.dispatchTouchEvent', type='touchEnd', touchPoints=[])
        Session.frames_after(tab, 2)

    @staticmethod
    def files(tab, folder=SAVE_FOLDER):
        """The data folder's files (name: text) as the game sees them."""
        return tab.evaluate(f'''(() => {{
            const FS = Module.FS, out = {{}};
            const walk = (dir) => {{
                for (const name of FS.readdir(dir)) {{
                    if (name === '.' || name === '..') continue;
                    const path = dir + '/' + name, st = FS.stat(path);
                    if (FS.isDir(st.mode)) walk(path);
                    else out[path.slice({len(folder) + 1})] = FS.readFile(path, {{encoding: 'binary'}}).length + ':' +
                        (name.endsWith('.json') ? FS.readFile(path, {{encoding: 'utf8'}}) : '');
                }}
            }};
            try {{ walk('{folder}'); }} catch (e) {{ return {{}}; }}
            return out;
        }})()''')

    def shot(self, tab, name):
        path = os.path.join(self.args.shots, name)
        tab.screenshot(path)
        return path


def native_screenshot(game, scene_args, frames, out):
    with tempfile.TemporaryDirectory() as data:
        subprocess.run([game, '--headless', '--data-dir', data, '--frames', str(frames), '--screenshot', out,
                        *scene_args], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120)


def frame_intervals(tab, count):
    """The last `count` intervals between drawn frames, in ms."""
    return tab.evaluate(f'''(() => {{
        const p = bubbleSiege, n = Math.min({count}, p.frames - 1), out = [];
        for (let i = p.frames - n; i < p.frames; ++i)
            out.push(p.frameTimes[i % p.frameTimes.length] - p.frameTimes[(i - 1) % p.frameTimes.length]);
        return out;
    }})()''')


def blue_share(picture, box=(230, 225, 310, 285)):
    """The share of clearly blue pixels (the player's units) in a box of a 540 x 960 page screenshot."""
    x0, y0, x1, y1 = box
    blue = 0
    for row in picture[2][y0:y1]:
        for x in range(x0, x1):
            r, g, b = row[3 * x], row[3 * x + 1], row[3 * x + 2]
            blue += b > r + 60 and b > g + 20
    return blue / ((x1 - x0) * (y1 - y0))


def p99(values):
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(0.99 * len(ordered)))]


# The checks -------------------------------------------------------------------------------------------------

def first_scene_draws(s):
    tab = s.open()
    first = s.started(tab)
    print(f'  page load to first drawn frame: {first:.0f} ms (fresh profile, the first-run battle)')
    s.frames_after(tab, 150)
    web = s.shot(tab, 'web-first-battle.png')
    native = os.path.join(s.args.shots, 'native-first-battle.png')
    native_screenshot(s.args.game, [], 150 + 2, native)
    diff = png.difference(png.shrink(png.read(native), WIDTH, HEIGHT), png.read(web))
    print(f'  difference from the native screenshot of the same frame count: {100 * diff:.1f} %')
    expect(diff < 0.08, f'the page draws the first battle unlike the native game ({100 * diff:.1f} % apart)')
    s.first_tab = tab


def tutorial_and_touch(s):
    tab = s.first_tab
    before = s.files(tab)
    # "Defend the land!" and "Buy a unit": their OK button, by touch; then the dagger's slot.
    s.tap(tab, 540, 966)
    s.frames_after(tab, 40)
    s.tap(tab, 540, 966)
    s.frames_after(tab, 40)
    s.tap(tab, 540, 1770)
    s.frames_after(tab, 40)
    s.shot(tab, 'web-bought.png')
    # "Aim and shoot": OK, then a drag up, released to shoot into the grid.
    s.tap(tab, 540, 966)
    s.frames_after(tab, 40)
    grid_before = png.read(s.shot(tab, 'web-aiming-before.png'))
    s.drag(tab, (540, 1320), (540, 620))  # from just above the cannon, up through the gap in the enemy line
    s.frames_after(tab, 150)
    grid_after = png.read(s.shot(tab, 'web-after-shot.png'))
    # The unit flew up through the gap and stuck at the top of the grid, under the wall: blue there now.
    blue_before, blue_after = blue_share(grid_before), blue_share(grid_after)
    print(f'  blue at the top of the gap: {100 * blue_before:.0f} % before the shot, {100 * blue_after:.0f} % after')
    expect(blue_before < 0.03 and blue_after > 0.1, 'the shot unit did not land at the top of the gap')
    expect(s.files(tab) != before, 'nothing in the data folder changed while the battle was played by touch')


def reload_keeps_data(s):
    tab = s.first_tab
    s.frames_after(tab, 30)
    before = {k: v for k, v in s.files(tab).items() if not k.startswith('replays/')}
    flushes = tab.evaluate('bubbleSiege.saveFlushes')
    expect(before, 'the data folder is empty before the reload')
    tab.evaluate('window.bubbleSiegeBeforeReload = true')
    tab.send('Page.reload')
    tab.wait_for('!window.bubbleSiegeBeforeReload && window.bubbleSiege', 60)  # the new page, not the old one
    s.started(tab)
    after = s.files(tab)
    lost = [k for k, v in before.items() if after.get(k, '').split(':')[0] < v.split(':')[0]]
    expect(not lost, f'the reload lost {lost}')
    print(f'  kept across the reload: {sorted(before)} ({flushes} writes to IndexedDB before it)')


def second_tab_refused(s):
    other = s.open()
    other.wait_for('window.bubbleSiege && bubbleSiege.mode === "refused"', 30)
    title = other.evaluate('bubbleSiege.message')
    expect(title == 'Bubble Siege is open elsewhere', f'the second tab says {title!r}')
    expect(not other.evaluate('typeof Module === "object"'), 'the refused tab started the game')
    other.close()


def kept_files(s, tab):
    """The data folder's files but the two that the running tab itself appends to as it plays."""
    return {name: text for name, text in s.files(tab).items()
            if name not in ('replays/last.replay', 'analytics.jsonl')}


def scratch_scene_leaves_save(s):
    before = kept_files(s, s.first_tab)
    tab = s.open('?scene=MainMenu')
    s.started(tab)
    s.frames_after(tab, 30)
    s.shot(tab, 'web-menu.png')
    expect(tab.evaluate('bubbleSiege.mode') == 'scratch', 'a chosen scene is not played in a scratch folder')
    expect(not s.files(tab), 'a chosen scene opened the saved data folder')
    tab.close()
    expect(kept_files(s, s.first_tab) == before, 'a chosen scene changed the save')


def replay_drop(s):
    with tempfile.TemporaryDirectory() as data:
        replay = os.path.join(data, 'battle.replay')
        native = subprocess.run([s.args.game, '--headless', '--data-dir', os.path.join(data, 'd'), '--scene',
                                 'Level 2', '--autoplay', '--frames', '600', '--seed', '7', '--record', replay,
                                 '--state-hash'], check=True, capture_output=True, text=True, timeout=300)
        native_hash = [ln for ln in native.stdout.splitlines() if ln.startswith('State hash:')][-1]
        with open(replay, 'rb') as f:
            data_bytes = list(f.read())
    tab = s.open('?scene=MainMenu')
    s.started(tab)
    tab.evaluate(f'''(() => {{
        const dt = new DataTransfer();
        dt.items.add(new File([new Uint8Array({json.dumps(data_bytes)})], 'battle.replay'));
        document.dispatchEvent(new DragEvent('drop', {{dataTransfer: dt, bubbles: true}}));
    }})()''')
    tab.wait_for('location.search === "?replay" && window.bubbleSiege && bubbleSiege.mode === "replay"', 30)
    web_hash = tab.wait_for('bubbleSiege.log.find(l => l.startsWith("State hash:"))', 300)
    shown = tab.evaluate('document.getElementById("replay-end").textContent')
    expect(web_hash in shown, f'the page does not show the state hash at the replay\'s end: {shown!r}')
    print(f'  native {native_hash}; in the page {web_hash}: {"the same" if native_hash == web_hash else "DIFFERENT"}')
    s.shot(tab, 'web-replay-end.png')
    tab.close()


def figures(s):
    tab = s.open('?scene=Level%2015&autoplay&frame-stats&frames=1000&seed=1')
    s.started(tab)
    tab.wait_for('bubbleSiege.frames >= 400', 120)
    s.shot(tab, 'web-battle.png')  # before the run ends and the window goes
    line = tab.wait_for('bubbleSiege.log.find(l => l.startsWith("Frame stats:"))', 300)
    intervals = frame_intervals(tab, 900)
    print(f'  Level 15 with autoplay, {len(intervals)} frame intervals: median {statistics.median(intervals):.1f} ms, '
          f'p99 {p99(intervals):.1f} ms, max {max(intervals):.1f} ms')
    print(f'  the frame\'s own work: {line}')
    tab.close()


def main():
    parser = argparse.ArgumentParser(description='The browser build in headless Chromium')
    parser.add_argument('--site', default=os.path.join(ROOT, 'build', 'web', 'site'))
    parser.add_argument('--game', default=os.path.join(ROOT, 'build', 'debug', 'bubble-siege'))
    parser.add_argument('--port', type=int, default=int(os.environ.get('BUBBLE_WEB_TEST_PORT', '8360')))
    parser.add_argument('--shots', default=None)
    parser.add_argument('--figures', action='store_true')
    args = parser.parse_args()
    args.shots = args.shots or tempfile.mkdtemp(prefix='bubble-siege-web-shots-')
    os.makedirs(args.shots, exist_ok=True)
    check = Check()
    s = Session(args)
    try:
        check.run('the first scene draws', first_scene_draws, s)
        if hasattr(s, 'first_tab'):
            check.run('taps advance the tutorial; a unit bought and shot by touch', tutorial_and_touch, s)
            check.run('a reload keeps the data folder', reload_keeps_data, s)
            check.run('a second tab is refused', second_tab_refused, s)
            check.run('a chosen scene plays in a scratch folder', scratch_scene_leaves_save, s)
        check.run('a dropped replay plays', replay_drop, s)
        if args.figures:
            check.run('figures', figures, s)
    finally:
        s.close()
    print(f'screenshots in {args.shots}')
    print(f'web: {check.passed} passed, {check.failed} failed')
    return 1 if check.failed else 0


if __name__ == '__main__':
    sys.exit(main())
