import { defineConfig } from 'vitest/config';

/** Settings the pages see under test; tests that need others stub them. */
const testSettings = {
  backendUrl: 'https://abcdefghijklmnop.supabase.co',
  backendKey: 'test-public-key',
  webOrigin: 'https://app.mercavo.example',
  siteOrigin: 'https://varnel.example',
  mapsKey: '',
  mapsLoader: 'https://maps.googleapis.com/maps/api/js',
};

export default defineConfig({
  define: { __MERCAVO_SETTINGS__: JSON.stringify(testSettings) },
  esbuild: { jsx: 'automatic', jsxImportSource: 'preact' },
  test: {
    include: ['test/**/*.test.{ts,tsx}'],
    environment: 'happy-dom',
    restoreMocks: true,
  },
});
