// The location picker on its test page, with the local backend's offline maps stand-in.
import { expect, test, type Page } from '@playwright/test';
import { collectPageErrors } from './support/page-errors';
import { openPickerPage, pickerForm, switchMaps } from './support/picker-page';

const map = (page: Page) => page.locator('[data-maps-stand-in]');
const marker = (page: Page) => page.locator('[data-marker]');
const label = (page: Page) => page.locator('[data-address-label]');
const geocodeRequests = (page: Page) => page.evaluate(() => (window as unknown as { geocodeRequests: unknown[] }).geocodeRequests);
const search = (page: Page) => page.getByRole('textbox', { name: 'Buscar dirección o lugar' });

/** Where on the page a position of the map is, read from the marker after moving it there. */
async function mapPoint(page: Page, dx: number, dy: number) {
  const box = (await map(page).boundingBox())!;
  return { x: box.x + box.width / 2 + dx, y: box.y + box.height / 2 + dy };
}

const near = (value: string | null) => (value ?? '').split(',').map(Number);

/** Opens the picker page and waits for the map to be drawn and the pin to have landed. */
async function openReady(page: Page, position?: { lat: number; lng: number }) {
  await openPickerPage(page, position);
  await expect(map(page)).toHaveAttribute('data-drawn', '');
  await page.waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'));
}

test.afterEach(async () => {
  await switchMaps();
});

test('a new business: the map at the default centre, zoom 14, no label and no geocoding request', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openReady(page);
  await expect(map(page)).toHaveAttribute('data-center', '18.486100,-69.931200');
  await expect(map(page)).toHaveAttribute('data-zoom', '14');
  await expect(marker(page)).toHaveAttribute('data-position', '18.486100,-69.931200');
  await expect(page.locator('[data-map-frame] [role="status"]')).toHaveCount(0);
  expect(await geocodeRequests(page)).toEqual([]);
  await expect(label(page)).toHaveCount(0);
  // The loader came from the build's setting, under the page's own policy.
  expect(errors).toEqual([]);
});

test('a click moves the pin there, reports the position and shows its label', async ({ page }) => {
  await openReady(page);
  const point = await mapPoint(page, 120, -60);
  await page.mouse.click(point.x, point.y);
  await expect(label(page)).toContainText('Distrito Nacional, República Dominicana');
  const [lat, lng] = near(await marker(page).getAttribute('data-position'));
  expect(lat).toBeGreaterThan(18.4861);
  expect(lng).toBeGreaterThan(-69.9312);
  const form = await pickerForm(page);
  expect([form.lat, form.lng].map((v) => v.toFixed(6))).toEqual([lat, lng].map((v) => v!.toFixed(6)));
  expect(await geocodeRequests(page)).toHaveLength(1);
});

test('dragging the pin moves it and reports where it was dropped', async ({ page }) => {
  await openReady(page);
  // The pin's body, above its tip on the centre and below the hole in its head.
  const head = await mapPoint(page, 0, -20);
  await page.mouse.move(head.x, head.y);
  await page.mouse.down();
  await page.mouse.move(head.x - 100, head.y + 50, { steps: 5 });
  await page.mouse.up();
  const [lat, lng] = near(await marker(page).getAttribute('data-position'));
  expect(lat).toBeLessThan(18.4861);
  expect(lng).toBeLessThan(-69.9312);
  await expect.poll(async () => (await pickerForm(page)).lat).toBeCloseTo(lat!, 5);
  // The map itself did not move under the drag.
  await expect(map(page)).toHaveAttribute('data-center', '18.486100,-69.931200');
  await expect(label(page)).toContainText('República Dominicana');
});

test('a search for a town moves there at zoom 16 with its label; the typed address is left alone', async ({ page }) => {
  await openReady(page);
  await page.getByLabel('Dirección Exacta').fill('Calle Duarte #5');
  await search(page).fill('jarabacoa');
  await search(page).press('Enter');
  await expect(label(page)).toHaveText('Jarabacoa, La Vega, República Dominicana');
  await expect(map(page)).toHaveAttribute('data-zoom', '16');
  const [lat, lng] = near(await map(page).getAttribute('data-center'));
  expect([lat!.toFixed(2), lng!.toFixed(2)]).toEqual(['19.12', '-70.64']);
  await expect(marker(page)).toHaveAttribute('data-position', (await map(page).getAttribute('data-center'))!);
  expect(await pickerForm(page)).toMatchObject({ address: 'Calle Duarte #5' });
  expect((await pickerForm(page)).lat).toBeCloseTo(lat!, 5);
  expect(await geocodeRequests(page)).toEqual([{ address: 'jarabacoa, República Dominicana' }]);
});

test('a search that finds nothing shows the status and leaves the map where it was', async ({ page }) => {
  await openReady(page);
  await search(page).fill('Narnia');
  await page.getByRole('button', { name: 'Buscar', exact: true }).click();
  await expect(page.getByRole('alert')).toHaveText('No se pudo buscar la direccion (ZERO_RESULTS).');
  await expect(map(page)).toHaveAttribute('data-center', '18.486100,-69.931200');
});

test('a resumed business shows its stored position and that position\'s label', async ({ page }) => {
  await openPickerPage(page, { lat: 19.4517, lng: -70.697 });
  await expect(map(page)).toHaveAttribute('data-center', '19.451700,-70.697000');
  await expect(label(page)).toHaveText('Santiago de los Caballeros, Santiago, República Dominicana');
  expect(await geocodeRequests(page)).toEqual([{ location: { lat: 19.4517, lng: -70.697 } }]);
});

test('the loader failing shows the banner, and the sector can still be typed', async ({ page }) => {
  await switchMaps({ loader: 'fail' });
  await openPickerPage(page);
  await expect(page.getByRole('alert')).toHaveText(
    'No se pudo cargar Google Maps. Verifica clave, restricciones de dominio y facturacion.',
  );
  await page.getByLabel('Sector / Barrio').fill('Villa Mella');
  expect(await pickerForm(page)).toMatchObject({ sector: 'Villa Mella', lat: 18.4861, lng: -69.9312 });
});

test('a geocoder answering another status shows it in the banner', async ({ page }) => {
  await switchMaps({ geocoderStatus: 'REQUEST_DENIED' });
  await openReady(page);
  await page.mouse.click(...Object.values(await mapPoint(page, 50, 50)) as [number, number]);
  await expect(page.getByRole('alert')).toHaveText('No se pudo obtener direccion (REQUEST_DENIED).');
});

test('the loader is added once per page life: the picker shown again reuses the library', async ({ page }) => {
  await openReady(page);
  await page.getByTestId('toggle-picker').click();
  await expect(map(page)).toHaveCount(0);
  await page.getByTestId('toggle-picker').click();
  await expect(map(page)).toHaveAttribute('data-drawn', '');
  expect(await page.locator('script[src*="/maps/api/js"]').count()).toBe(1);
});

test('the wheel zooms the map around the pointer', async ({ page }) => {
  await openReady(page);
  const point = await mapPoint(page, 0, 0);
  await page.mouse.move(point.x, point.y);
  await page.mouse.wheel(0, 200);
  await expect(map(page)).toHaveAttribute('data-zoom', '13');
  await page.getByRole('button', { name: 'Acercar' }).click();
  await expect(map(page)).toHaveAttribute('data-zoom', '14');
});

test.describe('the device position', () => {
  test('granted: the pin moves to the emulated position and is named', async ({ page, context, baseURL }) => {
    await context.grantPermissions(['geolocation'], { origin: baseURL });
    await context.setGeolocation({ latitude: 18.4539, longitude: -69.3086 });
    await openPickerPage(page);
    await expect(map(page)).toHaveAttribute('data-drawn', '');
    await page.getByRole('button', { name: 'Usar mi ubicación' }).click();
    await expect(marker(page)).toHaveAttribute('data-position', '18.453900,-69.308600');
    await expect(map(page)).toHaveAttribute('data-zoom', '14');
    await expect(label(page)).toHaveText('San Pedro de Macorís, República Dominicana');
    expect(await pickerForm(page)).toMatchObject({ lat: 18.4539, lng: -69.3086 });
  });

  test('denied: the alert, and the button works again', async ({ page }) => {
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    await openReady(page);
    const locate = page.getByRole('button', { name: 'Usar mi ubicación' });
    await locate.click();
    await expect.poll(() => alerts).toEqual(['No se pudo obtener tu ubicación']);
    await expect(locate).toBeEnabled();
    await expect(marker(page)).toHaveAttribute('data-position', '18.486100,-69.931200');
  });
});
