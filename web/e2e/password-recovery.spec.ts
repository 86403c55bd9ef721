import { expect, test, type Page } from '@playwright/test';
import { newAccount, newestMail, outbox, passwordSession, uniqueEmail } from './support/backend';
import { collectPageErrors } from './support/page-errors';

const UPDATE_FAILED = 'Error al actualizar la contraseña. El enlace puede haber expirado.';

async function requestReset(page: Page, email: string): Promise<void> {
  await page.goto('/forgot-password/');
  await page.locator('#email').fill(email);
  await page.getByRole('button', { name: 'Enviar enlace de recuperación' }).click();
}

async function setNewPassword(page: Page, password: string, confirmation = password): Promise<void> {
  await page.locator('#password').fill(password);
  await page.locator('#confirmPassword').fill(confirmation);
  await page.getByRole('button', { name: 'Actualizar contraseña' }).click();
}

test('forgot → mail from the outbox → its link → a new password → "/login" 3 s later', async ({ page, baseURL }) => {
  const errors = collectPageErrors(page);
  const account = await newAccount('recupera');
  const typed = account.email.toUpperCase();
  await requestReset(page, typed);

  const sent = page.getByRole('status');
  await expect(sent.getByRole('heading', { name: '¡Correo enviado!' })).toBeVisible();
  await expect(sent).toContainText(
    `Revisa tu bandeja de entrada en ${typed} y sigue las instrucciones para restablecer tu contraseña.`,
  );
  await expect(sent).toContainText('¿No lo ves? Revisa tu carpeta de spam.');
  await expect(page.locator('#email')).toHaveCount(0);

  const mail = await newestMail(account.email, 'recovery');
  // The link passes through the backend, which redirects to this origin's reset page.
  expect(new URL(mail.link).searchParams.get('redirect_to')).toBe(`${baseURL}/reset-password`);
  await page.clock.install();
  await page.goto(mail.link);
  // The client took the session up and emptied the fragment.
  await expect(page).toHaveURL(new RegExp(`^${baseURL}/reset-password/#?$`));
  await expect(page.getByRole('heading', { name: 'Nueva contraseña' })).toBeVisible();

  await page.clock.pauseAt(Date.now() + 1000);
  await setNewPassword(page, 'Nueva-clave-2');
  await expect(page.getByRole('heading', { name: '¡Contraseña actualizada!' })).toBeVisible();
  await expect(page.getByText('Contraseña actualizada', { exact: true })).toBeVisible();
  await expect(page.getByText('Redirigiendo...')).toBeVisible();
  await page.clock.runFor(2_900);
  await expect(page).toHaveURL(/\/reset-password\/#?$/);
  await page.clock.runFor(200);
  await expect(page).toHaveURL(/\/login\/$/);

  await expect(passwordSession(account.email, 'Nueva-clave-2')).resolves.toMatchObject({ userId: account.userId });
  await expect(passwordSession(account.email, account.password)).rejects.toThrow(/400/);
  expect(errors).toEqual([]);
});

test('an unknown address still shows the sent state, and no mail goes out', async ({ page }) => {
  const email = uniqueEmail('nadie');
  await requestReset(page, email);
  await expect(page.getByRole('heading', { name: '¡Correo enviado!' })).toBeVisible();
  expect((await outbox()).filter((mail) => mail.to === email)).toEqual([]);
});

test('a failed request keeps the address and says why', async ({ page }) => {
  await page.route('**/auth/v1/recover**', (route) =>
    route.fulfill({ status: 429, contentType: 'application/json', body: '{"code":"over_email_send_rate_limit","msg":"Demasiados correos"}' }),
  );
  await requestReset(page, 'ana@example.com');
  await expect(page.getByRole('alert')).toHaveText('Demasiados correos');
  await expect(page.locator('#email')).toHaveValue('ana@example.com');
  await expect(page.getByRole('button', { name: 'Enviar enlace de recuperación' })).toBeEnabled();
});

test.describe('the new password form', () => {
  test('the length rule comes before the equality rule; neither sends anything', async ({ page }) => {
    const updates: string[] = [];
    page.on('request', (request) => {
      if (request.url().includes('/auth/v1/user') && request.method() === 'PUT') updates.push(request.url());
    });
    await page.goto('/reset-password/');
    for (const [password, confirmation, text] of [
      ['abcde', 'abcdf', 'La contraseña debe tener al menos 6 caracteres.'],
      ['abcdef', 'abcdeg', 'Las contraseñas no coinciden.'],
    ] as const) {
      await setNewPassword(page, password, confirmation);
      await expect(page.getByRole('alert')).toHaveText(text);
      await expect(page.locator('#password')).toHaveValue(password);
    }
    expect(updates).toEqual([]);
  });

  test('each eye shows and hides its own field', async ({ page }) => {
    await page.goto('/reset-password/');
    const eye = (id: string) => page.locator(`#${id} + button`);
    await eye('password').click();
    await expect(page.locator('#password')).toHaveAttribute('type', 'text');
    await expect(page.locator('#confirmPassword')).toHaveAttribute('type', 'password');
    await expect(eye('password')).toHaveAccessibleName('Ocultar contraseña');
    await eye('confirmPassword').click();
    await eye('password').click();
    await expect(page.locator('#password')).toHaveAttribute('type', 'password');
    await expect(page.locator('#confirmPassword')).toHaveAttribute('type', 'text');
  });

  test('without a session, and with a spent link, a valid pair fails with the fallback text', async ({ page }) => {
    await page.goto('/reset-password/');
    await setNewPassword(page, '      ');
    await expect(page.getByRole('alert')).toHaveText(UPDATE_FAILED);
    await expect(page.locator('#password')).toHaveValue('      ');

    const account = await newAccount('enlace-usado');
    await requestReset(page, account.email);
    await expect(page.getByRole('heading', { name: '¡Correo enviado!' })).toBeVisible();
    const { link } = await newestMail(account.email, 'recovery');
    await page.goto(link);
    await expect(page).toHaveURL(/\/reset-password\/#?$/);
    await page.evaluate(() => localStorage.clear());
    await page.goto(link);
    await expect(page.getByRole('heading', { name: 'Nueva contraseña' })).toBeVisible();
    await setNewPassword(page, 'Otra-clave-3');
    await expect(page.getByRole('alert')).toHaveText(UPDATE_FAILED);
  });
});
