import { expect, test } from '@playwright/test';
import { buildSettings, insertAs, newAccount, rowsAs } from './support/backend';
import {
  businessesOf,
  continueButton,
  currentStep,
  openWizard,
  REGISTERED,
  reopenWizard,
  signIn,
} from './support/onboarding';
import { collectPageErrors } from './support/page-errors';

const { webOrigin } = buildSettings();

test('a new owner: "Continuar" on the welcome step creates "Mi Negocio" at step 1, at once on the next panel', async ({
  page,
}) => {
  const errors = collectPageErrors(page);
  const owner = await newAccount('bienvenida');
  await openWizard(page, owner);
  await expect(page.getByText('Hola 👋')).toBeVisible();
  await expect(page.getByRole('button', { name: 'Atrás' })).toBeDisabled();

  await continueButton(page).click();
  await expect(currentStep(page)).toHaveText('Tipo');
  await expect(page.getByRole('heading', { name: '¿Qué tipo de negocio tienes?' })).toBeVisible();
  await expect(continueButton(page)).toBeDisabled();
  await expect
    .poll(() => businessesOf(owner, 'name,onboarding_step,owner_name,lat,lng'))
    .toEqual([{ name: 'Mi Negocio', onboarding_step: 1, owner_name: null, lat: 18.4861, lng: -69.9312 }]);
  expect(errors).toEqual([]);
});

test('five very fast "Continuar" clicks while the first save is under way: one business, with the last step and form', async ({
  page,
}) => {
  const owner = await newAccount('rapido', REGISTERED);
  await openWizard(page, owner);
  await expect(page.getByText('Hola, Ana 👋')).toBeVisible();

  // Hold the insert back, so that every later click happens before the business exists.
  let releaseInsert = () => {};
  const insertHeld = new Promise<void>((resolve) => (releaseInsert = resolve));
  const writes: string[] = [];
  await page.route('**/rest/v1/businesses**', async (route) => {
    const request = route.request();
    if (request.method() !== 'GET') {
      const body = request.postDataJSON() as { onboarding_step: number } | { onboarding_step: number }[];
      writes.push(`${request.method()} ${(Array.isArray(body) ? body[0] : body)?.onboarding_step}`);
    }
    if (request.method() === 'POST') await insertHeld;
    await route.continue();
  });

  await continueButton(page).click();
  await page.getByRole('button', { name: /Colmado/ }).click();
  await continueButton(page).click();
  await continueButton(page).click();
  await page.getByLabel('Sector / Barrio').fill('Los Mina');
  await continueButton(page).click();
  await continueButton(page).click();
  await expect(currentStep(page)).toHaveText('Completado');
  await expect(page.getByText('Guardando...')).toBeVisible();
  releaseInsert();

  await expect(page.getByText('Guardando...')).toBeHidden();
  expect(writes).toEqual(['POST 1', 'PATCH 2', 'PATCH 3', 'PATCH 4', 'PATCH 5']);
  expect(
    await businessesOf(owner, 'name,business_type,sector,onboarding_step,owner_name,phone,province,municipality'),
  ).toEqual([
    {
      name: 'Colmado La Prueba',
      business_type: 'colmado',
      sector: 'Los Mina',
      onboarding_step: 5,
      owner_name: 'Ana María Pérez',
      phone: '809-555-0101',
      province: 'Santo Domingo',
      municipality: 'Santo Domingo Este',
    },
  ]);
  await expect(page.getByText('Sin teléfono')).toBeHidden();
  await expect(page.getByText('Colmado La Prueba')).toBeVisible();
});

test('leaving on "Ubicación" and coming back: the step, "Progreso restaurado" naming step 4, and the form', async ({
  page,
}) => {
  const owner = await newAccount('vuelta', REGISTERED);
  await openWizard(page, owner);
  await continueButton(page).click();
  await page.getByRole('button', { name: /Otro Negocio/ }).click();
  await page.getByLabel('Especifica el tipo de negocio').fill('Food Truck');
  await continueButton(page).click();
  await page.getByLabel('Descripción (opcional)').fill('Empanadas y jugos');
  await page.getByLabel('Hora de Apertura').fill('07:30');
  await continueButton(page).click();
  await expect(page.getByRole('heading', { name: 'Ubicación del Negocio' })).toBeVisible();
  await expect
    .poll(async () => (await businessesOf<{ onboarding_step: number }>(owner, 'onboarding_step'))[0]?.onboarding_step)
    .toBe(3);

  await reopenWizard(page);
  await expect(currentStep(page)).toHaveText('Ubicación');
  const restored = page.locator('[data-toast="success"]');
  await expect(restored).toContainText('Progreso restaurado');
  await expect(restored).toContainText('Continuamos en el paso 4');
  await expect(page.getByLabel('Sector / Barrio')).toHaveValue('');

  await page.getByRole('button', { name: 'Atrás' }).click();
  await expect(page.getByLabel('Nombre del Negocio')).toHaveValue('Colmado La Prueba');
  await expect(page.getByLabel('Descripción (opcional)')).toHaveValue('Empanadas y jugos');
  await expect(page.getByLabel('Teléfono del Negocio/Pedidos')).toHaveValue('809-555-0101');
  await expect(page.getByLabel('Hora de Apertura')).toHaveValue('07:30');
  await expect(page.getByLabel('Hora de Cierre')).toHaveValue('20:00');
  await page.getByRole('button', { name: 'Atrás' }).click();
  await expect(page.getByLabel('Especifica el tipo de negocio')).toHaveValue('Food Truck');
});

test('a staff profile without a business gives the owner name and is linked to the new business', async ({ page }) => {
  const owner = await newAccount('perfil');
  await signIn(page, owner);
  // Added after sign-in, which would otherwise take the profile to the work area.
  const profile = await insertAs(owner, 'app_users', {
    auth_uid: owner.userId,
    name: 'Rosa Núñez',
    role: 'owner',
    is_active: true,
  });
  await reopenWizard(page);
  await expect(page.getByText('Hola, Rosa 👋')).toBeVisible();
  await continueButton(page).click();
  await expect
    .poll(() => businessesOf<{ id: string; owner_name: string }>(owner, 'id,owner_name'))
    .toEqual([{ id: expect.any(String), owner_name: 'Rosa Núñez' }]);
  const [business] = await businessesOf<{ id: string }>(owner, 'id');
  await expect
    .poll(() => rowsAs(owner, 'app_users', `select=id,business_id&auth_uid=eq.${owner.userId}`))
    .toEqual([{ id: profile, business_id: business?.id }]);
});

test('"otro" needs three characters; choosing another type afterwards saves no custom text', async ({ page }) => {
  const owner = await newAccount('otro', REGISTERED);
  await openWizard(page, owner);
  await continueButton(page).click();
  await page.getByRole('button', { name: /Otro Negocio/ }).click();
  const custom = page.getByLabel('Especifica el tipo de negocio');
  await expect(custom).toBeFocused();
  await custom.fill('ab');
  await expect(continueButton(page)).toBeDisabled();
  await custom.fill('abc');
  await expect(continueButton(page)).toBeEnabled();
  await continueButton(page).click();
  await expect
    .poll(() => businessesOf(owner, 'business_type,custom_business_type,onboarding_step'))
    .toEqual([{ business_type: 'otro', custom_business_type: 'abc', onboarding_step: 2 }]);

  await page.getByRole('button', { name: 'Atrás' }).click();
  await page.getByRole('button', { name: /Colmado/ }).click();
  await expect(page.getByText('Colmado', { exact: true }).last()).toBeVisible();
  await continueButton(page).click();
  await expect
    .poll(() => businessesOf(owner, 'business_type,custom_business_type'))
    .toEqual([{ business_type: 'colmado', custom_business_type: null }]);
});

test('the type search and filters: three letters of "Farmacia", and "Limpiar filtros" after finding nothing', async ({
  page,
}) => {
  const owner = await newAccount('tipos', REGISTERED);
  await openWizard(page, owner);
  await continueButton(page).click();
  const grid = page.locator('[aria-pressed]').filter({ has: page.locator('span.line-clamp-2') });
  await expect(grid).toHaveCount(9);
  await page.getByPlaceholder('Buscar tipo de negocio...').fill('FAR');
  await expect(grid).toHaveText([/Farmacia/]);
  await page.getByRole('button', { name: 'Otros' }).click();
  await page.getByPlaceholder('Buscar tipo de negocio...').fill('Colmado');
  await expect(page.getByText('No se encontraron tipos de negocio')).toBeVisible();
  await page.getByRole('button', { name: 'Limpiar filtros' }).click();
  await expect(grid).toHaveCount(9);
  await expect(page.getByPlaceholder('Buscar tipo de negocio...')).toHaveValue('');
});

test('finishing: onboarded at step 6, "¡Registro completado!", and on to the work area at "/dashboard"', async ({
  page,
}) => {
  const owner = await newAccount('fin', REGISTERED);
  await page.clock.install();
  await openWizard(page, owner);
  await continueButton(page).click();
  await page.getByRole('button', { name: /Bodega/ }).click();
  await continueButton(page).click();
  await page.getByLabel('Teléfono del Negocio/Pedidos').fill('');
  await continueButton(page).click();
  await page.getByLabel('Sector / Barrio').fill('Gazcue');
  await continueButton(page).click();
  await continueButton(page).click();
  await expect(page.getByText('Sin teléfono')).toBeVisible();
  await expect(page.getByText('Bodega', { exact: true })).toBeVisible();

  // Held still, so the notification and the route can be seen before the bridge hands over.
  await page.clock.pauseAt(Date.now() + 1000);
  await page.getByRole('button', { name: 'Finalizar' }).click();
  await expect(page.locator('[data-toast="success"]').first()).toHaveText('¡Registro completado!');
  await expect(page).toHaveURL(/\/dashboard\/$/);
  await page.clock.runFor(100);
  await page.waitForURL(`${webOrigin}/dashboard/`);
  await expect(page.locator('#path')).toHaveText('/dashboard/');
  expect(await businessesOf(owner, 'onboarding_completed,onboarding_step,phone,sector')).toEqual([
    { onboarding_completed: true, onboarding_step: 6, phone: null, sector: 'Gazcue' },
  ]);
  // The account's only staff profile row would have been linked; this account has none.
  expect(await rowsAs(owner, 'app_users', `select=id&auth_uid=eq.${owner.userId}`)).toEqual([]);
});

test('on "Ubicación", a click on the map places the pin, the next save stores it, and coming back shows it', async ({
  page,
}) => {
  const owner = await newAccount('mapa', REGISTERED);
  await openWizard(page, owner);
  await continueButton(page).click();
  await page.getByRole('button', { name: /Colmado/ }).click();
  await continueButton(page).click();
  await continueButton(page).click();
  const map = page.locator('[data-maps-stand-in]');
  await expect(map).toHaveAttribute('data-drawn', '');
  // The panel has slid into place (the background's glows move for ever).
  await page.waitForFunction(() =>
    document
      .getAnimations()
      .every((a) => a.playState !== 'running' || a.effect?.getComputedTiming().iterations === Infinity),
  );

  const box = (await map.boundingBox())!;
  await page.mouse.click(box.x + box.width / 2 + 120, box.y + box.height / 2 - 60);
  const marker = page.locator('[data-marker]');
  await expect(marker).not.toHaveAttribute('data-position', '18.486100,-69.931200');
  const placed = (await marker.getAttribute('data-position'))!;
  await page.getByLabel('Sector / Barrio').fill('Gazcue');
  await continueButton(page).click();
  await expect(currentStep(page)).toHaveText('Documentos');
  await expect
    .poll(async () => {
      const [row] = await businessesOf<{ lat: number; lng: number; onboarding_step: number }>(owner, 'lat,lng,onboarding_step');
      return row?.onboarding_step === 4 ? `${row.lat.toFixed(6)},${row.lng.toFixed(6)}` : null;
    })
    .toBe(placed);

  await reopenWizard(page);
  await page.getByRole('button', { name: 'Atrás' }).click();
  await expect(page.locator('[data-maps-stand-in]')).toHaveAttribute('data-drawn', '');
  await expect(page.locator('[data-marker]')).toHaveAttribute('data-position', placed);
  await expect(page.locator('[data-address-label]')).toContainText('República Dominicana');
});
