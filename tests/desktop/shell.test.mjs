// The real window under Xvfb, driven by WebKitWebDriver. MERCAVO_APP names the binary (a build
// with automation on).
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, realpathSync } from 'node:fs';
import { join } from 'node:path';
import { createServer } from 'node:http';
import { after, before, describe, test } from 'node:test';
import { appWrapper, startDesktop } from './environment.mjs';
import { Session, waitFor } from './webdriver.mjs';

const kStartUrl = 'mercavo://app/desktop-start/';
// The start page hands over to the entry page after a while; link tests use a page that stays.
const kStillUrl = 'mercavo://app/app-entry/';

let desktop;
let home;
let driver;
let pages;
let loopback;

// Pages of another origin: the loopback stand-in for the hosted web application.
function startPages() {
  const server = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(
      `<!DOCTYPE html><title>${request.url}</title><body>` +
        '<a id="out" href="https://varnel.example/from-another-origin" target="_blank" ' +
        'style="position:fixed;top:0;left:0;padding:20px">out</a></body>',
    );
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

before(async () => {
  assert.ok(process.env.MERCAVO_APP, 'MERCAVO_APP must name the app binary');
  pages = await startPages();
  loopback = `http://127.0.0.1:${pages.address().port}`;
  desktop = await startDesktop();
  ({ home, driver } = desktop);
});

after(async () => {
  pages?.close();
  await desktop?.stop();
});

const startApp = () => Session.start(driver.url, appWrapper, ['--automation']);

// Adds a link over the page and clicks it like a user; resolves to whether the click's default
// action was cancelled (the page sees the event after the shell's listener on <body>).
async function clickLink(session, attributes, inner = 'link') {
  await session.execute(
    `const [attributes, inner] = arguments;
     document.getElementById('probe')?.remove();
     const a = document.createElement('a');
     for (const [name, value] of Object.entries(attributes)) a.setAttribute(name, value);
     a.id = 'probe';
     a.innerHTML = inner;
     a.style.cssText = 'position:fixed;top:0;left:0;z-index:2147483647;padding:20px;background:#fff';
     document.body.append(a);
     window.__prevented = undefined;
     window.addEventListener('click', (e) => { window.__prevented = e.defaultPrevented; }, { once: true });`,
    attributes,
    inner,
  );
  await session.click(inner.includes('id="inner"') ? '#inner' : '#probe');
  return session.execute('return window.__prevented');
}

// Command lines of the app run that lives in this test's HOME and of all its descendants.
function appProcessTree() {
  const read = (pid, file) => {
    try {
      return readFileSync(`/proc/${pid}/${file}`, 'utf8');
    } catch {
      return '';
    }
  };
  const pids = readdirSync('/proc').filter((name) => /^\d+$/.test(name));
  const app = realpathSync(process.env.MERCAVO_APP);
  const root = pids.find(
    (pid) => read(pid, 'cmdline').split('\0')[0] === app && read(pid, 'environ').split('\0').includes(`HOME=${home.root}`),
  );
  if (!root) return [];
  const parentOf = new Map(pids.map((pid) => [pid, read(pid, 'stat').replace(/^.*\) \S+ /, '').split(' ')[0]]));
  const tree = [root];
  for (let i = 0; i < tree.length; ++i) {
    for (const [pid, parent] of parentOf) if (parent === tree[i]) tree.push(pid);
  }
  return tree.map((pid) => read(pid, 'cmdline').split('\0').join(' '));
}

const waitOpened = (address) => waitFor(() => home.opened().includes(address), `${address} to open`);

describe('the main window', () => {
  let session;
  before(async () => {
    session = await startApp();
  });
  after(() => session?.end());

  test('shows the start page from the private scheme', async () => {
    assert.equal(await session.url(), kStartUrl);
    assert.equal(await session.execute('return document.querySelector("#app") !== null'), true);
  });

  test('runs its web content in the sandbox', () => {
    const tree = appProcessTree();
    assert.ok(tree.some((command) => /^\S*bwrap .*WebKitWebProcess/.test(command)), tree.join('\n'));
  });

  test('is titled and centred at 1280×800', async () => {
    const tree = execFileSync('xwininfo', ['-root', '-tree', '-display', desktop.xvfb.display], { encoding: 'utf8' });
    assert.match(tree, /"Mercavo Negocios": \("mercavo" "Mercavo"\)\s+1280x800\+320\+140/);
    assert.deepEqual(await session.execute('return [innerWidth, innerHeight]'), [1280, 800]);
  });

  test('hands "_blank" web, mail and telephone links to the system handler', async () => {
    await session.navigate(kStillUrl);
    const cases = [
      { href: 'https://varnel.example/terminos' },
      { href: 'mailto:ventas@varnel.example' },
      { href: 'tel:18095550100' },
      { href: `${loopback}/blank.html` },
      // The walk from an icon inside the link reaches the anchor.
      { href: 'https://varnel.example/privacidad', inner: '<span><b id="inner">icon</b></span>' },
    ];
    for (const { href, inner } of cases) {
      assert.equal(await clickLink(session, { href, target: '_blank' }, inner), true, href);
      await waitOpened(href);
      assert.equal(await session.url(), kStillUrl, `${href} left the page`);
    }
  });

  test('leaves relative and other-scheme "_blank" links alone', async () => {
    await session.navigate(kStillUrl);
    for (const href of ['/register/', 'terminos', 'ftp://varnel.example/file']) {
      assert.equal(await clickLink(session, { href, target: '_blank' }), false, href);
    }
    assert.equal(await session.url(), kStillUrl);
  });

  test('intercepts a "_blank" link to https://-x but opens nothing', async () => {
    await session.navigate(kStillUrl);
    assert.equal(await clickLink(session, { href: 'https://-x', target: '_blank' }), true);
    // Messages are answered in order: once the next link has opened, the first was refused.
    await clickLink(session, { href: 'https://varnel.example/after-x', target: '_blank' });
    await waitOpened('https://varnel.example/after-x');
    assert.ok(!home.opened().some((address) => address.startsWith('https://-x')));
  });

  test('a page of another origin cannot reach the native side', async () => {
    await session.navigate(`${loopback}/foreign.html`);
    assert.equal(await session.execute('return window.webkit?.messageHandlers?.mercavo'), null);
    await session.execute(
      `window.__prevented = undefined;
       window.addEventListener('click', (e) => { window.__prevented = e.defaultPrevented; }, { once: true });`,
    );
    await session.click('#out');
    assert.equal(await session.execute('return window.__prevented'), false);

    await session.navigate(kStillUrl);
    await clickLink(session, { href: 'https://varnel.example/back-home', target: '_blank' });
    await waitOpened('https://varnel.example/back-home');
    assert.ok(!home.opened().includes('https://varnel.example/from-another-origin'));
  });

  test('a link without "_blank" navigates in the window', async () => {
    await session.navigate(kStillUrl);
    await clickLink(session, { href: `${loopback}/inside.html` });
    await waitFor(async () => (await session.url()) === `${loopback}/inside.html`, 'the navigation');
    assert.ok(!home.opened().includes(`${loopback}/inside.html`));
  });

  test('cannot be made smaller than 768×600', async () => {
    await session.setWindowRect({ width: 500, height: 400 });
    const size = await waitFor(async () => {
      const [width, height] = await session.execute('return [innerWidth, innerHeight]');
      return width !== 1280 && height !== 800 && [width, height];
    }, 'the resize');
    assert.deepEqual(size, [768, 600]);
    const rect = await session.windowRect();
    assert.deepEqual([rect.width, rect.height], [768, 600]);
  });
});

describe('runs of the app', () => {
  // Quits the way a user does: the window closes and the process ends on its own.
  async function closeAndWait(session) {
    const before = home.exits().length;
    await session.closeWindow().catch(() => null);
    await waitFor(() => home.exits().length > before, 'the app to end');
    await session.end();
    return home.exits().at(-1);
  }

  test('keeps localStorage between runs', async () => {
    const value = `kept-${process.pid}-${Date.now()}`;
    const first = await startApp();
    await first.execute('localStorage.setItem("desktop-test", arguments[0])', value);
    await closeAndWait(first);

    assert.ok(existsSync(join(home.dirs.XDG_DATA_HOME, 'com.varnel.mercavo')));

    const second = await startApp();
    try {
      assert.equal(await second.execute('return localStorage.getItem("desktop-test")'), value);
    } finally {
      await second.end();
    }
  });

  test('closing the window ends the process with status 0', async () => {
    const session = await startApp();
    // The page's module scripts put the address in canonical form a moment after the session starts.
    await waitFor(async () => (await session.url()) === kStartUrl, 'the start page');
    assert.equal(await closeAndWait(session), '0');
  });
});
