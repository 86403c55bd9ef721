import { expect, test } from '@playwright/test';
import { collectPageErrors } from './support/page-errors';

test.describe('entry page', () => {
  test.beforeEach(async ({ page }) => {
    await page.goto('/app-entry/');
    // Survives only if the navigation stays inside this document.
    await page.evaluate(() => ((window as unknown as { marker: number }).marker = 1));
  });

  for (const control of ['Crear cuenta gratis', 'Registrar negocio', 'Registrar empresa']) {
    test(`"${control}" opens account registration in-app without a preselected kind`, async ({
      page,
    }) => {
      await page.getByRole('link', { name: control }).click();
      await expect(page).toHaveURL(/\/register\/$/);
      const { search, hash, marker } = await page.evaluate(() => ({
        search: location.search,
        hash: location.hash,
        marker: (window as unknown as { marker?: number }).marker,
      }));
      expect({ search, hash, marker }).toEqual({ search: '', hash: '', marker: 1 });
      await page.goBack();
      await expect(page).toHaveURL(/\/app-entry\/$/);
    });
  }

  test('"Iniciar Sesión" opens sign-in in-app', async ({ page }) => {
    await page.getByRole('link', { name: 'Iniciar Sesión' }).click();
    await expect(page).toHaveURL(/\/login\/$/);
    expect(await page.evaluate(() => (window as unknown as { marker?: number }).marker)).toBe(1);
  });
});

test('the entry page loads cleanly and its closing line keeps the year 2025', async ({ page }) => {
  const errors = collectPageErrors(page);
  await page.clock.setFixedTime(new Date('2031-03-01T12:00:00'));
  await page.goto('/app-entry/');
  await expect(page.getByText('© 2025 Mercavo')).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Para Negocios' })).toBeVisible();
  await expect(page.getByRole('heading', { name: 'Para Proveedores' })).toBeVisible();
  await expect(page.getByRole('listitem')).toHaveCount(12);
  await page.waitForLoadState('networkidle');
  expect(errors).toEqual([]);
});

test('in-app navigation to a path without a route shows the built-in not-found screen', async ({
  page,
}) => {
  await page.goto('/app-entry/');
  await page.evaluate(() => {
    history.pushState(null, '', '/no-such-screen');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await expect(page.getByRole('heading', { name: '404' })).toBeVisible();
  await expect(page.getByText('This page could not be found.')).toBeVisible();
  await page.goBack();
  await expect(page.getByRole('heading', { name: /Tu negocio/ })).toBeVisible();
});
