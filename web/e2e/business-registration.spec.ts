import { expect, test, type Page } from '@playwright/test';
import { startAutoconfirmBackend, useBackend, type RunningBackend } from './support/autoconfirm-backend';
import { buildSettings, confirmByLink, demoEmail, mailsTo, uniqueEmail } from './support/backend';
import { collectPageErrors } from './support/page-errors';
import { recordToasts } from './support/toasts';

const { backendUrl, webOrigin } = buildSettings();
const DUPLICATE =
  '🏪 Ya existe una cuenta de negocio con este correo electrónico. Si deseas registrar otro negocio, usa un correo diferente.';

/** Requests the page sends to the backend, as "METHOD path". */
function backendRequests(page: Page): string[] {
  const seen: string[] = [];
  page.on('request', (request) => {
    if (request.url().startsWith(backendUrl) && request.method() !== 'OPTIONS') {
      seen.push(`${request.method()} ${new URL(request.url()).pathname}`);
    }
  });
  return seen;
}

interface Filled {
  email: string;
  province?: string;
  municipio?: string;
  terms?: boolean;
}

async function fill(page: Page, { email, province = 'Santiago', municipio = 'Tamboril', terms = true }: Filled) {
  await page.getByLabel('Nombre del Negocio').fill('Colmado Marino');
  await page.getByLabel('Nombre del Propietario').fill('Juan Pérez');
  await page.getByLabel('Correo Electrónico').fill(email);
  await page.getByLabel('Contraseña').fill('secreto1');
  await page.getByLabel('Teléfono').fill('809-555-5555');
  await page.getByLabel('Provincia').selectOption(province);
  await page.getByLabel('Municipio').selectOption(municipio);
  if (terms) await page.locator('#terms').check();
}

const submit = (page: Page) => page.getByRole('button', { name: 'Registrar Colmado' }).click();

test.describe('the form', () => {
  test('lists the provinces in code-point order; a new province empties the municipality', async ({ page }) => {
    const errors = collectPageErrors(page);
    await page.goto('/register/business/');
    const province = page.getByLabel('Provincia');
    const municipio = page.getByLabel('Municipio');
    await expect(municipio).toBeDisabled();
    const provinces = await province.locator('option').allTextContents();
    expect(provinces).toHaveLength(33);
    expect(provinces[0]).toBe('Provincia');
    expect(provinces.slice(-3)).toEqual(['Santo Domingo', 'Sánchez Ramírez', 'Valverde']);

    await province.selectOption('Santiago');
    await municipio.selectOption('Tamboril');
    await province.selectOption('Distrito Nacional');
    await expect(municipio).toHaveValue('');
    await expect(municipio.locator('option')).toHaveText(['Municipio', 'Santo Domingo de Guzmán']);
    expect(errors).toEqual([]);
  });

  test('the terms links open the maker’s pages outside the window', async ({ page }) => {
    await page.goto('/register/business/');
    const { siteOrigin } = buildSettings();
    for (const [name, path] of [
      ['Términos y Condiciones', '/mercavo-business/terms'],
      ['Política de Privacidad', '/mercavo-business/privacy'],
    ]) {
      const link = page.locator('label[for="terms"]').getByRole('link', { name });
      await expect(link).toHaveAttribute('href', `${siteOrigin}${path}`);
      await expect(link).toHaveAttribute('target', '_blank');
      await expect(link).toHaveAttribute('rel', 'noopener noreferrer');
    }
  });

  test('sends nothing while the terms are not accepted or a field breaks its rule', async ({ page }) => {
    const sent = backendRequests(page);
    await page.goto('/register/business/');
    await fill(page, { email: uniqueEmail('sin-terminos'), terms: false });
    await submit(page);
    await expect(page.locator('[data-toast="error"]')).toHaveText('Debes aceptar los términos y condiciones.');

    await page.locator('#terms').check();
    await page.getByLabel('Contraseña').fill('12345');
    await submit(page);
    expect(await page.getByLabel('Contraseña').evaluate((input: HTMLInputElement) => input.validity.tooShort)).toBe(true);
    expect(sent).toEqual([]);
  });
});

test.describe('a submission', () => {
  test('an e-mail already on a business: the notice stays 5 seconds and nothing is signed up', async ({ page }) => {
    const sent = backendRequests(page);
    await page.clock.install();
    await page.goto('/register/business/');
    await fill(page, { email: demoEmail('negocio') });
    // The page's clock stands still from here: the notice's 5 seconds are counted by runFor alone,
    // however long a busy machine takes between showing the notice and the next step.
    await page.clock.pauseAt(Date.now() + 1_000);
    await submit(page);
    const notice = page.locator('[data-toast="error"]');
    await expect(notice).toHaveText(DUPLICATE);
    expect(sent).toEqual(['GET /rest/v1/businesses']);
    await page.clock.runFor(4_800);
    await expect(notice).toBeVisible();
    await page.clock.runFor(500);
    await expect(notice).toHaveCount(0);
    await expect(page.getByLabel('Correo Electrónico')).toHaveValue(demoEmail('negocio'));
  });

  test('a sign-up to confirm: the dialog, the mail, the metadata, and a fresh mail on request', async ({ page }) => {
    const errors = collectPageErrors(page);
    const typed = `Dueno.${Date.now()}@GMAIL.com`;
    const stored = typed.toLowerCase();
    const signUp = page.waitForRequest((r) => r.url().startsWith(`${backendUrl}/auth/v1/signup`));
    await page.goto('/register/business/');
    await fill(page, { email: typed });
    await submit(page);

    const request = await signUp;
    expect(new URL(request.url()).searchParams.get('redirect_to')).toBe(`${new URL(page.url()).origin}/auth/callback`);
    const dialog = page.getByRole('dialog', { name: '¡Revisa tu correo!' });
    await expect(dialog).toBeVisible();
    await expect(dialog.getByTestId('confirmation-email')).toHaveText(typed);
    const openMail = dialog.getByRole('link', { name: 'Abrir Correo' });
    await expect(openMail).toHaveAttribute('href', 'https://mail.google.com/');
    await expect(openMail).toHaveAttribute('target', '_blank');

    await expect.poll(async () => (await mailsTo(stored)).length).toBe(1);
    await dialog.getByRole('button', { name: 'solicita uno nuevo' }).click();
    await expect(page.locator('[data-toast="success"]')).toHaveText('Te enviamos un nuevo correo de confirmación.');
    const mails = await mailsTo(stored);
    expect(mails).toHaveLength(2);
    expect(mails[0]?.link.startsWith(`${new URL(page.url()).origin}/auth/callback?token_hash=`)).toBe(true);

    // A click inside the panel keeps it; one on the backdrop closes it and the form stays filled.
    await dialog.getByText('Próximos pasos:').click();
    await expect(dialog).toBeVisible();
    await page.getByTestId('confirmation-backdrop').click({ position: { x: 5, y: 5 } });
    await expect(dialog).toHaveCount(0);
    await expect(page.getByLabel('Correo Electrónico')).toHaveValue(typed);
    await expect(page.getByRole('button', { name: 'Registrar Colmado' })).toBeEnabled();

    const user = await confirmByLink(mails[0]!.link);
    expect(user.email).toBe(stored);
    expect(user.user_metadata).toEqual({
      full_name: 'Juan Pérez',
      business_name: 'Colmado Marino',
      phone: '809-555-5555',
      province: 'Santiago',
      municipio: 'Tamboril',
      role: 'business',
    });
    expect(errors).toEqual([]);
  });

  test('the dialog’s cross closes it; an unlisted mail domain opens no inbox', async ({ page }) => {
    await page.goto('/register/business/');
    await fill(page, { email: uniqueEmail('sin-webmail') });
    await submit(page);
    const dialog = page.getByRole('dialog', { name: '¡Revisa tu correo!' });
    await expect(dialog.getByRole('button', { name: 'Abrir Correo' })).toBeVisible();
    await expect(dialog.getByRole('link', { name: 'Abrir Correo' })).toHaveCount(0);
    const popups: string[] = [];
    page.on('popup', (popup) => popups.push(popup.url()));
    await dialog.getByRole('button', { name: 'Abrir Correo' }).click();
    await dialog.getByRole('button', { name: 'Cerrar' }).click();
    await expect(dialog).toHaveCount(0);
    expect(popups).toEqual([]);
  });
});

test.describe('with sign-ups confirmed at once', () => {
  let autoconfirm: RunningBackend;
  test.beforeAll(async () => {
    autoconfirm = await startAutoconfirmBackend();
  });
  test.afterAll(async () => {
    await autoconfirm?.stop();
  });

  test('the new owner is welcomed and handed to the work area', async ({ page }) => {
    // The work area replaces the document soon after the welcome shows: record it as it appears.
    const toasts = await recordToasts(page);
    await useBackend(page, autoconfirm.url);
    await page.goto('/register/business/');
    await fill(page, { email: uniqueEmail('al-instante') });
    await submit(page);
    await page.waitForURL(`${webOrigin}/dashboard/`);
    expect(toasts).toContain('success: ¡Cuenta creada exitosamente!');
  });

  test('a refused sign-up shows the service’s message and keeps the form', async ({ page }) => {
    await useBackend(page, autoconfirm.url);
    await page.goto('/register/business/');
    await fill(page, { email: demoEmail('sin-perfil') });
    await submit(page);
    await expect(page.locator('[data-toast="error"]')).toHaveText('User already registered');
    await expect(page).toHaveURL(/\/register\/business\/$/);
    await expect(page.getByLabel('Nombre del Negocio')).toHaveValue('Colmado Marino');
    await expect(page.getByLabel('Municipio')).toHaveValue('Tamboril');
    await expect(page.getByRole('button', { name: 'Registrar Colmado' })).toBeEnabled();
  });
});
