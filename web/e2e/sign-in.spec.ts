import { expect, test, type Page } from '@playwright/test';
import {
  addBusinessProfile,
  addSupplierProfile,
  buildSettings,
  DEMO_PASSWORD,
  demoEmail,
  newAccount,
  passwordSession,
  rowsAs,
} from './support/backend';
import { collectPageErrors } from './support/page-errors';

const { backendUrl, webOrigin } = buildSettings();
const CONNECTION_MESSAGE =
  'No se pudo conectar con el servidor. Revisa tu conexión a internet e inténtalo de nuevo.';

async function signIn(page: Page, email: string, password = DEMO_PASSWORD): Promise<void> {
  await page.locator('#email').fill(email);
  await page.locator('#password').fill(password);
  await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
}

/** The recorded profile choice of the pages' origin (read from a page of that origin). */
async function recorded(page: Page) {
  const storage = await page.evaluate(() => ({
    profile: localStorage.getItem('active_profile_id'),
    supplier: localStorage.getItem('active_supplier_id'),
  }));
  const cookies = await page.context().cookies();
  const cookie = (name: string) => cookies.find((c) => c.name === name)?.value ?? null;
  return { ...storage, cookies: { profile: cookie('active_profile_id'), supplier: cookie('active_supplier_id') } };
}

/** Marks the document: the mark survives only in-app navigation. */
const mark = (page: Page) => page.evaluate(() => ((window as unknown as { mark: number }).mark = 1));
const marked = (page: Page) => page.evaluate(() => (window as unknown as { mark?: number }).mark === 1);

async function profileId(email: string, table: 'app_users' | 'supplier_users'): Promise<string> {
  const account = await passwordSession(email);
  const [row] = await rowsAs<{ id: string }>(account, table, `select=id&auth_uid=eq.${account.userId}&is_active=eq.true`);
  if (!row) throw new Error(`no ${table} row for ${email}`);
  return row.id;
}

/** Lands on the work-area stand-in at `path` (the bridge hands the window over). */
async function expectWorkArea(page: Page, path: string, query = ''): Promise<void> {
  await page.waitForURL(`${webOrigin}${path}${query}`);
  await expect(page.locator('#path')).toHaveText(path);
}

test.describe('where sign-in leads', () => {
  test('no profile: registration with "¡Bienvenido!", even when a return path is given', async ({ page }) => {
    const errors = collectPageErrors(page);
    await page.goto('/login/?returnTo=/pos');
    await mark(page);
    await signIn(page, demoEmail('sin-perfil'));
    await expect(page).toHaveURL(/\/register\/$/);
    await expect(page.locator('[data-toast="success"]')).toHaveText('¡Bienvenido!');
    expect(await marked(page)).toBe(true);
    expect(await recorded(page)).toEqual({ profile: null, supplier: null, cookies: { profile: null, supplier: null } });
    expect(errors).toEqual([]);
  });

  test('an inactive profile counts as none', async ({ page }) => {
    await page.goto('/login/');
    await signIn(page, demoEmail('inactivo'));
    await expect(page).toHaveURL(/\/register\/$/);
  });

  test('one business profile: recorded, welcomed back, then handed to the work area', async ({ page }) => {
    const expected = await profileId(demoEmail('negocio'), 'app_users');
    await page.clock.install();
    await page.clock.pauseAt(Date.now() + 1000);
    await page.goto('/login/');
    await mark(page);
    await signIn(page, demoEmail('negocio'));

    await expect(page).toHaveURL(/\/dashboard\/$/);
    await expect(page.locator('[data-toast="success"]')).toHaveText('¡Bienvenido de vuelta!');
    expect(await marked(page)).toBe(true);
    expect(await recorded(page)).toEqual({
      profile: expected,
      supplier: null,
      cookies: { profile: expected, supplier: null },
    });
    await page.clock.runFor(100);
    await expectWorkArea(page, '/dashboard/');
  });

  test('one supplier profile: recorded and on to the supplier work area', async ({ page }) => {
    const expected = await profileId(demoEmail('suplidor'), 'supplier_users');
    await page.goto('/login/');
    await signIn(page, demoEmail('suplidor'));
    await expectWorkArea(page, '/supplier/dashboard/');
    await page.goto('/app-entry/');
    expect(await recorded(page)).toEqual({
      profile: null,
      supplier: expected,
      cookies: { profile: null, supplier: expected },
    });
  });

  test('one profile of each kind: the chooser, business first, and a choice leads on', async ({ page }) => {
    const account = await newAccount('uno-de-cada');
    await addBusinessProfile(account, 'Colmado Prueba');
    const supplierProfile = await addSupplierProfile(account, 'Suplidora Prueba');
    await page.goto('/login/');
    await signIn(page, account.email, account.password);

    const dialog = page.getByRole('dialog', { name: 'Selecciona tu perfil' });
    await expect(dialog).toContainText('Este correo tiene múltiples espacios de trabajo');
    await expect(dialog.getByRole('button')).toHaveText(['Colmado PruebaOwner', 'Suplidora PruebaOwner · Proveedor']);
    await expect(page.getByRole('button', { name: 'Iniciar Sesión' })).toBeEnabled();

    await dialog.getByRole('button', { name: /Suplidora Prueba/ }).click();
    await expectWorkArea(page, '/supplier/dashboard/');
    await page.goto('/app-entry/');
    expect((await recorded(page)).supplier).toBe(supplierProfile);
  });

  test('several profiles of both kinds: every business profile comes before the supplier ones', async ({ page }) => {
    await page.goto('/login/');
    await signIn(page, demoEmail('varios'));
    const options = page.getByRole('dialog').getByRole('button');
    await expect(options).toHaveCount(4);
    expect(await options.evaluateAll((buttons) => buttons.map((b) => b.getAttribute('data-profile-kind')))).toEqual([
      'business',
      'business',
      'supplier',
      'supplier',
    ]);
    await expect(page.getByRole('dialog').getByRole('button', { name: /Colmado Don Nelson/ })).toHaveText(
      'Colmado Don NelsonCashier',
    );
  });
});

test.describe('the return path', () => {
  for (const [returnTo, path, query] of [
    ['/pos?caja=2', '/pos/', '?caja=2'],
    ['//evil.example/pos', '/dashboard/', ''],
    ['/\\evil.example/pos', '/dashboard/', ''],
    ['http://evil.example/pos', '/dashboard/', ''],
    // Browsers drop tabs and line breaks and resolve dot segments: each would read as //evil.example.
    ['/\t/evil.example/pos', '/dashboard/', ''],
    ['/\n/evil.example/pos', '/dashboard/', ''],
    ['/\r/evil.example/pos', '/dashboard/', ''],
    ['/.//evil.example/pos', '/dashboard/', ''],
    ['/dashboard/../..//evil.example/pos', '/dashboard/', ''],
  ] as const) {
    test(`${JSON.stringify(returnTo)} after a one-profile sign-in leads to ${path}${query}`, async ({ page }) => {
      const errors = collectPageErrors(page);
      const elsewhere: string[] = [];
      await page.route('**://evil.example/**', (route) => {
        elsewhere.push(route.request().url());
        return route.abort();
      });
      await page.goto(`/login/?returnTo=${encodeURIComponent(returnTo)}`);
      await signIn(page, demoEmail('negocio'));
      await expectWorkArea(page, path, query);
      expect(elsewhere).toEqual([]);
      expect(errors).toEqual([]);
    });
  }

  test('is followed after a choice in the chooser', async ({ page }) => {
    await page.goto('/login/?returnTo=%2Fsupplier%2Forders%3Festado%3Dnuevo');
    await signIn(page, demoEmail('varios'));
    await page.getByRole('dialog').getByRole('button', { name: /Distribuidora Caribe/ }).click();
    await expectWorkArea(page, '/supplier/orders/', '?estado=nuevo');
  });
});

test.describe('a failed sign-in', () => {
  test("shows the service's message, keeps both fields and leaves no recorded profile", async ({ page }) => {
    await page.goto('/login/');
    await page.evaluate(() => {
      localStorage.setItem('active_profile_id', 'anterior');
      localStorage.setItem('active_supplier_id', 'anterior');
      document.cookie = 'active_profile_id=anterior; Path=/; Max-Age=2592000; SameSite=Lax';
      document.cookie = 'active_supplier_id=anterior; Path=/; Max-Age=2592000; SameSite=Lax';
    });
    await signIn(page, demoEmail('negocio'), 'no-es-la-clave');

    await expect(page.getByRole('alert')).toHaveText('Invalid login credentials');
    await expect(page.locator('#email')).toHaveValue(demoEmail('negocio'));
    await expect(page.locator('#password')).toHaveValue('no-es-la-clave');
    await expect(page.getByRole('button', { name: 'Iniciar Sesión' })).toBeEnabled();
    expect(await recorded(page)).toEqual({ profile: null, supplier: null, cookies: { profile: null, supplier: null } });
  });

  test('when the backend cannot be reached, says so in Spanish', async ({ page }) => {
    await page.route(`${backendUrl}/auth/v1/token**`, (route) => route.abort('connectionrefused'));
    await page.goto('/login/');
    await signIn(page, demoEmail('negocio'));
    await expect(page.getByRole('alert')).toHaveText(CONNECTION_MESSAGE);
  });

  test('the button is busy while the request runs, and a new attempt clears the old message', async ({ page }) => {
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    await page.goto('/login/');
    await signIn(page, demoEmail('negocio'), 'no-es-la-clave');
    await expect(page.getByRole('alert')).toBeVisible();

    await page.route(`${backendUrl}/auth/v1/token**`, async (route) => {
      await held;
      await route.fallback();
    });
    await page.locator('#password').fill(DEMO_PASSWORD);
    await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
    const busy = page.getByRole('button', { name: 'Iniciando Sesión...' });
    await expect(busy).toBeDisabled();
    await expect(page.getByRole('alert')).toHaveCount(0);
    release();
    await expectWorkArea(page, '/dashboard/');
  });
});

test.describe('"email_updated" in the address', () => {
  test('"1" shows the success notification once', async ({ page }) => {
    await page.goto('/login/?email_updated=1');
    await expect(page.locator('[data-toast]')).toHaveText(['¡Correo actualizado! Inicia sesión con tu nuevo correo.']);
  });

  test('any other value shows nothing', async ({ page }) => {
    await page.goto('/login/?email_updated=true');
    // The theme switch mounts in an effect as well: once it shows, the screen's effects have run.
    await expect(page.getByRole('button', { name: 'Toggle theme' })).toBeVisible();
    await expect(page.locator('[data-toast]')).toHaveCount(0);
  });
});

test('the screen leads back to the entry page, to password recovery and to registration', async ({ page }) => {
  for (const [name, path] of [
    ['Volver', '/app-entry/'],
    ['¿Olvidaste tu contraseña?', '/forgot-password/'],
    ['Regístrate ahora', '/register/'],
  ] as const) {
    await page.goto('/login/');
    await page.getByRole('link', { name }).click();
    await expect(page).toHaveURL(new RegExp(`${path}$`));
  }
});

test('the whole road: start page, entry page, sign-in, work area', async ({ page }) => {
  const errors = collectPageErrors(page);
  await page.clock.install();
  await page.clock.pauseAt(Date.now() + 1000);
  await page.goto('/desktop-start/');
  await page.clock.runFor(12_600);
  await expect(page).toHaveURL(/\/app-entry\/$/);
  await page.getByRole('link', { name: 'Iniciar Sesión' }).click();
  await expect(page).toHaveURL(/\/login\/$/);
  await signIn(page, demoEmail('negocio'));
  await expect(page).toHaveURL(/\/dashboard\/$/);
  expect(errors).toEqual([]);
  await page.clock.runFor(100);
  await expectWorkArea(page, '/dashboard/');
});
