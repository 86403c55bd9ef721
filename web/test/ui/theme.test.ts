import { afterEach, describe, expect, it, vi } from 'vitest';
import { startScripts } from '../../build/start-scripts.mjs';
import { applyTheme, readSetting, resolveTheme, type ThemeSetting } from '../../src/ui/theme';

// The start-up script exactly as the page build inlines it.
const { theme: THEME_SCRIPT } = await startScripts();

function stubSystem(dark: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: dark && query === '(prefers-color-scheme: dark)',
  }));
}

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
  document.documentElement.className = '';
  document.documentElement.removeAttribute('style');
});

describe('theme resolution', () => {
  // stored value, system dark?, resolved theme
  const cases: [string | null, boolean, 'light' | 'dark'][] = [
    [null, true, 'dark'],
    [null, false, 'light'],
    ['system', true, 'dark'],
    ['system', false, 'light'],
    ['light', true, 'light'],
    ['dark', false, 'dark'],
    ['purple', true, 'dark'],
    ['', false, 'light'],
  ];

  it.each(cases)('stored %j with system dark %s resolves to %s', (stored, systemDark, expected) => {
    if (stored !== null) localStorage.setItem('theme', stored);
    expect(resolveTheme(readSetting(), systemDark)).toBe(expected);
  });

  it.each(cases)(
    'the start-up script agrees: stored %j, system dark %s → %s',
    (stored, systemDark, expected) => {
      if (stored !== null) localStorage.setItem('theme', stored);
      stubSystem(systemDark);
      document.documentElement.className = 'light dark other';
      new Function(THEME_SCRIPT)();
      const root = document.documentElement;
      expect([...root.classList].sort()).toEqual([expected, 'other'].sort());
      expect(root.style.colorScheme).toBe(expected);
    },
  );

  it('unreadable storage counts as "system" in the module and in the start-up script', () => {
    const broken = () => {
      throw new Error('denied');
    };
    expect(readSetting(broken as () => Storage)).toBe<ThemeSetting>('system');
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new Error('denied');
    });
    stubSystem(true);
    new Function(THEME_SCRIPT)();
    expect(document.documentElement.classList.contains('dark')).toBe(true);
  });

  it('applyTheme leaves exactly one theme class and sets the colour scheme', () => {
    const root = document.documentElement;
    root.classList.add('dark', 'keep');
    applyTheme(root, 'light');
    expect([...root.classList].sort()).toEqual(['keep', 'light']);
    expect(root.style.colorScheme).toBe('light');
  });
});
