"""Firefox ESR for the page's tests, through firefox_bridge.js (puppeteer-core over WebDriver
BiDi), with the part of selenium's WebDriver the tests use: the same tests run in every engine."""

import json
import os
import subprocess

BRIDGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "firefox_bridge.js")
TOP = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
SELECTORS = {"id": "#{}", "tag name": "{}", "css selector": "{}"}


class BridgeError(Exception):
    pass


class Element:
    def __init__(self, driver, selector):
        self.driver, self.selector = driver, selector

    def _read(self, expression):
        return self.driver.execute_script(
            f"const e = document.querySelector(arguments[0]); return {expression}", self.selector)

    def click(self):
        self.driver.call("click", selector=self.selector)

    def send_keys(self, text):
        # as selenium has it: a file input takes a file's path, anything else the keys typed
        if self._read("e.type === 'file'"):
            self.driver.call("upload", selector=self.selector, file=text)
        else:
            self.driver.call("focus", selector=self.selector)
            self.driver.call("type", text=text.replace("\n", "\r").replace("\ue007", "\r"))

    def is_displayed(self):
        return self._read("e.checkVisibility({visibilityProperty: true})")

    def get_attribute(self, name):
        return self._read(f"(e[{json.dumps(name)}] ?? e.getAttribute({json.dumps(name)}))")

    @property
    def text(self):
        return self._read("e.innerText")

    @property
    def rect(self):
        r = self._read("e.getBoundingClientRect().toJSON()")
        return {"x": r["x"], "y": r["y"], "width": r["width"], "height": r["height"]}


class Alert:
    def __init__(self, driver):
        self.driver = driver

    @property
    def text(self):
        """The open dialog's message; BridgeError where none is open, as selenium raises."""
        return self.driver.call("dialogText")

    def accept(self):
        self.driver.call("dialog", accept=True)

    def dismiss(self):
        self.driver.call("dialog", accept=False)


class SwitchTo:
    def __init__(self, driver):
        self.driver = driver

    @property
    def alert(self):
        return Alert(self.driver)

    def new_window(self, kind="tab"):
        self.driver.call("newTab", kind=kind)

    def window(self, handle):
        self.driver.call("switchTo", handle=handle)


class FirefoxDriver:
    def __init__(self, profile, downloads, width, height):
        env = {**os.environ, "PUPPETEER_SKIP_DOWNLOAD": "1", "MOZ_CRASHREPORTER_DISABLE": "1",
               "NODE_PATH": os.path.join(TOP, "node_modules")}
        self.process = subprocess.Popen(["node", BRIDGE, profile, downloads], stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, env=env, text=True, encoding="utf-8")
        self.switch_to = SwitchTo(self)
        self.version = self.call("start", width=width, height=height)

    def call(self, op, **args):
        self.process.stdin.write(json.dumps({"op": op, **args}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise BridgeError("the Firefox bridge has gone")
        reply = json.loads(line)
        if "error" in reply:
            raise BridgeError(reply["error"])
        return reply["value"]

    def quit(self):
        try:
            self.call("quit")
        finally:
            self.process.stdin.close()
            self.process.wait(30)

    def get(self, url):
        self.call("get", url=url)

    def refresh(self):
        self.call("refresh")

    def execute_script(self, body, *args):
        # an element passed on as selenium passes it: found again in the page
        return self.call("execute", body=body,
                         args=[{"tvkSelector": a.selector} if isinstance(a, Element) else a for a in args])

    def execute_async_script(self, body, *args):
        return self.call("executeAsync", body=body, args=list(args))

    def find_element(self, by, value):
        return Element(self, SELECTORS[by].format(value))

    def get_log(self, kind):
        return [{"level": "SEVERE", "message": m} for m in self.call("errors")]

    @property
    def title(self):
        return self.execute_script("return document.title")

    @property
    def current_window_handle(self):
        return self.call("current")

    def close(self):
        self.call("close")

    def set_window_size(self, width, height):
        self.call("viewport", width=width, height=height)
