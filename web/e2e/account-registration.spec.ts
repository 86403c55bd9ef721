import { expect, test, type Page } from '@playwright/test';
import { startAutoconfirmBackend, useBackend, type RunningBackend } from './support/autoconfirm-backend';
import { buildSettings, demoEmail, mailsTo, uniqueEmail } from './support/backend';
import { collectPageErrors } from './support/page-errors';

const { backendUrl } = buildSettings();
const UUID = '3f2c9a1e-7b4d-4c1a-9e8f-0a1b2c3d4e5f';

const card = (page: Page, title: string) => page.getByRole('button', { name: new RegExp(`^${title}`) });
const collaboratorForm = (page: Page) => page.getByRole('button', { name: 'Crear Cuenta y Unirse' });

async function fillCollaborator(page: Page, email: string, password = 'secreto1') {
  await page.getByLabel('Nombre Completo').fill('Rosa Almonte');
  await page.getByLabel('Correo Electrónico').fill(email);
  await page.getByLabel('Contraseña').fill(password);
}

test.describe('choosing the kind of account', () => {
  test('"Negocio" and "Suplidor" continue to their own screens; the background follows the kind', async ({ page }) => {
    const errors = collectPageErrors(page);
    await page.goto('/register/');
    await expect(page.getByRole('heading', { name: 'Crear Cuenta' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Continuar' })).toHaveCount(0);

    await card(page, 'Suplidor').click();
    await expect(card(page, 'Suplidor')).toHaveAttribute('aria-pressed', 'true');
    // The background's glow and the logo's turn cyan.
    await expect(page.locator('[class*="--color-cyan-500"]')).toHaveCount(2);
    await page.getByRole('button', { name: 'Continuar' }).click();
    await expect(page).toHaveURL(/\/register\/supplier\/$/);

    await page.goBack();
    await card(page, 'Negocio').click();
    await expect(page.locator('[class*="--color-cyan-500"]')).toHaveCount(0);
    await page.getByRole('button', { name: 'Continuar' }).click();
    await expect(page).toHaveURL(/\/register\/business\/$/);
    expect(errors).toEqual([]);
  });

  test('"Colaborador" opens the invitation panel; "Validar" waits for text', async ({ page }) => {
    await page.goto('/register/');
    await card(page, 'Colaborador').click();
    await expect(page.getByRole('heading', { name: 'Pega tu Enlace de Invitación' })).toBeVisible();
    await expect(page.getByRole('button', { name: 'Continuar' })).toHaveCount(0);
    const validate = page.getByRole('button', { name: 'Validar' });
    await expect(validate).toBeDisabled();
    await page.getByLabel('Enlace de invitación').fill('   ');
    await expect(validate).toBeDisabled();

    await page.getByLabel('Enlace de invitación').fill('https://app.mercavo.example/register?ref=1');
    await validate.click();
    await expect(page.getByText('Enlace de invitación inválido')).toBeVisible();
    await page.getByLabel('Enlace de invitación').press('End');
    await page.getByLabel('Enlace de invitación').pressSequentially('2');
    await expect(page.getByText('Enlace de invitación inválido')).toHaveCount(0);

    await page.getByLabel('Enlace de invitación').fill(`  ${UUID} `);
    await validate.click();
    await expect(collaboratorForm(page)).toBeVisible();
    await expect(page.getByText('Completa tu registro para unirte al equipo')).toBeVisible();
    await expect(page.getByRole('link', { name: '¿Ya tienes cuenta? Inicia sesión' })).toHaveAttribute(
      'href',
      `/login?returnTo=${encodeURIComponent(`/accept-invite?token=${UUID}`)}`,
    );
  });
});

test.describe('an invitation in the address', () => {
  test('"invite" of 8 characters opens the collaborator form', async ({ page }) => {
    await page.goto('/register/?invite=abcdefgh');
    await expect(collaboratorForm(page)).toBeVisible();
    await expect(page.getByText('Colaborador', { exact: true })).toBeVisible();
  });

  test('"invite" of 7 characters leaves the panel open with the error', async ({ page }) => {
    await page.goto('/register/?invite=abcdefg');
    await expect(card(page, 'Colaborador')).toHaveAttribute('aria-pressed', 'true');
    await expect(page.getByText('Token de invitacion invalido')).toBeVisible();
    await expect(collaboratorForm(page)).toHaveCount(0);
  });

  test('"returnTo" hands an invitation over only when it names "/join-team"', async ({ page }) => {
    await page.goto(`/register/?returnTo=${encodeURIComponent('/join-team?token=abcdefgh')}`);
    await expect(collaboratorForm(page)).toBeVisible();
    await page.goto(`/register/?returnTo=${encodeURIComponent('/pos?token=abcdefgh')}`);
    await expect(page.getByRole('heading', { name: 'Crear Cuenta' })).toBeVisible();
    await expect(page.locator('[aria-pressed="true"]')).toHaveCount(0);
  });
});

test.describe('the collaborator sign-up', () => {
  test('sends the metadata and the invitation callback, mails the link, and goes to sign-in', async ({ page }) => {
    const errors = collectPageErrors(page);
    const email = uniqueEmail('colaboradora');
    const signUp = page.waitForRequest((r) => r.url().startsWith(`${backendUrl}/auth/v1/signup`));
    await page.goto('/register/?invite=abc%2F12345');
    await fillCollaborator(page, email);
    await collaboratorForm(page).click();

    const request = await signUp;
    const origin = new URL(page.url()).origin;
    const redirect = `${origin}/auth/callback?next=%2Faccept-invite%3Ftoken%3Dabc%2F12345`;
    expect(new URL(request.url()).searchParams.get('redirect_to')).toBe(redirect);
    expect(request.postDataJSON()).toMatchObject({
      email,
      password: 'secreto1',
      data: { full_name: 'Rosa Almonte', role: 'employee' },
    });
    await expect(page).toHaveURL(/\/login\/$/);
    await expect(page.locator('[data-toast="success"]')).toHaveText('¡Cuenta creada! Revisa tu correo para confirmar.');
    const [mail] = await mailsTo(email);
    expect(mail?.link.startsWith(`${redirect}&token_hash=`)).toBe(true);
    expect(errors).toEqual([]);
  });

  test('with the token only in the pasted link, the form still finds it', async ({ page }) => {
    const email = uniqueEmail('pegado');
    await page.goto('/register/');
    await card(page, 'Colaborador').click();
    await page.getByLabel('Enlace de invitación').fill(`https://app.mercavo.example/register?token=${UUID}`);
    await page.getByRole('button', { name: 'Validar' }).click();
    await fillCollaborator(page, email);
    await collaboratorForm(page).click();
    await expect(page).toHaveURL(/\/login\/$/);
    const [mail] = await mailsTo(email);
    expect(new URL(mail!.link).searchParams.get('next')).toBe(`/accept-invite?token=${UUID}`);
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

  test('the account comes with a session: still to sign-in, with the other message', async ({ page }) => {
    await useBackend(page, autoconfirm.url);
    await page.goto('/register/?invite=abcdefgh');
    await fillCollaborator(page, uniqueEmail('al-instante'));
    await collaboratorForm(page).click();
    await expect(page).toHaveURL(/\/login\/$/);
    await expect(page.locator('[data-toast="success"]')).toHaveText(
      'Cuenta creada. Completa el ingreso para terminar la invitacion.',
    );
  });

  test('an address already registered is refused and the form is kept', async ({ page }) => {
    await useBackend(page, autoconfirm.url);
    await page.goto('/register/?invite=abcdefgh');
    await fillCollaborator(page, demoEmail('sin-perfil'));
    await collaboratorForm(page).click();
    await expect(page.locator('[data-toast="error"]')).toHaveText('User already registered');
    await expect(page).toHaveURL(/\/register\/\?invite=abcdefgh$/);
    await expect(page.getByLabel('Nombre Completo')).toHaveValue('Rosa Almonte');
    await expect(collaboratorForm(page)).toBeEnabled();
  });
});
