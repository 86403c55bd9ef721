import { expect, test, type Page } from '@playwright/test';
import { openAuthProbe, type AuthProbe } from './support/auth-probe';
import { DEMO_PASSWORD, demoEmail, passwordSession, rowsAs } from './support/backend';

declare const authProbe: AuthProbe;

const THIRTY_DAYS_S = 30 * 24 * 3600;

async function signInOnScreen(page: Page, email: string): Promise<void> {
  await page.goto('/login/');
  await page.locator('#email').fill(email);
  await page.locator('#password').fill(DEMO_PASSWORD);
  await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
}

async function storedChoice(page: Page) {
  return page.evaluate(() => [localStorage.getItem('active_profile_id'), localStorage.getItem('active_supplier_id')]);
}

test('a business owned without a profile: activating it creates the owner profile and records its id', async ({
  page,
}) => {
  const owner = await passwordSession(demoEmail('dueno-sin-perfil'));
  // Sign-in reads only profiles: this owner has none and is sent to registration.
  await signInOnScreen(page, owner.email);
  await expect(page).toHaveURL(/\/register\/$/);
  await openAuthProbe(page);

  const listed = await page.evaluate(() => authProbe.getProfilesForUserClient());
  expect(listed).toHaveLength(1);
  const offered = listed[0]!;
  expect(offered).toMatchObject({ id: expect.stringMatching(/^CREATE_OWNER_/), businesses: { name: 'Farmacia Central' } });

  await page.evaluate(() => authProbe.setActiveSupplierProfileClient('proveedor-anterior'));
  expect(await page.evaluate((id) => authProbe.setActiveProfileClient(id), offered.id)).toEqual({ success: true });

  const rows = await rowsAs<{ id: string; business_id: string; role: string; name: string; is_active: boolean }>(
    owner,
    'app_users',
    `select=id,business_id,role,name,is_active&auth_uid=eq.${owner.userId}`,
  );
  expect(rows).toEqual([
    {
      id: expect.any(String),
      business_id: offered.id.slice('CREATE_OWNER_'.length),
      role: 'owner',
      name: 'Diana Dueña',
      is_active: true,
    },
  ]);
  expect(await storedChoice(page)).toEqual([rows[0]!.id, null]);
  // From now on the business is listed with the profile itself.
  expect((await page.evaluate(() => authProbe.getProfilesForUserClient())).map((p) => p.id)).toEqual([rows[0]!.id]);
});

test.describe('the recorded choice holds one kind at a time, in storage and cookies', () => {
  test.beforeEach(async ({ page }) => openAuthProbe(page));

  async function cookies(page: Page) {
    return (await page.context().cookies()).filter((c) => c.name.startsWith('active_'));
  }

  test('a business profile after a supplier one clears the supplier key and expires its cookie', async ({ page }) => {
    await page.evaluate(() => authProbe.setActiveSupplierProfileClient('proveedor 1'));
    expect((await cookies(page)).map((c) => [c.name, c.value])).toEqual([['active_supplier_id', 'proveedor%201']]);

    const before = Date.now() / 1000;
    await page.evaluate(() => authProbe.setActiveProfileClient('negocio-1'));
    expect(await storedChoice(page)).toEqual(['negocio-1', null]);
    const [cookie, ...others] = await cookies(page);
    expect(others).toEqual([]);
    expect(cookie).toMatchObject({ name: 'active_profile_id', value: 'negocio-1', path: '/', sameSite: 'Lax' });
    expect(cookie!.expires).toBeGreaterThanOrEqual(Math.floor(before) + THIRTY_DAYS_S - 5);
    expect(cookie!.expires).toBeLessThanOrEqual(Date.now() / 1000 + THIRTY_DAYS_S + 5);
  });

  test('a supplier profile after a business one clears the business key and expires its cookie', async ({ page }) => {
    await page.evaluate(() => authProbe.setActiveProfileClient('negocio-1'));
    await page.evaluate(() => authProbe.setActiveSupplierProfileClient('proveedor-1'));
    expect(await storedChoice(page)).toEqual([null, 'proveedor-1']);
    expect((await cookies(page)).map((c) => [c.name, c.value])).toEqual([['active_supplier_id', 'proveedor-1']]);
  });

  test('clearing forgets both', async ({ page }) => {
    await page.evaluate(() => authProbe.setActiveProfileClient('negocio-1'));
    await page.evaluate(() => authProbe.clearActiveProfileContextClient());
    expect(await storedChoice(page)).toEqual([null, null]);
    expect(await cookies(page)).toEqual([]);
  });
});
