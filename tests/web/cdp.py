"""A small client of Chromium's DevTools protocol, on Python's standard library alone: starts a headless
Chromium with a fresh profile, opens tabs and talks to each over its websocket."""
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import tempfile
import time
import urllib.request


class ProtocolError(RuntimeError):
    pass


class WebSocket:
    """A websocket client, enough for the DevTools protocol: text messages, any length."""

    def __init__(self, url, timeout=60.0):
        assert url.startswith('ws://')
        host_port, path = url[5:].split('/', 1)
        host, port = host_port.split(':')
        self.sock = socket.create_connection((host, int(port)), timeout=timeout)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f'GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n'
                           f'Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n')
                          .encode())
        head = b''
        while b'\r\n\r\n' not in head:
            chunk = self.sock.recv(4096)
            if not chunk:
                raise ProtocolError('the websocket closed during its handshake')
            head += chunk
        head, self.buffer = head.split(b'\r\n\r\n', 1)
        if b' 101 ' not in head.split(b'\r\n', 1)[0]:
            raise ProtocolError('websocket refused: ' + head.decode(errors='replace'))

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 20)
            if not chunk:
                raise ProtocolError('the websocket closed')
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def send(self, text):
        payload = text.encode()
        mask = os.urandom(4)
        n = len(payload)
        if n < 126:
            header = struct.pack('!BB', 0x81, 0x80 | n)
        elif n < 1 << 16:
            header = struct.pack('!BBH', 0x81, 0x80 | 126, n)
        else:
            header = struct.pack('!BBQ', 0x81, 0x80 | 127, n)
        masked = bytes(b ^ mask[i % 4] for i, b in enumerate(payload))
        self.sock.sendall(header + mask + masked)

    def receive(self):
        message = b''
        while True:
            b0, b1 = self._read(2)
            n = b1 & 0x7f
            if n == 126:
                n = struct.unpack('!H', self._read(2))[0]
            elif n == 127:
                n = struct.unpack('!Q', self._read(8))[0]
            payload = self._read(n)
            opcode = b0 & 0x0f
            if opcode == 0x8:
                raise ProtocolError('the websocket was closed by the browser')
            if opcode == 0x9:  # ping
                continue
            message += payload
            if b0 & 0x80:
                return message.decode()

    def close(self):
        try:
            self.sock.close()
        except OSError:
            pass


class Tab:
    """One page: commands, and the events that came in between."""

    def __init__(self, browser, target):
        self.browser = browser
        self.id = target['id']
        self.ws = WebSocket(target['webSocketDebuggerUrl'])
        self.next_id = 0
        self.events = []
        self.state_expression = 'location.href'  # what a page says of itself when a wait fails

    def send(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({'id': mine, 'method': method, 'params': params}))
        while True:
            msg = json.loads(self.ws.receive())
            if msg.get('id') == mine:
                if 'error' in msg:
                    raise ProtocolError(f'{method}: {msg["error"]}')
                return msg.get('result', {})
            if 'method' in msg:
                self.events.append(msg)

    def evaluate(self, expression, await_promise=False):
        result = self.send('Runtime.evaluate', expression=expression, returnByValue=True, awaitPromise=await_promise)
        if 'exceptionDetails' in result:
            raise ProtocolError(f'{expression!r}: {result["exceptionDetails"]}')
        return result['result'].get('value')

    def wait_for(self, expression, timeout=30.0, poll=0.05):
        """Waits until the expression is truthy in the page, and returns its value."""
        end = time.monotonic() + timeout
        while True:
            try:
                value = self.evaluate(expression)
            except ProtocolError:  # the page is navigating: ask again once it is there
                value = None
            if value:
                return value
            if time.monotonic() > end:
                raise TimeoutError(f'not true after {timeout} s: {expression}; the page: {self.state()}')
            time.sleep(poll)

    def state(self):
        """What the page says of itself (its `state_expression`), for a failure's message."""
        try:
            return self.evaluate(self.state_expression)
        except (ProtocolError, OSError) as e:
            return f'(not readable: {e})'

    def screenshot(self, path):
        data = self.send('Page.captureScreenshot', format='png')['data']
        with open(path, 'wb') as f:
            f.write(base64.b64decode(data))

    def close(self):
        self.ws.close()
        try:
            self.browser.http(f'/json/close/{self.id}')
        except OSError:
            pass


class Browser:
    """A headless Chromium of its own (fresh profile, DevTools on a loopback port)."""

    def __init__(self, port, width=540, height=960, chromium='chromium'):
        self.port = port
        self.profile = tempfile.mkdtemp(prefix='bubble-siege-chromium-')
        args = [shutil.which(chromium) or chromium, '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync',
                '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--mute-audio',
                '--autoplay-policy=user-gesture-required', f'--window-size={width},{height}',
                f'--user-data-dir={self.profile}', f'--remote-debugging-port={port}', '--remote-allow-origins=*',
                'about:blank']
        if os.geteuid() == 0:
            args.insert(1, '--no-sandbox')  # Chromium's sandbox refuses to run as root
        self.log = open(os.path.join(self.profile, 'chromium.log'), 'wb')
        self.process = subprocess.Popen(args, stdout=self.log, stderr=subprocess.STDOUT)
        end = time.monotonic() + 60
        while True:
            try:
                self.http('/json/version')
                break
            except OSError:
                if self.process.poll() is not None or time.monotonic() > end:
                    raise ProtocolError('Chromium did not start; its output: ' + self.output())
                time.sleep(0.1)

    def output(self):
        self.log.flush()
        with open(os.path.join(self.profile, 'chromium.log'), 'rb') as f:
            return f.read().decode(errors='replace')[-4000:]

    def http(self, path, method='GET'):
        request = urllib.request.Request(f'http://127.0.0.1:{self.port}{path}', method=method)
        with urllib.request.urlopen(request, timeout=10) as r:
            text = r.read().decode()
        return json.loads(text) if text.startswith(('{', '[')) else text

    def new_tab(self, url='about:blank'):
        target = self.http('/json/new?' + url, method='PUT')
        return Tab(self, target)

    def first_tab(self):
        pages = [t for t in self.http('/json/list') if t.get('type') == 'page']
        return Tab(self, pages[0])

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()
        shutil.rmtree(self.profile, ignore_errors=True)
