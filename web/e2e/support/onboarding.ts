// Getting a signed-in owner onto the onboarding wizard, and reading the owner's business back.
import { expect, type Page } from '@playwright/test';
import { rowsAs, type Account } from './backend';

/** The metadata business registration leaves on a new owner's account. */
export const REGISTERED = {
  full_name: 'Ana María Pérez',
  role: 'business',
  business_name: 'Colmado La Prueba',
  phone: '809-555-0101',
  province: 'Santo Domingo',
  municipio: 'Santo Domingo Este',
};

/** Signs the account in on the sign-in screen; an owner without a profile lands on registration. */
export async function signIn(page: Page, account: Account): Promise<void> {
  await page.goto('/login/');
  await page.locator('#email').fill(account.email);
  await page.locator('#password').fill(account.password);
  await page.getByRole('button', { name: 'Iniciar Sesión' }).click();
  await expect(page).toHaveURL(/\/register\/$/);
}

/** Signs the account in, then opens the wizard. */
export async function openWizard(page: Page, account: Account): Promise<void> {
  await signIn(page, account);
  await reopenWizard(page);
}

/** Loads the wizard's document again, as an owner coming back does. */
export async function reopenWizard(page: Page): Promise<void> {
  await page.goto('/onboarding/');
  await expect(page.getByRole('heading', { name: 'Configura tu Negocio' })).toBeVisible();
}

/** The wizard's step as its indicator shows it. */
export const currentStep = (page: Page) => page.locator('[aria-current="step"]');

export const continueButton = (page: Page) => page.getByRole('button', { name: 'Continuar' });

/** The owner's businesses, as the owner may read them. */
export function businessesOf<T = Record<string, unknown>>(account: Account, columns = '*'): Promise<T[]> {
  return rowsAs<T>(account, 'businesses', `select=${columns}&owner_id=eq.${account.userId}`);
}
