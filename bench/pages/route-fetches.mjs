// What each route's document really fetches at start, watched in Chromium: every script and style
// sheet it requests until the page is idle, dynamic imports included, which a reading of the
// files cannot see; apart from it, what the page prefetches once idle. Served by mercavo-serve
// from a build's content store, with the build's local backend (on the build's own ports: stop
// other runs of the build first). Routes that need a signed-in user are opened signed in.
import { launchChromium, NEW_OWNER, startServe } from './page-bench.mjs';

/** How long no request may be in flight before the page counts as idle. */
const QUIET_MS = 750;
/** A route that is still fetching after this is a fault of the page or the tool. */
const SETTLE_LIMIT_MS = 30_000;

/**
 * Who each route is opened as: the routes a signed-out user cannot see open signed in, as the
 * user who normally reaches them (a seeded account with several profiles; a new owner).
 */
const SIGNED_IN = {
  '/select-profile/': async () => ({ email: 'varios@demo.mercavo.test', password: 'Demo12345!' }),
  '/onboarding/': (local) => local.confirmedAccount('payload', NEW_OWNER),
};

/** The page's storage as a sign-in leaves it, for a browser context to start with. */
async function signedInState(local, base, route) {
  const who = SIGNED_IN[route];
  if (!who) return undefined;
  const { email, password } = await who(local);
  const session = await local.backendCall('POST', '/auth/v1/token?grant_type=password', { email, password });
  // The key the backend client stores its session under, named after the backend's host.
  const key = `sb-${new URL(local.kSettings.backendUrl).hostname.split('.')[0]}-auth-token`;
  return { cookies: [], origins: [{ origin: base, localStorage: [{ name: key, value: JSON.stringify(session) }] }] };
}

/** Resolves once nothing has been in flight for QUIET_MS and an idle callback ran after that. */
async function settle(page, traffic) {
  const started = Date.now();
  for (;;) {
    if (Date.now() - started > SETTLE_LIMIT_MS) throw new Error(`${page.url()} never went idle`);
    const quietFor = Date.now() - traffic.lastChange;
    if (traffic.inFlight > 0 || quietFor < QUIET_MS) {
      await new Promise((r) => setTimeout(r, traffic.inFlight > 0 ? 50 : QUIET_MS - quietFor));
      continue;
    }
    const before = traffic.lastChange;
    // Work the page put off until it is idle (a prefetch) starts now; if it fetches, wait again.
    const idled = await page
      .evaluate(() => new Promise((done) => (window.requestIdleCallback ?? setTimeout)(() => setTimeout(done, 50))))
      .then(
        () => true,
        // A page that hands over to another document (the bridge does) loses its context: wait again.
        () => false,
      );
    if (idled && traffic.lastChange === before && traffic.inFlight === 0) return;
  }
}

/** Whether a request was started by work the page put off until it was idle, as its stack says. */
function startedWhenIdle(initiator) {
  for (let stack = initiator.stack; stack; stack = stack.parent) {
    if (stack.description === 'requestIdleCallback') return true;
  }
  return false;
}

/**
 * Opens one route in a fresh context; resolves to the addresses of the scripts and style sheets
 * it fetched at start, those it prefetched once idle (started from an idle callback, or imported
 * by such a module), those it fetched after moving on to another route, and where it ended.
 */
async function watchRoute(browser, base, route, storageState) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 800 }, storageState });
  try {
    const page = await context.newPage();
    const traffic = { inFlight: 0, lastChange: Date.now() };
    const changed = (delta) => {
      traffic.inFlight += delta;
      traffic.lastChange = Date.now();
    };
    page.on('request', () => changed(1));
    page.on('requestfinished', () => changed(-1));
    page.on('requestfailed', () => changed(-1));

    // The request's initiator (with the async stack that led to it) is only told over CDP.
    const cdp = await context.newCDPSession(page);
    await cdp.send('Network.enable');
    await cdp.send('Debugger.enable');
    await cdp.send('Debugger.setAsyncCallStackDepth', { maxDepth: 32 });
    const fetched = { start: [], idle: [], later: [] };
    cdp.on('Network.requestWillBeSent', ({ type, request, initiator }) => {
      if (type !== 'Script' && type !== 'Stylesheet') return;
      // A screen that moves on by itself (to sign-in, say) fetches the next route's screen: that
      // is the next route's payload, measured on its own.
      if (new URL(page.url()).pathname !== route) fetched.later.push(request.url);
      else if (startedWhenIdle(initiator) || fetched.idle.includes(initiator.url)) fetched.idle.push(request.url);
      else fetched.start.push(request.url);
    });

    await page.goto(base + route, { waitUntil: 'load' });
    await settle(page, traffic);
    const own = (url) => url.startsWith(`${base}/`);
    const addresses = (urls) => [...new Set(urls.filter(own).map((url) => new URL(url).pathname))];
    const all = [...fetched.start, ...fetched.idle];
    return {
      files: addresses(fetched.start),
      prefetched: addresses(fetched.idle),
      elsewhere: [...new Set(all.filter((url) => !own(url)))],
      afterLeaving: [...new Set(fetched.later)],
      endedAt: new URL(page.url()).pathname,
    };
  } finally {
    await context.close();
  }
}

/**
 * Watches every route of `routes` (addresses) in one browser; resolves to a Map from route to
 * { files, prefetched, elsewhere, afterLeaving, endedAt, signedIn }: `files` the addresses of the
 * page's own origin fetched at start, `prefetched` those fetched once it was idle, `elsewhere` the
 * full addresses of scripts from other origins (the maps service or its stand-in),
 * `afterLeaving` what the page fetched once it had moved on to another route.
 */
export async function watchRoutes(build, routes) {
  // The harness reads the build's settings when it loads.
  process.env.MERCAVO_BUILD_DIR = build;
  const local = await import('../../tests/desktop/local-backend.mjs');
  const backend = await local.startBackend(build);
  let serve;
  let browser;
  try {
    serve = await startServe(build);
    browser = await launchChromium();
    const watched = new Map();
    for (const route of routes) {
      const state = await signedInState(local, serve.base, route);
      const seen = await watchRoute(browser, serve.base, route, state);
      watched.set(route, { ...seen, signedIn: state !== undefined });
    }
    return watched;
  } finally {
    await browser?.close();
    await serve?.stop();
    await backend.stop();
  }
}
