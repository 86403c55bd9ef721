// In-app navigation: addresses that would leave the app are not followed, and nothing throws.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { location, navigate } from '../src/router';

describe('navigate', () => {
  beforeEach(() => {
    window.history.replaceState(null, '', '/login/');
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  });
  afterEach(() => {
    window.history.replaceState(null, '', '/');
  });

  it('adds a history entry with the canonical path, keeping query and fragment', () => {
    const before = window.history.length;
    navigate('/supplier/dashboard?tab=1#top');
    expect(window.location.pathname + window.location.search + window.location.hash).toBe(
      '/supplier/dashboard/?tab=1#top',
    );
    expect(location.value.pathname).toBe('/supplier/dashboard/');
    expect(window.history.length).toBe(before + 1);
  });

  it.each([
    ['another origin', 'https://evil.example/dashboard'],
    ['a protocol-relative address', '//evil.example'],
    ['a dot segment that leaves "//host"', '/.//evil.example'],
    ['dot segments climbing to "//host"', '/dashboard/../..//evil.example'],
  ])('%s goes to the fallback instead', (_case, href) => {
    expect(() => navigate(href, { fallback: '/dashboard/' })).not.toThrow();
    expect(window.location.origin).toBe('http://localhost:3000');
    expect(location.value.pathname).toBe('/dashboard/');
  });

  it('without a fallback it stays where it is', () => {
    expect(() => navigate('//evil.example')).not.toThrow();
    expect(window.location.href).toBe('http://localhost:3000/login/');
  });

  it('a History API that refuses the address leads to the fallback', () => {
    const push = window.history.pushState.bind(window.history);
    vi.spyOn(window.history, 'pushState').mockImplementation((state, unused, url) => {
      if (String(url).includes('refused')) throw new DOMException('refused', 'SecurityError');
      push(state, unused, url);
    });
    navigate('/refused/', { fallback: '/dashboard/' });
    expect(location.value.pathname).toBe('/dashboard/');
  });
});
