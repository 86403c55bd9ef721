import { describe, expect, it } from 'vitest';
import { bridgeTarget, type BridgeOrigins } from '../../src/pages/bridge-target';

const address = { pathname: '/dashboard/', search: '?tab=ventas', hash: '#hoy' };

describe('bridge target', () => {
  const cases: [string, Partial<BridgeOrigins>, string | null][] = [
    ['built-in origin', {}, 'https://app.example/dashboard/?tab=ventas#hoy'],
    ['one trailing slash is removed', { builtIn: 'https://app.example/' }, 'https://app.example/dashboard/?tab=ventas#hoy'],
    ['two trailing slashes keep one', { builtIn: 'https://app.example//' }, 'https://app.example//dashboard/?tab=ventas#hoy'],
    ['surrounding white space is trimmed', { builtIn: '  https://app.example/ \n' }, 'https://app.example/dashboard/?tab=ventas#hoy'],
    ['desktop origin wins', { NEXT_PUBLIC_DESKTOP_WEB_ORIGIN: 'https://desk.example', NEXT_PUBLIC_APP_URL: 'https://url.example' }, 'https://desk.example/dashboard/?tab=ventas#hoy'],
    ['an empty desktop origin falls through to the app url', { NEXT_PUBLIC_DESKTOP_WEB_ORIGIN: '', NEXT_PUBLIC_APP_URL: 'https://url.example' }, 'https://url.example/dashboard/?tab=ventas#hoy'],
    ['spaces only are not skipped: no target', { NEXT_PUBLIC_DESKTOP_WEB_ORIGIN: '   ', NEXT_PUBLIC_APP_URL: 'https://url.example' }, null],
    ['spaces only in the built-in origin: no target', { builtIn: '   ' }, null],
    ['a single slash: no target', { builtIn: '/' }, null],
    ['nothing at all: no target', { builtIn: '' }, null],
  ];

  it.each(cases)('%s', (_, origins, expected) => {
    expect(bridgeTarget({ builtIn: 'https://app.example', ...origins }, address)).toBe(expected);
  });

  it.each([
    [{ pathname: '/pos/', search: '', hash: '' }, 'https://app.example/pos/'],
    [{ pathname: '/pos/', search: '', hash: '#x' }, 'https://app.example/pos/#x'],
    [{ pathname: '/supplier/orders/', search: '?id=7&a=%20b', hash: '' }, 'https://app.example/supplier/orders/?id=7&a=%20b'],
  ])('keeps path, query and fragment in order: %o', (where, expected) => {
    expect(bridgeTarget({ builtIn: 'https://app.example' }, where)).toBe(expected);
  });
});
