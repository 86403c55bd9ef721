import { describe, expect, it } from 'vitest';
import { canonicalPath, matchRoute } from '../src/routes';

describe('route table', () => {
  it.each([
    ['/login', '/login/'],
    ['/login/', '/login/'],
    ['/404.html', '/404.html'],
    ['/register/business', '/register/business/'],
  ])('canonical form of %s is %s', (input, expected) => {
    expect(canonicalPath(input)).toBe(expected);
  });

  it.each([
    ['/desktop-start', { kind: 'local', screen: 'SplashScreen' }],
    ['/register/supplier/', { kind: 'local', screen: 'SupplierRegisterPage' }],
    ['/supplier/dashboard', { kind: 'bridged' }],
    ['/supplier/unknown/', { kind: 'notFound' }],
    ['/', { kind: 'notFound' }],
  ])('%s resolves to %o', (path, expected) => {
    expect(matchRoute(path)).toMatchObject(expected);
  });
});
