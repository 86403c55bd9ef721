/** The stored theme setting; "system" follows the operating system's appearance. */
export type ThemeSetting = 'light' | 'dark' | 'system';
/** The theme actually drawn. */
export type ResolvedTheme = 'light' | 'dark';

export const THEME_STORAGE_KEY = 'theme';
export const DARK_QUERY = '(prefers-color-scheme: dark)';

/** Reads a stored value as a setting; anything unknown counts as "system". */
export function parseSetting(value: string | null | undefined): ThemeSetting {
  return value === 'light' || value === 'dark' || value === 'system' ? value : 'system';
}

export function resolveTheme(setting: ThemeSetting, systemDark: boolean): ResolvedTheme {
  if (setting === 'system') return systemDark ? 'dark' : 'light';
  return setting;
}

/** The stored setting, or "system" when nothing is stored or storage cannot be read. */
export function readSetting(storage: () => Storage = () => window.localStorage): ThemeSetting {
  try {
    return parseSetting(storage().getItem(THEME_STORAGE_KEY));
  } catch {
    return 'system';
  }
}

/** Stores the setting; a storage failure only means the choice is not kept. */
export function writeSetting(
  setting: ThemeSetting,
  storage: () => Storage = () => window.localStorage,
): void {
  try {
    storage().setItem(THEME_STORAGE_KEY, setting);
  } catch {
    // Storage unavailable (private mode, quota): the theme still applies for this page.
  }
}

/** Puts the resolved theme on the root element: one theme class and the matching colour-scheme. */
export function applyTheme(root: HTMLElement, theme: ResolvedTheme): void {
  root.classList.remove('light', 'dark');
  root.classList.add(theme);
  root.style.colorScheme = theme;
}

/**
 * Runs before the first paint so a stored (or system) dark theme never flashes light. Unreadable
 * storage counts as "system"; any other failure leaves the light tokens until the provider mounts.
 */
export function applyStartTheme(): void {
  try {
    const systemDark = matchMedia(DARK_QUERY).matches;
    applyTheme(document.documentElement, resolveTheme(readSetting(), systemDark));
  } catch {
    // The provider applies the theme once it mounts.
  }
}
