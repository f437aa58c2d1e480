// SPDX-License-Identifier: MIT
// Debian's Firefox ESR, headless, driven over WebDriver BiDi by puppeteer-core for the page's
// Python tests (firefox_driver.py): one JSON request a line on stdin, one JSON reply a line on
// stdout. Usage: node firefox_bridge.js PROFILE-DIR DOWNLOAD-DIR
'use strict';

const fs = require('fs');
const path = require('path');
const readline = require('readline');
const puppeteer = require('puppeteer-core');

function firefoxBinary() {
  for (const name of ['firefox-esr', 'firefox'])
    for (const dir of (process.env.PATH || '').split(path.delimiter)) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  return null;
}

const [profile, downloads] = process.argv.slice(2);
let browser = null;
const tabs = new Map();  // handle -> {page, errors, dialog, dialogOpened}
let current = null;
let nextHandle = 1;
let viewport = null;  // every tab's, as the first one's

function watch(page) {
  const tab = {page, errors: [], dialog: null};
  tab.dialogOpened = new Promise((resolve) => {
    tab.openDialog = resolve;
  });
  page.on('console', (m) => {
    if (m.type() === 'error') tab.errors.push(m.text());
  });
  page.on('pageerror', (e) => tab.errors.push(String(e && e.message ? e.message : e)));
  page.on('dialog', (d) => {
    tab.dialog = d;
    tab.openDialog(d);
  });
  const handle = String(nextHandle++);
  tabs.set(handle, tab);
  return handle;
}

const tab = () => tabs.get(current);
const page = () => tab().page;
// the tab in front has the focus, as the window a learner is looking at has it
const focusPage = () => page().evaluate('window.focus()');

async function element(selector) {
  const e = await page().$(selector);
  if (!e) throw new Error('no element ' + selector);
  return e;
}

// A script as selenium's execute_script takes it: a function body, its arguments in `arguments`.
const script = (body, args) => `(function () {\n${body}\n}).apply(null, ${JSON.stringify(args || [])}.map(
    (a) => a && typeof a === 'object' && a.tvkSelector ? document.querySelector(a.tvkSelector) : a))`;

const ops = {
  async start({width, height}) {
    browser = await puppeteer.launch({
      browser: 'firefox',
      executablePath: firefoxBinary(),
      headless: true,
      userDataDir: profile,
      defaultViewport: {width, height},
      extraPrefsFirefox: {
        'browser.download.folderList': 2,
        'browser.download.dir': downloads,
        'browser.download.useDownloadDir': true,
        'browser.download.always_ask_before_handling_new_types': false,
        'browser.helperApps.neverAsk.saveToDisk': 'application/octet-stream',
        'browser.download.start_downloads_in_tmp_dir': false,
        // a headless window is never the one the system focuses: without these a page never has
        // the focus (document.hasFocus(), :focus-visible) until it raises its window itself
        'focusmanager.testmode': true,
        'dom.disable_window_flip': false,
      },
    });
    viewport = {width, height};
    const pages = await browser.pages();
    current = watch(pages.length ? pages[0] : await browser.newPage());
    return browser.version();
  },
  async quit() {
    if (browser) await browser.close();
    browser = null;
  },
  async get({url}) {
    await page().goto(url, {waitUntil: 'load'});
    await focusPage();
  },
  async refresh() {
    await page().reload({waitUntil: 'load'});
    await focusPage();
  },
  async execute({body, args}) {
    const value = await page().evaluate(script(body, args));
    return value === undefined ? null : value;
  },
  // the script's last argument a function that ends it with its value
  async executeAsync({body, args}) {
    const value = await page().evaluate(`new Promise((done) => (function () {\n${body}\n}).apply(null,
        ${JSON.stringify(args || [])}.concat([done])))`);
    return value === undefined ? null : value;
  },
  async errors() { return tab().errors.splice(0); },
  // a window of its own where asked: a tab behind another is hidden, its frames stopped
  async newTab({kind}) {
    current = watch(await browser.newPage(kind === 'window' ? {type: 'window'} : {}));
    await page().setViewport(viewport);
    await focusPage();
    return current;
  },
  async current() { return current; },
  async switchTo({handle}) {
    if (!tabs.has(handle)) throw new Error('no window ' + handle);
    current = handle;
    await page().bringToFront();
    await focusPage();
  },
  async close() {
    await page().close({runBeforeUnload: true});
    tabs.delete(current);
    current = null;
  },
  async viewport({width, height}) { await page().setViewport({width, height}); },
  // a click that may open a dialog: done once the click is, or once the dialog is open
  async click({selector}) {
    const e = await element(selector);
    const t = tab();
    t.click = e.click().catch(() => {});
    await Promise.race([t.click, t.dialogOpened]);
  },
  async inject({source}) { return (await page().evaluateOnNewDocument(source)).identifier; },
  async uninject({identifier}) { await page().removeScriptToEvaluateOnNewDocument(identifier); },
  async focus({selector}) { await (await element(selector)).focus(); },
  async dialogText() {
    if (!tab().dialog) throw new Error('no dialog open');
    return tab().dialog.message();
  },
  async upload({selector, file}) { await (await element(selector)).uploadFile(file); },
  async dialog({accept}) {
    const t = tab();
    const d = t.dialog || await t.dialogOpened;
    t.dialog = null;
    t.dialogOpened = new Promise((resolve) => {
      t.openDialog = resolve;
    });
    await (accept ? d.accept() : d.dismiss());
    if (t.click) await t.click;
  },
  async type({text}) {
    // selenium's named keys among the characters
    const named = {'\r': 'Enter', '\ue004': 'Tab', '\ue00c': 'Escape'};
    for (const ch of text) {
      if (named[ch]) await page().keyboard.press(named[ch]);
      else await page().keyboard.type(ch);
    }
  },
  async keyDown({key}) { await page().keyboard.down(key); },
  async keyUp({key}) { await page().keyboard.up(key); },
  async mouseClick({x, y}) { await page().mouse.click(x, y); },
  async mouseMove({x, y}) { await page().mouse.move(x, y); },
};

const lines = readline.createInterface({input: process.stdin});
let queue = Promise.resolve();
lines.on('line', (line) => {
  queue = queue.then(async () => {
    const request = JSON.parse(line);
    let reply;
    try {
      reply = {value: (await ops[request.op](request)) ?? null};
    } catch (e) {
      reply = {error: String(e && e.stack ? e.stack : e)};
    }
    process.stdout.write(JSON.stringify(reply) + '\n');
  });
});
lines.on('close', () => queue.then(() => ops.quit()).then(() => process.exit(0)));
