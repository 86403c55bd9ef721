import { expect, test } from '@playwright/test';
import { collectPageErrors } from './support/page-errors';

test('the start page animates, then replaces itself with the entry page at about 12.5 s', async ({
  page,
}) => {
  const errors = collectPageErrors(page);
  // Paused: the page's clock moves only when the test says so.
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);
  await page.goto('/login/');
  await page.goto('/desktop-start/');

  await expect(page.getByText('Decisiones de negocio respaldadas por datos')).toBeVisible();
  await expect(page.getByText('Analítica en tiempo real')).toBeVisible();
  await expect(page.getByRole('img', { name: 'Mercavo' })).toBeVisible();

  // At 1.8 s the first slide leaves; the second enters once it is gone (0.42 s later).
  await page.clock.runFor(2300);
  await expect(page.getByText('Operaciones al límite de la eficiencia')).toBeVisible();

  await page.clock.runFor(12_400 - 2300);
  expect(new URL(page.url()).pathname).toBe('/desktop-start/');
  await page.clock.runFor(200);
  await expect(page).toHaveURL(/\/app-entry\/$/);
  await expect(page.getByRole('heading', { name: /Tu negocio/ })).toBeVisible();

  await page.goBack();
  await expect(page).toHaveURL(/\/login\/$/);
  expect(errors).toEqual([]);
});
