import { expect, test, type Page } from '@playwright/test';
import routes from '../routes.json' with { type: 'json' };
import { collectPageErrors } from './support/page-errors';

/** The build's web-app origin, as the frame writes it into the social meta data. */
async function webOrigin(page: Page): Promise<string> {
  const html = await (await page.request.get('/app-entry/')).text();
  const url = /property="og:url" content="([^"]+)"/.exec(html)?.[1];
  if (!url) throw new Error('og:url missing');
  return url.replace(/\/$/, '');
}

/** Stands in for the hosted application; records every request it answers. */
async function standIn(page: Page, origin: string): Promise<string[]> {
  const seen: string[] = [];
  await page.route(
    (url) => url.origin === origin,
    (route) => {
      seen.push(route.request().url());
      return route.fulfill({ contentType: 'text/html', body: '<p>aplicación web</p>' });
    },
  );
  return seen;
}

test('a bridged route lands on the web origin with path, query and fragment, replacing itself', async ({
  page,
}) => {
  const origin = await webOrigin(page);
  const seen = await standIn(page, origin);
  const errors = collectPageErrors(page);
  await page.goto('/app-entry/');
  await page.goto('/supplier/orders?estado=nuevo&p=2#fila-7');
  await page.waitForURL(`${origin}/supplier/orders/?estado=nuevo&p=2#fila-7`);
  expect(seen).toEqual([`${origin}/supplier/orders/?estado=nuevo&p=2`]);
  await page.goBack();
  await expect(page).toHaveURL(/\/app-entry\/$/);
  expect(errors).toEqual([]);
});

test('leaving the bridge within 80 ms cancels the hand-off', async ({ page }) => {
  const origin = await webOrigin(page);
  const seen = await standIn(page, origin);
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);
  await page.goto('/app-entry/');
  await page.evaluate(() => {
    history.pushState(null, '', '/dashboard/');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await expect(page.getByRole('heading', { name: 'Cargando experiencia completa' })).toBeVisible();
  await page.clock.runFor(40);
  await page.goBack();
  await expect(page.getByRole('heading', { name: /Tu negocio/ })).toBeVisible();
  await page.clock.runFor(1000);
  expect(new URL(page.url()).pathname).toBe('/app-entry/');
  expect(seen).toEqual([]);
});

test('every bridged route shows the bridge card with its manual link', async ({ page }) => {
  const origin = await webOrigin(page);
  await standIn(page, origin);
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 60_000);
  for (const route of routes.bridged) {
    await page.goto(route);
    await expect(page.getByText('Redirigiendo a la version completa de Mercavo')).toBeVisible();
    await expect(page.getByRole('link', { name: 'Abrir manualmente' })).toHaveAttribute(
      'href',
      `${origin}${route}`,
    );
  }
});
