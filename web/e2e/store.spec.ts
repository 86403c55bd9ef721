import { expect, test } from '@playwright/test';
import { collectPageErrors } from './support/page-errors';

test.describe('pages served from the content store', () => {
  test('the sign-in document renders with no console error and no policy violation', async ({
    page,
  }) => {
    const errors = collectPageErrors(page);
    const response = await page.goto('/login/');
    expect(response?.status()).toBe(200);
    expect(response?.headers()['content-security-policy']).toContain("script-src 'self'");
    await expect(page.locator('#app')).not.toBeEmpty();
    await expect(page).toHaveTitle(/^Mercavo \| Plataforma de Comercio Local/);
    await page.waitForLoadState('networkidle');
    expect(errors).toEqual([]);
  });

  test('the not-found document shows its screen with its nonce-bearing style applied', async ({
    page,
  }) => {
    const errors = collectPageErrors(page);
    await page.emulateMedia({ colorScheme: 'dark' });
    await page.goto('/404.html');
    await expect(page.getByRole('heading', { name: '404' })).toBeVisible();
    await expect(page.getByText('This page could not be found.')).toBeVisible();
    await expect(page).toHaveTitle('404: This page could not be found.');
    // The style element only applies if its nonce matched the policy.
    const background = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
    expect(background).toBe('rgb(0, 0, 0)');
    expect(errors).toEqual([]);
  });
});
