/** Build-time settings of the page set (esbuild `define`; vitest defines test values). */
export interface Settings {
  /** Backend base URL, for example "http://127.0.0.1:54321". */
  backendUrl: string;
  /** Public client key of the backend. */
  backendKey: string;
  /** Origin of the hosted web application that work-area routes hand over to. */
  webOrigin: string;
  /** Origin of the maker's web site (footer links). */
  siteOrigin: string;
  /** Maps service browser key and loader address. */
  mapsKey: string;
  mapsLoader: string;
}

declare const __MERCAVO_SETTINGS__: Settings;

export const settings: Settings = __MERCAVO_SETTINGS__;
