"""The browser engines the page's tests run in, chosen by TVK_WEB_ENGINE: Debian's chromium
(Blink) and WebKitGTK through selenium, Firefox ESR (Gecko) through puppeteer-core. Each gives a
driver with selenium's API and the input the tests need: keys, a mouse click, touch."""

import glob
import os
import re
import shutil
import time

from selenium import webdriver
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.keys import Keys

WIDTH, HEIGHT = 1280, 900

# A finger on the page where no touch screen is: the events a tap gives, in their order, on
# what is under the point (pointer events, touch events where the engine has them, then the
# click a tap ends in unless touchend was cancelled).
SYNTHETIC_TOUCH = r"""
const [x, y, phase] = arguments;
const target = phase === 'down' ? document.elementFromPoint(x, y) : (window.tvkTouchTarget || document.body);
window.tvkTouchTarget = target;
// the engine knows no such pointer: capturing it is a no-op here, as it is on a real finger
if (!window.tvkTouchCapture) {
  window.tvkTouchCapture = true;
  for (const name of ['setPointerCapture', 'releasePointerCapture']) {
    const real = Element.prototype[name];
    Element.prototype[name] = function (id) { return id === 7 ? undefined : real.call(this, id); };
  }
}
const at = {clientX: x, clientY: y, screenX: x, screenY: y, bubbles: true, cancelable: true, composed: true};
const pointer = (type, buttons) => target.dispatchEvent(new PointerEvent(type, {...at, pointerId: 7,
    pointerType: 'touch', isPrimary: true, button: type === 'pointermove' ? -1 : 0, buttons, width: 10, height: 10}));
// WebKit has TouchEvent but no Touch constructor: its older document.createTouch then
const makeTouch = () => {
  try {
    return new Touch({identifier: 7, target, ...at});
  } catch {
    return document.createTouch ? document.createTouch(window, target, 7, x + scrollX, y + scrollY, x, y) : null;
  }
};
const touch = (type, down) => {
  if (typeof TouchEvent === 'undefined') return true;
  const t = makeTouch();
  if (!t) return true;
  const list = (items) => document.createTouchList ? document.createTouchList(...items) : items;
  let e;
  try {
    e = new TouchEvent(type, {...at, touches: list(down ? [t] : []), targetTouches: list(down ? [t] : []),
        changedTouches: list([t])});
  } catch {
    return true;
  }
  return target.dispatchEvent(e);
};
if (phase === 'down') {
  pointer('pointerover', 1); pointer('pointerenter', 1); pointer('pointerdown', 1);
  touch('touchstart', true);
} else {
  pointer('pointerup', 0);
  const clicked = touch('touchend', false);
  pointer('pointerout', 0); pointer('pointerleave', 0);
  if (clicked) target.dispatchEvent(new MouseEvent('click', {...at, detail: 1, button: 0}));
  window.tvkTouchTarget = null;
}
"""


def _which(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


class Engine:
    name = ""

    def available(self):
        """None when the engine can run, else what is missing."""
        raise NotImplementedError

    def start(self, profile, downloads):
        raise NotImplementedError

    # -- input, on the driver start() gave ------------------------------------------------
    def keys(self, driver, text):
        ActionChains(driver).send_keys(text.replace("\r", Keys.ENTER)).perform()

    def hold_key(self, driver, key, seconds):
        ActionChains(driver).key_down(key).pause(seconds).key_up(key).perform()

    def click_point(self, driver, x, y):
        actions = ActionBuilder(driver)
        actions.pointer_action.move_to_location(round(x), round(y)).click()
        actions.perform()

    def touch(self, driver, x, y, phase):
        driver.execute_script(SYNTHETIC_TOUCH, x, y, phase)

    def move_mouse(self, driver, x, y):
        actions = ActionBuilder(driver)
        actions.pointer_action.move_to_location(round(x), round(y))
        actions.perform()

    def shift_tab(self, driver):
        ActionChains(driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT).perform()

    def device(self, driver, width, height, touch):
        """A window of this size; a phone's where touch (in chromium its pixel ratio and touch
        screen too; elsewhere the size alone, touch being synthetic events)."""
        driver.set_window_size(width, height)

    def end_device(self, driver):
        driver.set_window_size(WIDTH, HEIGHT)

    def console_errors(self, driver):
        return [e["message"] for e in driver.get_log("browser") if e["level"] == "SEVERE"]

    def inject(self, driver, script):
        return driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})["identifier"]

    def uninject(self, driver, identifier):
        driver.execute_cdp_cmd("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})


class Chromium(Engine):
    """Blink, with the DevTools protocol: real touch input, the accessibility tree."""
    name = "chromium"

    def available(self):
        if not _which("chromium", "chromium-browser") or not shutil.which("chromedriver"):
            return "no chromium with chromium-driver"
        return None

    def start(self, profile, downloads, prefs=None, trace=False):
        """trace: the timeline kept in the driver's performance log, with the script that
        forced each layout (bench/web)."""
        from selenium.webdriver.chrome.service import Service
        o = webdriver.ChromeOptions()
        o.binary_location = _which("chromium", "chromium-browser")
        for a in ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--disable-dev-shm-usage",  # a container's small /dev/shm must not crash the renderer
                  "--user-data-dir=" + os.path.join(profile, "profile"), f"--window-size={WIDTH},{HEIGHT}"]:
            o.add_argument(a)
        if os.geteuid() == 0:
            o.add_argument("--no-sandbox")
        o.set_capability("goog:loggingPrefs", {"browser": "ALL", **({"performance": "ALL"} if trace else {})})
        if trace:
            o.add_experimental_option("perfLoggingPrefs", {
                "traceCategories": "devtools.timeline,disabled-by-default-devtools.timeline.stack"})
        if prefs:  # the profile's preferences (a content setting, say)
            o.add_experimental_option("prefs", prefs)
        driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=o)
        driver.execute_cdp_cmd("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        return driver

    def device(self, driver, width, height, touch):
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 2 if touch else 1, "mobile": touch})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": touch, "maxTouchPoints": 5})

    def end_device(self, driver):
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        driver.execute_cdp_cmd("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def touch(self, driver, x, y, phase):
        points = [{"x": x, "y": y, "id": 1}] if phase == "down" else []
        driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                               {"type": "touchStart" if phase == "down" else "touchEnd", "touchPoints": points})


class WebKit(Engine):
    """WebKitGTK's MiniBrowser through WebKitWebDriver, on an X display (run.sh gives Xvfb)."""
    name = "webkit"

    def browser(self):
        found = glob.glob("/usr/lib/*-linux-gnu/webkit2gtk-4.*/MiniBrowser")
        return sorted(found)[-1] if found else None

    def available(self):
        if not shutil.which("WebKitWebDriver") or not self.browser():
            return "no WebKitWebDriver (webkit2gtk-driver) with MiniBrowser"
        if not os.environ.get("DISPLAY"):
            return "no X display for WebKitGTK"
        return None

    def start(self, profile, downloads):
        from selenium.webdriver.webkitgtk.options import Options
        from selenium.webdriver.remote.file_detector import UselessFileDetector
        from selenium.webdriver.webkitgtk.service import Service
        # a home of its own: a fresh website data store, downloads in the test's folder
        home = os.path.join(profile, "home")
        config = os.path.join(home, ".config")
        os.makedirs(config)
        with open(os.path.join(config, "user-dirs.dirs"), "w") as f:
            f.write(f'XDG_DOWNLOAD_DIR="{downloads}"\n')
        env = {**os.environ, "HOME": home, "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": os.path.join(home, ".local"),
               "XDG_CACHE_HOME": os.path.join(home, ".cache")}
        o = Options()
        o.binary_location = self.browser()
        o.add_argument("--automation")
        service = Service(shutil.which("WebKitWebDriver"), env=env)
        service.start()
        driver = webdriver.Remote(command_executor=service.service_url, options=o)
        driver.tvk_service = service
        driver.file_detector = UselessFileDetector()  # the files are on this machine: their paths as they are
        driver.set_window_size(WIDTH, HEIGHT)
        return driver

    def console_errors(self, driver):
        return []  # WebKitWebDriver keeps no browser log


class Firefox(Engine):
    """Gecko: Debian's Firefox ESR headless, through firefox_bridge.js."""
    name = "firefox"

    def available(self):
        if not _which("firefox-esr", "firefox"):
            return "no firefox-esr"
        top = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
        if not os.path.isdir(os.path.join(top, "node_modules", "puppeteer-core")) or not shutil.which("node"):
            return "no puppeteer-core in node_modules (npm ci)"
        return None

    def start(self, profile, downloads):
        from firefox_driver import FirefoxDriver
        os.makedirs(os.path.join(profile, "profile"))
        return FirefoxDriver(os.path.join(profile, "profile"), downloads, WIDTH, HEIGHT)

    def keys(self, driver, text):
        driver.call("type", text=text.replace(Keys.ENTER, "\r"))

    def hold_key(self, driver, key, seconds):
        name = {Keys.ESCAPE: "Escape", Keys.ENTER: "Enter"}[key]
        driver.call("keyDown", key=name)
        time.sleep(seconds)
        driver.call("keyUp", key=name)

    def click_point(self, driver, x, y):
        driver.call("mouseClick", x=x, y=y)

    def move_mouse(self, driver, x, y):
        driver.call("mouseMove", x=x, y=y)

    def shift_tab(self, driver):
        driver.call("keyDown", key="Shift")
        driver.call("type", text=Keys.TAB)
        driver.call("keyUp", key="Shift")

    # Firefox tells the tab's console of a load its service worker took that the page left
    # by going (a reload, another address) before it came: the document gone, not this one.
    LEFT_LOAD = re.compile(r"^Failed to load \u2018(.+)\u2019\. A ServiceWorker intercepted the request and "
                           r"encountered an unexpected error\.$")

    def console_errors(self, driver):
        errors = super().console_errors(driver)
        return [e for e in errors if not self._got_here(driver, e)]

    def _got_here(self, driver, error):
        """Whether this document has the file whose load the error says failed."""
        left = self.LEFT_LOAD.match(error)
        if not left:
            return False
        end = time.monotonic() + 5
        while time.monotonic() < end:
            if driver.execute_script("return performance.getEntriesByName(arguments[0])"
                                     ".some((e) => e.responseStatus === 200)", left.group(1)):
                return True
            time.sleep(0.05)
        return False

    def inject(self, driver, script):
        return driver.call("inject", source=script)

    def uninject(self, driver, identifier):
        driver.call("uninject", identifier=identifier)


ENGINES = {e.name: e for e in (Chromium(), WebKit(), Firefox())}


def current():
    return ENGINES[os.environ.get("TVK_WEB_ENGINE", "chromium")]


def quit_driver(driver):
    driver.quit()
    service = getattr(driver, "tvk_service", None)
    if service:
        service.stop()
