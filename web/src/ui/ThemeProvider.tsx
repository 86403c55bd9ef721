import { signal, type ReadonlySignal } from '@preact/signals';
import { createContext, type ComponentChildren } from 'preact';
import { useContext, useEffect, useMemo } from 'preact/hooks';
import {
  applyTheme,
  DARK_QUERY,
  parseSetting,
  readSetting,
  resolveTheme,
  THEME_STORAGE_KEY,
  writeSetting,
  type ResolvedTheme,
  type ThemeSetting,
} from './theme';

/** What the provider offers to the theme switch and the notification area. */
export interface ThemeApi {
  setting: ReadonlySignal<ThemeSetting>;
  resolved: ReadonlySignal<ResolvedTheme>;
  setTheme(setting: ThemeSetting): void;
}

const ThemeContext = createContext<ThemeApi | null>(null);

export function useTheme(): ThemeApi {
  const api = useContext(ThemeContext);
  if (!api) throw new Error('useTheme needs a ThemeProvider above it');
  return api;
}

const NO_TRANSITIONS =
  '*,*::before,*::after{-webkit-transition:none!important;transition:none!important}';

/** Colours switch at once: every transition is off until just after the next layout. */
function withoutTransitions(change: () => void): void {
  const style = document.createElement('style');
  style.textContent = NO_TRANSITIONS;
  document.head.appendChild(style);
  change();
  // Reading a computed style forces the layout with the new colours before transitions return.
  void window.getComputedStyle(document.body).opacity;
  window.setTimeout(() => style.remove(), 1);
}

function createThemeApi(): ThemeApi & { start(): () => void } {
  const media = window.matchMedia(DARK_QUERY);
  const setting = signal<ThemeSetting>(readSetting());
  const resolved = signal<ResolvedTheme>(resolveTheme(setting.value, media.matches));

  const update = (next: ThemeSetting) => {
    setting.value = next;
    resolved.value = resolveTheme(next, media.matches);
    withoutTransitions(() => applyTheme(document.documentElement, resolved.value));
  };

  const onSystemChange = () => {
    if (setting.value === 'system') update('system');
  };
  // Another document of this origin changed (or cleared) the stored setting.
  const onStorage = (event: StorageEvent) => {
    if (event.key !== THEME_STORAGE_KEY && event.key !== null) return;
    if (event.newValue === null) writeSetting('system');
    update(parseSetting(event.newValue));
  };

  return {
    setting,
    resolved,
    setTheme(next) {
      writeSetting(next);
      update(next);
    },
    start() {
      applyTheme(document.documentElement, resolved.value);
      media.addEventListener('change', onSystemChange);
      window.addEventListener('storage', onStorage);
      return () => {
        media.removeEventListener('change', onSystemChange);
        window.removeEventListener('storage', onStorage);
      };
    },
  };
}

/** Wraps the page: keeps the root's theme class in step with the setting and the system. */
export function ThemeProvider({ children }: { children: ComponentChildren }) {
  const api = useMemo(createThemeApi, []);
  useEffect(() => api.start(), [api]);
  return <ThemeContext.Provider value={api}>{children}</ThemeContext.Provider>;
}
