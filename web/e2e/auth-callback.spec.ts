import { expect, test } from '@playwright/test';
import { newestMail, signUp, uniqueEmail } from './support/backend';
import { collectPageErrors } from './support/page-errors';

const PASSWORD = 'Prueba-12345';

/** Signs up with the confirmation link leading to this origin's callback; gives the mailed link. */
async function confirmationLink(baseURL: string, label: string): Promise<string> {
  const email = uniqueEmail(label);
  // Registration puts "next" into the link; the callback must not follow it.
  await signUp(email, PASSWORD, `${baseURL}/auth/callback?next=%2Fpos`, { name: label });
  return (await newestMail(email, 'signup')).link;
}

test('a confirmation mail from the outbox: the waiting card, then "/onboarding" in place of the link', async ({
  page,
  baseURL,
}) => {
  const errors = collectPageErrors(page);
  const link = await confirmationLink(baseURL!, 'confirma');
  expect(link).toMatch(new RegExp(`^${baseURL}/auth/callback\\?next=%2Fpos&token_hash=[^&]+&type=signup$`));

  let release!: () => void;
  const held = new Promise<void>((resolve) => (release = resolve));
  await page.route('**/auth/v1/verify', async (route) => {
    await held;
    await route.continue();
  });
  await page.goto(link);
  await expect(page).toHaveURL(/\/auth\/callback\/\?/);
  const card = page.getByRole('status');
  await expect(card.getByRole('heading', { name: 'Validando acceso' })).toBeVisible();
  await expect(card).toContainText('Completando autenticacion segura de tu cuenta...');
  const entries = await page.evaluate(() => history.length);
  release();

  await expect(page).toHaveURL(/\/onboarding\/$/);
  // Replaced, not added: the link's entry is gone.
  expect(await page.evaluate(() => history.length)).toBe(entries);
  expect(errors).toEqual([]);
});

test('a reused or made-up link: "/login?error=verification_failed"', async ({ page, baseURL }) => {
  const link = await confirmationLink(baseURL!, 'reusado');
  await page.goto(link);
  await expect(page).toHaveURL(/\/onboarding\/$/);

  for (const address of [link, `${baseURL}/auth/callback?token_hash=inventado&type=signup`]) {
    await page.goto(address);
    await expect(page).toHaveURL(/\/login\/\?error=verification_failed$/);
  }
});

test('no parameters, or a token without its type: "/login"', async ({ page }) => {
  for (const address of ['/auth/callback/', '/auth/callback/?token_hash=abc']) {
    await page.goto(address);
    await expect(page).toHaveURL(/\/login\/$/);
  }
});
