import { expect, test } from '@playwright/test';
import { openAuthProbe, type AuthProbe } from './support/auth-probe';
import { buildSettings, DEMO_PASSWORD, demoEmail } from './support/backend';

declare const authProbe: AuthProbe;

const { backendUrl, webOrigin } = buildSettings();
/** The session's storage key for this build's backend ("sb-" + first host label + "-auth-token"). */
const SESSION_KEY = `sb-${new URL(backendUrl).hostname.split('.')[0]}-auth-token`;

test.describe('a stored session whose fields have the wrong types', () => {
  for (const [name, stored] of [
    ['numbers, null and text in the wrong places', { access_token: 1, refresh_token: null, expires_at: 'x' }],
    ['an expiry written as text', { access_token: 'a.b.c', refresh_token: 'r', expires_at: '9999999999' }],
  ] as const) {
    test(`${name}: read as no session, deleted, never sent`, async ({ page }) => {
      const sent: string[] = [];
      page.on('request', (request) => {
        const authorization = request.headers()['authorization'];
        if (request.url().startsWith(backendUrl) && authorization) sent.push(authorization);
      });
      await openAuthProbe(page);
      await page.evaluate(([key, value]) => localStorage.setItem(key, value), [SESSION_KEY, JSON.stringify(stored)] as const);
      await page.reload();
      await page.waitForFunction(() => 'authProbe' in window);

      expect(await page.evaluate(() => authProbe.storedSession())).toBeNull();
      expect(await page.evaluate((key) => localStorage.getItem(key), SESSION_KEY)).toBeNull();
      expect(await page.evaluate(() => authProbe.getProfilesForUserClient())).toEqual([]);
      expect(sent).not.toContain(`Bearer ${stored.access_token}`);
    });
  }

  test('signing in afterwards works as with no session at all', async ({ page }) => {
    await page.goto('/login/');
    await page.evaluate(
      (key) => localStorage.setItem(key, JSON.stringify({ access_token: 1, refresh_token: null, expires_at: 'x' })),
      SESSION_KEY,
    );
    await page.locator('#email').fill(demoEmail('negocio'));
    await page.locator('#password').fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
    // The bridge hands the window to the work area's origin moments after arriving, so the session
    // is read back on the pages' own origin once that hand-over is done.
    await expect(page).toHaveURL(`${webOrigin}/dashboard/`);
    await page.goto('/app-entry/');
    const session = await page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null'), SESSION_KEY);
    expect(typeof session?.access_token).toBe('string');
    expect(typeof session?.expires_at).toBe('number');
  });
});
