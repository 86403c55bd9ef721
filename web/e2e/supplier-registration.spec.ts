import { expect, test, type Page } from '@playwright/test';
import { buildSettings, newAccount, refuseInserts, rowsAs, type Account } from './support/backend';
import { collectPageErrors } from './support/page-errors';

const { webOrigin } = buildSettings();
const MESSAGES = ['Nombre requerido', 'Tipo requerido', 'Provincia requerida', 'Teléfono requerido', 'Email inválido'];

const create = (page: Page) => page.getByRole('button', { name: 'Crear empresa' }).click();

async function fill(page: Page) {
  await page.getByLabel('Nombre de la empresa').fill('Almacén El Gallo');
  await page.getByLabel('Tipo de empresa').selectOption('Distribuidor');
  await page.getByLabel('Provincia').selectOption('La Vega');
  await page.getByLabel('Teléfono').fill('809-000-0000');
  await page.getByLabel('Correo electrónico').fill('ventas@gallo.do');
}

/** Signs the page's origin in as the account: the session goes where the pages keep it. */
async function signInAs(page: Page, account: Account) {
  await page.goto('/login/');
  await page.getByLabel('Correo Electrónico').fill(account.email);
  await page.getByLabel('Contraseña').fill(account.password);
  await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
  await expect(page).toHaveURL(/\/register\/$/); // no profile yet
}

const activeKeys = (page: Page) =>
  page.evaluate(() => [localStorage.getItem('active_supplier_id'), localStorage.getItem('active_profile_id')]);

test.describe('the form', () => {
  test('an empty submission shows all five messages and focuses the name', async ({ page }) => {
    const errors = collectPageErrors(page);
    await page.goto('/register/supplier/');
    await expect(page.locator('footer')).toHaveCount(0);
    await create(page);
    for (const message of MESSAGES) await expect(page.getByText(message, { exact: true })).toBeVisible();
    await expect(page.getByLabel('Nombre de la empresa')).toBeFocused();

    // A choice clears its message at once; a text field is checked on every change from now on.
    await page.getByLabel('Tipo de empresa').selectOption('Fabricante');
    await expect(page.getByText('Tipo requerido')).toHaveCount(0);
    await expect(page.getByText('Provincia requerida')).toBeVisible();
    await page.getByLabel('Teléfono').fill('809-55');
    await expect(page.getByText('Teléfono requerido')).toBeVisible();
    await page.getByLabel('Teléfono').fill('809-555');
    await expect(page.getByText('Teléfono requerido')).toHaveCount(0);
    await page.getByLabel('Correo electrónico').fill('ventas@gallo');
    await expect(page.getByText('Email inválido')).toBeVisible();
    expect(errors).toEqual([]);
  });

  test('the drop-downs offer their lists in order, with no way back to the placeholder', async ({ page }) => {
    await page.goto('/register/supplier/');
    const types = page.getByLabel('Tipo de empresa');
    await expect(types.locator('option')).toHaveText([
      'Selecciona el tipo', 'Almacén / Mayorista', 'Distribuidor', 'Fabricante', 'Importador', 'Proveedor de Servicios', 'Otro',
    ]);
    await expect(types.locator('option').first()).toBeDisabled();
    const provinces = page.getByLabel('Provincia');
    await expect(provinces.locator('option')).toHaveCount(32);
    await expect(provinces.locator('option', { hasText: 'San José de Ocoa' })).toHaveCount(0);
  });

  test('a visitor fills the whole form and is sent to sign in on submission', async ({ page }) => {
    await page.goto('/register/supplier/');
    await fill(page);
    await create(page);
    await expect(page.locator('[data-toast="error"]')).toHaveText('Debes iniciar sesión primero.');
    await expect(page).toHaveURL(/\/login\/$/);
  });
});

test.describe('a signed-in user', () => {
  test('creates the company and its owner profile, records that profile, and goes on to onboarding', async ({ page }) => {
    const account = await newAccount('suplidora', {});
    await signInAs(page, account);
    await page.evaluate(() => localStorage.setItem('active_profile_id', 'anterior'));
    await page.goto('/register/supplier/');
    await fill(page);
    await create(page);
    await expect(page.locator('[data-toast="success"]')).toHaveText('¡Empresa creada!');
    await page.waitForURL(`${webOrigin}/supplier/onboarding/`);

    const [company] = await rowsAs<Record<string, unknown>>(
      account, 'suppliers', 'select=id,owner_id,name,business_type,province,phone,email,status,is_operating',
    );
    expect(company).toMatchObject({
      owner_id: account.userId, name: 'Almacén El Gallo', business_type: 'distribuidor', province: 'La Vega',
      phone: '809-000-0000', email: 'ventas@gallo.do', status: 'active', is_operating: false,
    });
    const profiles = await rowsAs<Record<string, unknown>>(account, 'supplier_users', 'select=id,supplier_id,name,email,role,is_active');
    expect(profiles).toEqual([{
      id: expect.any(String), supplier_id: company!.id, name: account.email.split('@')[0], email: account.email,
      role: 'owner', is_active: true,
    }]);
    await page.goto('/app-entry/');
    expect(await activeKeys(page)).toEqual([profiles[0]!.id, null]);
  });

  test('a refused owner profile leaves no company behind and records nothing', async ({ page }) => {
    const account = await newAccount('rechazada');
    await signInAs(page, account);
    await refuseInserts('supplier_users', account.userId);
    await page.evaluate(() => localStorage.setItem('active_profile_id', 'anterior'));
    const undo = page.waitForRequest((r) => r.method() === 'DELETE' && r.url().includes('/rest/v1/suppliers'));
    await page.goto('/register/supplier/');
    await fill(page);
    await create(page);
    await expect(page.locator('[data-toast="error"]')).toHaveText('Error al crear el usuario proveedor');
    await undo;
    await expect(page).toHaveURL(/\/register\/supplier\/$/);
    await expect(page.getByLabel('Nombre de la empresa')).toHaveValue('Almacén El Gallo');
    await expect(page.getByRole('button', { name: 'Crear empresa' })).toBeEnabled();
    await expect.poll(() => rowsAs(account, 'suppliers', 'select=id')).toEqual([]);
    expect(await activeKeys(page)).toEqual([null, 'anterior']);
  });
});
