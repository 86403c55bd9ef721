import { expect, test, type Page } from '@playwright/test';
import {
  addBusiness,
  addBusinessProfile,
  addSupplierProfile,
  buildSettings,
  demoEmail,
  newAccount,
  passwordSession,
  rowsAs,
  type Account,
} from './support/backend';
import { collectPageErrors } from './support/page-errors';
import { storeSignedIn } from './support/session';

const { webOrigin } = buildSettings();

/** Marks the document: the mark survives only in-app navigation. */
const mark = (page: Page) => page.evaluate(() => ((window as unknown as { mark: number }).mark = 1));
const marked = (page: Page) => page.evaluate(() => (window as unknown as { mark?: number }).mark === 1);

const recorded = (page: Page) =>
  page.evaluate(() => [localStorage.getItem('active_profile_id'), localStorage.getItem('active_supplier_id')]);

async function openAs(page: Page, email: string, password?: string): Promise<void> {
  await storeSignedIn(page, email, password);
  await page.goto('/select-profile/');
}

const cards = (page: Page) => page.getByRole('main').getByRole('button');

async function activeId(email: string, table: 'app_users' | 'supplier_users'): Promise<string> {
  const account = await passwordSession(email);
  const [row] = await rowsAs<{ id: string }>(account, table, `select=id&auth_uid=eq.${account.userId}&is_active=eq.true`);
  if (!row) throw new Error(`no ${table} row for ${email}`);
  return row.id;
}

test.describe('a lone profile is taken without a click', () => {
  test('one business profile: recorded, then "/dashboard" and the work area', async ({ page }) => {
    const expected = await activeId(demoEmail('negocio'), 'app_users');
    await openAs(page, demoEmail('negocio'));
    await page.waitForURL(`${webOrigin}/dashboard/`);
    await page.goto('/404.html');
    expect(await recorded(page)).toEqual([expected, null]);
  });

  test('one supplier profile: recorded, then "/supplier/dashboard"', async ({ page }) => {
    const expected = await activeId(demoEmail('suplidor'), 'supplier_users');
    await openAs(page, demoEmail('suplidor'));
    await page.waitForURL(`${webOrigin}/supplier/dashboard/`);
    await page.goto('/404.html');
    expect(await recorded(page)).toEqual([null, expected]);
  });
});

test.describe('nothing to choose: registration', () => {
  test('a user without profiles', async ({ page }) => {
    await openAs(page, demoEmail('sin-perfil'));
    await mark(page);
    await expect(page).toHaveURL(/\/register\/$/);
    expect(await marked(page)).toBe(true);
  });

  test('a visitor who is not signed in', async ({ page }) => {
    await page.goto('/select-profile/');
    await expect(page.getByRole('status')).toBeVisible();
    await expect(page).toHaveURL(/\/register\/$/);
  });
});

test('both kinds: business cards, the divider, supplier cards; plain links out', async ({ page }) => {
  const errors = collectPageErrors(page);
  await openAs(page, demoEmail('varios'));
  await expect(page.getByRole('heading', { name: 'Selecciona tu Perfil' })).toBeVisible();
  await expect(page.getByText('Tienes acceso a múltiples espacios de trabajo. Elige uno para comenzar.')).toBeVisible();

  const kinds = await cards(page).evaluateAll((buttons) => buttons.map((b) => b.getAttribute('data-profile-kind')));
  expect(kinds).toEqual(['business', 'business', 'supplier', 'supplier']);
  const divider = page.getByTestId('supplier-divider');
  await expect(divider).toHaveText('Empresas Proveedoras');
  // The divider sits between the last business card and the first supplier card.
  const [lastBusiness, firstSupplier, line] = await Promise.all([
    cards(page).nth(1).boundingBox(),
    cards(page).nth(2).boundingBox(),
    divider.boundingBox(),
  ]);
  expect(line!.y).toBeGreaterThan(lastBusiness!.y);
  expect(line!.y).toBeLessThan(firstSupplier!.y);

  const cashier = cards(page).filter({ hasText: 'Colmado Don Nelson' });
  await expect(cashier).toContainText('Cajero');
  const managed = cards(page).filter({ hasText: 'Distribuidora Caribe' });
  await expect(managed).toContainText('Gerente');
  await expect(managed).toContainText('Proveedor');

  await expect(page.getByRole('link', { name: 'Volver' })).toHaveAttribute('href', '/app-entry/');
  await mark(page);
  await page.getByRole('link', { name: 'Registrar nuevo proveedor' }).click();
  await expect(page).toHaveURL(/\/register\/supplier\/$/);
  expect(await marked(page)).toBe(false);
  expect(errors).toEqual([]);
});

test('only supplier profiles: the caption alone, no divider', async ({ page }) => {
  const account = await newAccount('solo-proveedores');
  await addSupplierProfile(account, 'Suplidora Uno');
  await addSupplierProfile(account, 'Suplidora Dos', 'vendedor');
  await openAs(page, account.email, account.password);
  await expect(cards(page)).toHaveCount(2);
  await expect(page.getByText('Empresas Proveedoras', { exact: true })).toBeVisible();
  await expect(page.getByTestId('supplier-divider')).toHaveCount(0);
  // A role the supplier table does not know looks like the owner.
  await expect(cards(page).filter({ hasText: 'Suplidora Dos' })).toContainText('Dueño');
});

test('a business with a logo shows it as a picture; an unknown role reads "Empleado"', async ({ page, baseURL }) => {
  const account = await newAccount('con-logo');
  await addBusinessProfile(account, 'Colmado Con Logo', { business: { logo_url: `${baseURL}/mercavo-icon.png` } });
  await addBusinessProfile(account, 'Colmado Sin Logo', { role: 'supervisor' });
  await openAs(page, account.email, account.password);

  const withLogo = cards(page).filter({ hasText: 'Colmado Con Logo' });
  const picture = withLogo.locator('img');
  await expect(picture).toHaveAttribute('src', `${baseURL}/mercavo-icon.png`);
  await expect.poll(() => picture.evaluate((img: HTMLImageElement) => img.naturalWidth)).toBeGreaterThan(0);
  const withoutLogo = cards(page).filter({ hasText: 'Colmado Sin Logo' });
  await expect(withoutLogo.locator('img')).toHaveCount(0);
  await expect(withoutLogo.locator('svg').first()).toBeVisible();
  await expect(withoutLogo).toContainText('Empleado');
});

test.describe('choosing a business owned without a profile', () => {
  let account: Account;
  let businessId: string;

  test.beforeEach(async () => {
    account = await newAccount('dueno-nuevo');
    businessId = await addBusiness(account, 'Ferretería Sin Perfil');
    await addSupplierProfile(account, 'Suplidora Propia');
  });

  test('writes the owner profile, records it and goes to "/dashboard"; every card waits meanwhile', async ({ page }) => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.route('**/rest/v1/app_users**', async (route) => {
      if (route.request().method() === 'POST') await held;
      await route.continue();
    });
    await openAs(page, account.email, account.password);

    const owned = cards(page).filter({ hasText: 'Ferretería Sin Perfil' });
    await expect(owned).toContainText('Dueño');
    await owned.click();
    for (const card of await cards(page).all()) await expect(card).toBeDisabled();
    await expect(owned).toHaveAttribute('aria-busy', 'true');
    release();

    await page.waitForURL(`${webOrigin}/dashboard/`);
    const rows = await rowsAs<{ id: string; role: string; business_id: string }>(
      account,
      'app_users',
      `select=id,role,business_id&auth_uid=eq.${account.userId}`,
    );
    expect(rows).toEqual([{ id: expect.any(String), role: 'owner', business_id: businessId }]);
    await page.goto('/404.html');
    expect(await recorded(page)).toEqual([rows[0]!.id, null]);
  });
});
