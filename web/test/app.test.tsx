import { render } from 'preact';
import { act } from 'preact/test-utils';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

/** A screen module that arrives when the test says so. */
function deferredModule(name: string) {
  let arrive!: () => void;
  let fail!: (error: Error) => void;
  const component = () => <p>{name}</p>;
  const promise = new Promise<Record<string, unknown>>((resolve, reject) => {
    arrive = () => resolve({ [name]: component });
    fail = reject;
  });
  return { load: vi.fn(() => promise), arrive, fail };
}

const modules = vi.hoisted(() => ({}) as Record<string, ReturnType<typeof deferredModule>>);
vi.mock('../src/screens', () => ({
  screens: new Proxy(
    {},
    { get: (_target, name: string) => () => modules[name]!.load() },
  ),
}));

const { App } = await import('../src/App');
const { navigate } = await import('../src/router');
const { loadScreen } = await import('../src/screen-loader');

const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('App and the screen loader', () => {
  let host: HTMLElement;
  beforeEach(() => {
    host = document.createElement('div');
    document.body.append(host);
  });
  afterEach(() => {
    render(null, host);
    host.remove();
  });

  it('shows a screen once its module arrives and keeps it while the next one loads', async () => {
    modules.SplashScreen = deferredModule('SplashScreen');
    modules.AppEntryPage = deferredModule('AppEntryPage');
    navigate('/desktop-start/', { replace: true });
    act(() => render(<App />, host));
    expect(host.textContent).toBe('');

    modules.SplashScreen.arrive();
    await settle();
    expect(host.textContent).toBe('SplashScreen');

    act(() => navigate('/app-entry/'));
    await settle();
    expect(host.textContent).toBe('SplashScreen');
    modules.AppEntryPage.arrive();
    await settle();
    expect(host.textContent).toBe('AppEntryPage');

    // Back to a screen already loaded: shown at once, its module not asked for again.
    act(() => navigate('/desktop-start/'));
    expect(host.textContent).toBe('SplashScreen');
    expect(modules.SplashScreen.load).toHaveBeenCalledTimes(1);
  });

  it('asks for a module once while it loads, and again after a failure', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    modules.LoginPage = deferredModule('LoginPage');
    const screen = { name: 'LoginPage', load: () => modules.LoginPage!.load() };
    const first = loadScreen(screen);
    const second = loadScreen(screen);
    modules.LoginPage.fail(new Error('gone'));
    expect(await first).toBeNull();
    expect(await second).toBeNull();
    expect(modules.LoginPage.load).toHaveBeenCalledTimes(1);
    expect(error).toHaveBeenCalledWith('Cannot load the screen LoginPage:', expect.any(Error));

    modules.LoginPage = deferredModule('LoginPage');
    const retry = loadScreen(screen);
    modules.LoginPage.arrive();
    expect(await retry).toBeTypeOf('function');
  });

  it('refuses a module without the screen it names', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const wrong = { name: 'RegisterPage', load: async () => ({ LoginPage: () => null }) };
    expect(await loadScreen(wrong)).toBeNull();
    expect(String(error.mock.calls[0]?.[1])).toContain('the module exports no RegisterPage');
  });
});
